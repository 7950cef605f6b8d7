#pragma once

#include "GUI/Widgets/Qorl_EQBase.h"
#include "GUI/Widgets/Qorl_MidiLearnSlots.h"

/** The parametric equaliser's display: two peak bands. Dragging a handle with the left button sets
    its band's frequency and gain; a band-width drag (up and down, down narrower) takes the right
    button on band 1, or ctrl with either button on band 0, or ctrl with the left button on band 1.
    Values are sent once per message-loop turn; frequency and gain inside a gesture. A double click
    resets the band's frequency and gain. One learn overlay per parameter.

    Registered with the editor for its six parameters from its constructor to its destructor.
    Message thread only. */
class QorlParamEQ : public QorlEQBase, public juce::AsyncUpdater
{
public:
    /** The indices in this order: frequency 1, frequency 2, gain 1, gain 2, band width 1, band width 2. */
    QorlParamEQ(QorlEditorInterface* editor, int frequency1, int frequency2, int gain1, int gain2, int width1,
                int width2);
    ~QorlParamEQ() override;

    void CalculateCoeffs() override;
    MidiLearnToggleButton* getLearnOverlay(int slot) const { return learn.getOverlay(slot); }
    /** -1 none, 0 a frequency and gain drag, 1 a band-width drag. */
    int getDragMode() const noexcept { return dragMode; }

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

    /** Sends what the drag changed (frequency then gain, or the band width) and redraws. */
    void handleAsyncUpdate() override;

private:
    int frequencyIndex(int band) const { return parameterIndices[band]; }
    int gainIndex(int band) const { return parameterIndices[band + 2]; }
    int widthIndex(int band) const { return parameterIndices[band + 4]; }

    int parameterIndices[6];
    /** Rows in learn order: frequency, gain, band width of band 0, then of band 1. */
    ParameterInfo* parameterInfos[6] = {};
    int dragMode = -1;
    int echoCount = -1;
    int oscTextChoice = 0;
    QorlMidiLearnSlots learn;

    JUCE_DECLARE_NON_COPYABLE(QorlParamEQ)
};
