#pragma once

#include "GUI/Widgets/Qorl_EQBase.h"
#include "GUI/Widgets/Qorl_MidiLearnSlots.h"

/** The shelving equaliser's display: a low shelf (band 0) and a high shelf (band 1). Dragging a
    handle with the left button sets its band's frequency (left and right) and gain (up and down, in
    steps of 0.01), sent once per message-loop turn inside a gesture; a double click resets the band
    (0.25 or 0.75, and 0 dB). One learn overlay per parameter.

    Registered with the editor for its four parameters from its constructor to its destructor.
    Message thread only. */
class QorlShelvingEQ : public QorlEQBase, public juce::AsyncUpdater
{
public:
    /** The indices in this order: low frequency, high frequency, low gain, high gain. */
    QorlShelvingEQ(QorlEditorInterface* editor, int lowFrequency, int highFrequency, int lowGain, int highGain);
    ~QorlShelvingEQ() override;

    void CalculateCoeffs() override;
    MidiLearnToggleButton* getLearnOverlay(int slot) const { return learn.getOverlay(slot); }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool on) override { learn.setLearnMode(on); }
    void SetAssignedCC(int index, int cc, bool repaint) override { learn.setAssigned(index, cc, repaint); }
    void removeAssignedCC(int index, int, bool repaint) override { learn.removeAssigned(index, repaint); }
    void updateAssignedCC() override { learn.reloadAssigned(); }

    /** Sends the held band's frequency, then its gain, and redraws. */
    void handleAsyncUpdate() override;

private:
    int frequencyIndex(int band) const { return parameterIndices[band]; }
    int gainIndex(int band) const { return parameterIndices[band + 2]; }

    int parameterIndices[4];
    /** Rows in learn order: low frequency, low gain, high frequency, high gain. */
    ParameterInfo* parameterInfos[4] = {};
    /** Changes coming back that still move the curve while a handle is held. */
    int echoCount = 1;
    int oscTextChoice = 0;
    QorlMidiLearnSlots learn;

    JUCE_DECLARE_NON_COPYABLE(QorlShelvingEQ)
};
