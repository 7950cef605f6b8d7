#pragma once

#include "Presets/Qorl_SlotListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ModuleEnableButton;
class QorlEditorInterface;
class TextArrowButton;
class VemloModuleComponent;
class ViewPortListener;

/** A part of a panel of another slot that fades with this slot (a mixer channel follows its
    oscillator): the panel and which of its parts. */
struct AddFadeComp
{
    VemloModuleComponent* panel;
    int part;
};

/** The tile of one engine slot (1-4 oscillators, 5 noise, 6 feedback, 7 mixer, 8 and 9 insert
    effects, 10 filter, 11-15 modulation, 17-19 master effects, 20 amplifier). It owns one module
    panel per kind the slot can hold, in the preset manager's order of the slot's alternatives, shows
    the one the preset manager reports as selected, and has a name button (its menu switches the
    kind, once there are two panels) and an on/off switch.

    The slot never changes its own state: it asks the preset manager, which reports back through
    SlotStateChanged before its call returns; a report shows at once (opacity, enablement, feedback,
    switch). A switch click also runs a fade over the shown panel, two ticks of 2 ms: 0, 0.5, 1 in
    and 1, 0.5, 0 out; the name button and tied parts of other panels follow on the slot-wide steps.
    A reported selection the slot has no panel for is ignored (a damaged sound must not break the
    editor); the enablement still shows.

    How to write a slot: derive, pass the constructor's arguments for the slot's look, create each
    panel in the order of the slot's alternatives and addModule it. The module grid places the slot,
    ties panels of other slots with addAdditionalFadingComponent and calls Initialize once.

    Background styles (width x height of the drawn shape; the fill is the slot's whole area):
    0 oscillators, noise, feedback 300 x 92; 1 mixer, insert effects, amplifier 330 x 92; 2 filter
    330 x 188; 3 modulation slots 11-14 356 x 111; 4 modulation slot 15, no fill, 356 x 112; 5 and 6
    master effects, a darker fill, 324 x 186. Any other style draws nothing.

    Registered with the preset manager as a slot listener for its whole life. Message thread only;
    the editor and the listener outlive it. */
class ModuleSlot : public juce::Component, public juce::Button::Listener, public SlotListener, public juce::Timer
{
public:
    /** The fade's step per tick and the tick's period. */
    static constexpr float fadeStep = 0.5f;
    static constexpr int fadeTickMs = 2;

    ModuleSlot(QorlEditorInterface* editor, ViewPortListener* listener, int slot, int style, bool hasOnOff,
               bool centredName, bool hasNameButton, int nameWidth);
    ~ModuleSlot() override;

    /** Takes ownership of `panel` (unless it is there already) as the next alternative, and writes
        the slot number and the scroll listener into it. With the second panel the name button gets
        its arrow and opens the kind menu. The panel becomes a child only when shown. */
    void addModule(VemloModuleComponent* panel);
    /** Ties part `part` of another slot's panel to this slot's fade. */
    void addAdditionalFadingComponent(VemloModuleComponent* panel, int part);
    /** Reads the slot's state from the preset manager, initialises every panel, shows the state. */
    void Initialize();
    /** Shows panel `selected` (ignored when there is none of that index) and the enablement. */
    void update(int selected, bool enabled);
    /** The slot-wide opacity: the shown panel, the name button and the tied parts. */
    void setOpacity(float value);
    /** Asks the preset manager to switch the slot, then fades the shown panel. */
    void setSlotEnabled(bool on);
    /** Starts the fade from its far end: 0 for a fade in, 1 for a fade out. */
    void startFading(bool fadeIn);
    /** The value-bubble switch, passed to every panel. */
    void setPopupDisplayEnabled(bool enabled, juce::Component* host);

    void buttonClicked(juce::Button* button) override;
    void SlotStateChanged(int slot, int selectedModule, bool enabled) override;
    void timerCallback() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    int getSlot() const noexcept { return slot; }
    int getNumPanels() const noexcept { return panels.size(); }
    VemloModuleComponent* getPanel(int index) const noexcept { return panels[index]; }
    /** The index of the shown panel, -1 before the first. */
    int getCurrentIndex() const noexcept { return currentIndex; }
    VemloModuleComponent* getShownPanel() const noexcept { return panels[currentIndex]; }
    bool isSlotEnabled() const noexcept { return slotEnabled; }
    bool isSettledEnabled() const noexcept { return settledEnabled; }
    float getOpacity() const noexcept { return opacity; }
    int getStyle() const noexcept { return style; }
    TextArrowButton* getNameButton() const noexcept { return nameButton.get(); }
    ModuleEnableButton* getOnOffButton() const noexcept { return onOffButton.get(); }
    /** The kind menu the name button opens: panel i's title under id i + 1. */
    juce::PopupMenu buildNameMenu() const;

private:
    QorlEditorInterface* editor;
    int currentIndex = -1;
    juce::OwnedArray<VemloModuleComponent> panels;
    std::unique_ptr<TextArrowButton> nameButton;
    std::unique_ptr<ModuleEnableButton> onOffButton;
    bool slotEnabled = true;
    const int slot;
    const bool hasOnOff;
    const bool centredName;
    juce::Image backgroundShape, backgroundLine, backgroundGradient;
    const int style;
    float opacity = 1.0f;
    bool settledEnabled = true;
    bool fadingIn = false;
    std::vector<AddFadeComp> additionalFadingComponents;
    const bool hasNameButton;
    ViewPortListener* viewPortListener;
    const int nameWidth;

    JUCE_DECLARE_NON_COPYABLE(ModuleSlot)
};
