#pragma once

#include "Presets/Qorl_PresetManagerListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CreditWindow;
class MeterComponent;
class Qorl2dButton;
class Qorl2dToggleButton;
class QorlComboBox;
class QorlEditorInterface;
class QorlPresetButton;
class QorlSynthesizerInterface;
class SaveAsWindow;
class VemloKnob;
class VemloLogoButton;

/** The strip across the top of the editor (1006 x 36): the word-mark, which opens the credits
    window; "New", "Save" (the Save As dialog while the sound was never saved) and "Save As"; the
    preset button, which shows the current preset's name and opens a menu of the browser's filtered
    list; the MIDI receive channel; the MIDI learn switch; the master volume; and two output level
    meters fed ten times a second from the synthesizer.

    It keeps the preset name current through the preset manager's reports (code 2). The Save As and
    credits windows it opens are modal and live until their close message, on which it deletes them.
    Building a tool bar sets the MIDI receive channel to all channels. Owns its children; the editor
    and its services must outlive it. Message thread only. */
class VemloToolBar : public juce::Component,
                     public juce::Button::Listener,
                     public juce::ComboBox::Listener,
                     public PresetManagerListener,
                     public juce::ActionListener,
                     private juce::Timer
{
public:
    static constexpr int levelPollMs = 100;
    static constexpr int masterVolumeParameter = 517;

    explicit VemloToolBar(QorlEditorInterface* editor);
    ~VemloToolBar() override;

    void buttonClicked(juce::Button* button) override;
    /** "close save as window" and "close credit window" delete their window. */
    void actionListenerCallback(const juce::String& message) override;
    /** The channel box sets the receive channel: 0 for "All", 1 to 16. */
    void comboBoxChanged(juce::ComboBox* box) override;
    /** Code 2: the preset button shows the current preset's display name. */
    void presetManagerMessage(int code, int argument) override;
    /** Gives the synthesizer's output levels to the meters. */
    void timerCallback() override;

    /** Opens the Save As dialog, centred on the main panel, and runs it. */
    void openSaveAsWindow();
    void closeSaveAsWindow();

    /** The preset menu: the current preset's name (id 1), a separator, then the filtered list
        (ids 2 ...), the current preset's row disabled and ticked. */
    juce::PopupMenu buildPresetMenu() const;
    /** Loads the row of a menu answer of 2 or more; 1 and 0 load nothing. */
    void presetMenuChosen(int result);

    SaveAsWindow* getSaveAsWindow() const noexcept { return saveAsWindow.get(); }
    CreditWindow* getCreditWindow() const noexcept { return creditWindow.get(); }
    QorlPresetButton& getPresetButton() const noexcept { return *presetButton; }
    QorlComboBox& getChannelBox() const noexcept { return *channelBox; }
    Qorl2dToggleButton& getLearnSwitch() const noexcept { return *learnSwitch; }
    VemloKnob& getMasterKnob() const noexcept { return *masterKnob; }
    MeterComponent& getMeter(int channel) const noexcept { return channel == 0 ? *leftMeter : *rightMeter; }
    /** The child button of that component name ("logo", "New", "Save", "Save As"), or null. */
    juce::Button* getButton(const juce::String& name) const;

    void paint(juce::Graphics& g) override;

private:
    void openCreditWindow();
    void showPresetMenu();

    QorlEditorInterface* editor;
    QorlSynthesizerInterface* synthesizer;
    std::unique_ptr<VemloLogoButton> logo;
    std::unique_ptr<Qorl2dButton> newButton, saveButton, saveAsButton;
    std::unique_ptr<QorlPresetButton> presetButton;
    std::unique_ptr<QorlComboBox> channelBox;
    std::unique_ptr<Qorl2dToggleButton> learnSwitch;
    std::unique_ptr<VemloKnob> masterKnob;
    std::unique_ptr<MeterComponent> leftMeter, rightMeter;
    std::unique_ptr<SaveAsWindow> saveAsWindow;
    std::unique_ptr<CreditWindow> creditWindow;
    juce::Image channelCaption, masterCaption;

    JUCE_DECLARE_NON_COPYABLE(VemloToolBar)
};
