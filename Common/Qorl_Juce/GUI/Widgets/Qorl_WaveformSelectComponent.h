#pragma once

#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_Component.h"
#include "GUI/Widgets/Qorl_MidiLearnOverlayHost.h"
#include "GUI/Widgets/Qorl_WaveformSelectButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class QorlEditorInterface;
struct ParameterInfo;

/** The analog oscillator's waveform switch: a column of four buttons (sine, saw, rectangle,
    triangle), one of them lit, bound to the oscillator's wave type (0, 1/3, 2/3 and 1). A click sends
    the clicked button's value; a value from the engine lights the nearest button (values that name
    no button change nothing). In learn mode one learn overlay covers the switch.

    Owned by its oscillator panel; registered with the editor for its parameter from its constructor
    to its destructor. The editor must outlive it. Message thread only. */
class QorlWaveformSelectComponent : public juce::Component,
                                    public QorlGUIParameterListener,
                                    public juce::Button::Listener,
                                    public QorlComponent
{
public:
    static constexpr int numButtons = 4;
    static constexpr int radioGroup = 88547;

    /** The two trailing arguments are not used. */
    QorlWaveformSelectComponent(QorlEditorInterface* editor, int parameterIndex, int, int);
    ~QorlWaveformSelectComponent() override;

    QorlWaveformSelectButton& getButton(int index) const { return *buttons[(size_t)index]; }
    /** The button that is on, 0..3. */
    int getSelectedButton() const;
    MidiLearnToggleButton* getLearnOverlay() const noexcept { return learn.getOverlay(); }

    void paint(juce::Graphics& g) override;
    void resized() override;
    /** A click on a button sends its value; the buttons the radio group turns off send nothing. */
    void buttonClicked(juce::Button* button) override;

    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool on) override { learn.setLearnMode(on); }
    void SetAssignedCC(int, int cc, bool repaint) override { learn.setAssigned(cc, repaint); }
    void removeAssignedCC(int, int, bool repaint) override { learn.removeAssigned(repaint); }
    void updateAssignedCC() override { learn.reloadAssigned(); }

    /** Passed to each button's own mix-in (a frozen button keeps its value); none kept here. */
    void setOpacity(float alpha) override;
    void setEnablement(bool on) override;

private:
    void showValue(float value);

    QorlEditorInterface* editor;
    int parameterIndex;
    ParameterInfo* parameterInfo;
    std::array<std::unique_ptr<QorlWaveformSelectButton>, numButtons> buttons;
    juce::Image backgroundImage;
    QorlMidiLearnOverlayHost learn;

    JUCE_DECLARE_NON_COPYABLE(QorlWaveformSelectComponent)
};
