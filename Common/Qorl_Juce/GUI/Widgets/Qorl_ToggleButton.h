#pragma once

#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_MidiLearnOverlayHost.h"
#include "GUI/Widgets/Qorl_ParameterBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The on/off control of the widget library, bound to one parameter whose value is 0 (off) or 1
    (on). A click flips the button and sends 1 or 0; the button shows the new state only as the
    engine reports it, and a change from elsewhere flips it back. Two forms: a plain one captioned
    with its name, and one whose caption is the off or the on text of the state shown.

    The engine turns the button on for any value above 0; the plain form's construction and a
    refresh turn it on only at exactly 1. Nothing is sent back when the engine moves it. Its own
    drawing is a thin grey frame with the caption; the instrument's toggles derive from it and draw
    themselves. In MIDI learn mode the overlay lies over it. Message thread only. */
class QorlToggleButton : public juce::ToggleButton, public QorlGUIParameterListener, public juce::Button::Listener
{
public:
    /** The plain form, captioned `name`; on exactly when the parameter is 1. */
    QorlToggleButton(const juce::String& name, QorlEditorInterface* editor, int parameterIndex);
    /** The form with state texts; on, with `onText`, when the parameter is above 0. */
    QorlToggleButton(const juce::String& name, QorlEditorInterface* editor, int parameterIndex, juce::String offText,
                     juce::String onText);
    ~QorlToggleButton() override;

    bool hasStateTexts() const noexcept { return stateTexts.size() == 2; }
    int getParameterIndex() const noexcept { return binding.getParameterIndex(); }
    ParameterInfo* getParameterInfo() const noexcept { return binding.getParameterInfo(); }
    int getCCNumber() const noexcept { return learn.getCCNumber(); }
    MidiLearnToggleButton* getMidiLearnButton() const noexcept { return learn.getOverlay(); }
    const juce::Font& getFont() const noexcept { return font; }

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;
    void buttonClicked(juce::Button* button) override;
    void resized() override;

    // QorlGUIParameterListener
    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool on) override { learn.setLearnMode(on); }
    void SetAssignedCC(int, int cc, bool repaint) override { learn.setAssigned(cc, repaint); }
    void removeAssignedCC(int, int, bool repaint) override { learn.removeAssigned(repaint); }
    void updateAssignedCC() override { learn.reloadAssigned(); }

protected:
    QorlEditorInterface* getEditor() const noexcept { return binding.getEditor(); }

private:
    /** Shows `on`, without notification, with the matching state text if the form has them. */
    void show(bool on);

    QorlParameterBinding binding;
    QorlMidiLearnOverlayHost learn;
    juce::StringArray stateTexts;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE(QorlToggleButton)
};
