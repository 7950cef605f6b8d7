#pragma once

#include "Presets/Qorl_PresetManagerListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ConnectionSource;
class ModuleDescr;
class ModuleIdentifierBase;
class QorlComponent;
class QorlEditorInterface;
class SaveAsSubPresetWindow;
class TextArrowButton;
class ViewPortListener;
class VemloPresetManager;

/** The base of every module panel: the editor view of one module position of the engine (unique
    module id 0..85). A module slot (ModuleSlot) owns one panel per module kind it can show, shows
    the one the preset manager selects, and drives the shown panel's opacity, enablement and live
    feedback through the virtual operations below.

    What the base gives every panel:
    - the link to its module: `moduleId`, the synthesizer's `moduleIdentifier`, and `slotNumber`,
      which the owning slot writes when it adds the panel;
    - with `hasSubPresets`, the sub-preset button at the top right (it shows the sub-preset the
      module follows) and its menu: "Save <name>", "Save As..." (the "Save Snapshot As..." dialog),
      "Delete" with every sub-preset of the module's kind, and the same names to load, the one the
      module follows ticked;
    - the fading list: the controls registered with addFadingComponent follow the panel's opacity
      and enablement (a slot switched off fades and greys them);
    - drags on the panel's background scroll the module grid (ViewPortListener).

    How to write a panel (an oscillator, an envelope, an effect):
    1. Derive from VemloModuleComponent; pass the editor, the name the slot's name button shows,
       the title its kind menu lists, the unique module id, and whether the kind has sub-presets.
    2. In the constructor create the controls (VemloModKnob, VemloKnob, VemloLabel, toggles...)
       bound to the parameter indices of `moduleId`, make them visible children, place them with
       setTopleft, and call addFadingComponent for each control that fades with the slot. A module
       that is a modulation source creates its ConnectionSource and keeps it in `connectionSource`.
    3. Override setPopupDisplay to pass the value-bubble switch on to the knobs
       (setQorlPopupDisplayEnabled), and, for live values (envelope dots, LFO positions),
       setModuleFeedback to start and stop a 70 ms timer.
    4. The panel is sized by its slot (the slot's whole area); override resized only for children
       that depend on the size, and call VemloModuleComponent::resized() from it.
    Derived panels own their children and delete them in their destructors (members do that).

    Everything runs on the message thread. The editor (with its preset manager and synthesizer)
    outlives the panel. */
class VemloModuleComponent : public juce::Component,
                             public juce::Button::Listener,
                             public PresetManagerListener,
                             public juce::ActionListener
{
public:
    /** Item ids of the sub-preset menu: save over the current one, save as, load (first + i) and
        delete (first + i). The delete range starts past the load range however many names there
        are, so the two never overlap. */
    static constexpr int saveItem = 2;
    static constexpr int saveAsItem = 3;
    static constexpr int firstLoadItem = 5;
    static constexpr int firstDeleteItem = 10000;
    static int firstDeleteItemFor(int numberOfNames);

    VemloModuleComponent(QorlEditorInterface* editor, juce::String name, juce::String title, int moduleId,
                         bool hasSubPresets);
    ~VemloModuleComponent() override;

    /** The slot calls it once from its own Initialize: shows the module's sub-preset. */
    void Initialize();
    /** Shows the sub-preset the module follows on the button (empty when none); nothing without
        sub-presets or without a descriptor of this module in its slot. */
    void updateSubPreset();
    /** Adds a control to the fading list unless it is there already. */
    void addFadingComponent(QorlComponent* component);
    int getNumFadingComponents() const noexcept { return fadingComponents.size(); }

    // ---- What the slot drives (defaults do what is said) ---------------------------------------
    /** After the slot was switched or its module kind changed. Nothing by default. */
    virtual void moduleEnablementChanged(bool enabled) {}
    /** Whether the panel's knobs show value bubbles, hosted by `host`. Nothing by default. */
    virtual void setPopupDisplay(bool enabled, juce::Component* host) {}
    /** A part of this panel tied to another slot's fade repaints at `opacity` (the mixer's channels).
        Nothing by default; the partner of setOpacity(int, float). */
    virtual void repaintComponent(int part, float opacity) {}
    void buttonClicked(juce::Button* button) override;
    /** Stores the enablement and passes it to the fading list, in the order of adding. */
    virtual void setEnablement(bool enabled);
    /** A part tied to another slot's fade takes `opacity`. Nothing by default. */
    virtual void setOpacity(int part, float opacity) {}
    /** Passes `opacity` to the sub-preset button and the fading list, in the order of adding; the
        panel keeps none of its own. */
    virtual void setOpacity(float opacity);
    /** Every code refreshes the sub-preset button except a code 8 about another module. */
    void presetManagerMessage(int code, int argument) override;
    /** The slot is on (true) or off: panels with live engine values start or stop showing them. */
    virtual void setModuleFeedback(bool on) {}
    /** "close window" from the open dialog deletes it; any other message is ignored. */
    void actionListenerCallback(const juce::String& message) override;

    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;

    // ---- Sub-preset menu, in steps (buttonClicked runs them in turn) ----------------------------
    /** The menu for the module's descriptor. */
    juce::PopupMenu buildSubPresetMenu(ModuleDescr& descriptor);
    /** Carries out the menu's answer `itemId` (0 or less: dismissed). */
    void subPresetMenuChosen(ModuleDescr& descriptor, int itemId);
    /** This module's descriptor in its slot, or null. */
    ModuleDescr* getModuleDescriptor() const;

    int getModuleId() const noexcept { return moduleId; }
    ModuleIdentifierBase* getModuleIdentifier() const noexcept { return moduleIdentifier; }
    bool getEnablement() const noexcept { return enablement; }
    const juce::String& getPanelName() const noexcept { return name; }
    const juce::String& getTitle() const noexcept { return title; }
    bool hasSubPresetButton() const noexcept { return subPresetButton != nullptr; }
    TextArrowButton* getSubPresetButton() const noexcept { return subPresetButton.get(); }
    SaveAsSubPresetWindow* getSubPresetWindow() const noexcept { return subPresetWindow.get(); }

    /** Written by the owning slot when it adds the panel. */
    int slotNumber = 0;
    ViewPortListener* viewPortListener = nullptr;
    /** A modulation source panel's source socket; the base never reads it. */
    ConnectionSource* connectionSource = nullptr;

protected:
    QorlEditorInterface* getEditor() const noexcept { return editor; }
    VemloPresetManager* getPresetManager() const;

    const int moduleId;
    bool enablement = true;
    ModuleIdentifierBase* moduleIdentifier = nullptr;
    QorlEditorInterface* editor;

private:
    /** Opens the "Save Snapshot As..." dialog and runs it until its close message deletes it. */
    void openSubPresetWindow(ModuleDescr& descriptor);

    const juce::String name;
    const juce::String title;
    const bool hasSubPresets;
    std::unique_ptr<TextArrowButton> subPresetButton;
    juce::Array<QorlComponent*> fadingComponents;
    int yAtMouseDown = 0;
    std::unique_ptr<SaveAsSubPresetWindow> subPresetWindow;

    JUCE_DECLARE_NON_COPYABLE(VemloModuleComponent)
};
