#pragma once

#include "GUI/Widgets/Qorl_EQBase.h"

/** The parametric equaliser's display: two peak bands. Dragging a handle with the left button sets
    its band's frequency and gain; a band-width drag (up and down, down narrower) takes the right
    button on band 1, or ctrl with either button on band 0, or ctrl with the left button on band 1.
    Values are sent once per message-loop turn; frequency and gain inside a gesture. A double click
    resets the band's frequency and gain. One learn overlay per parameter.

    Registered with the editor for its six parameters from its constructor to its destructor.
    Message thread only. */
class QorlParamEQ : public QorlEQBase
{
public:
    /** The indices in this order: frequency 1, frequency 2, gain 1, gain 2, band width 1, band width 2. */
    QorlParamEQ(QorlEditorInterface* editor, int frequency1, int frequency2, int gain1, int gain2, int width1,
                int width2);
    ~QorlParamEQ() override;

    void CalculateCoeffs() override;
    /** -1 none, 0 a frequency and gain drag, 1 a band-width drag. */
    int getDragMode() const noexcept { return dragMode; }

    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    /** Sends what the drag changed (frequency then gain, or the band width) and redraws. */
    void handleAsyncUpdate() override;

private:
    int dragMode = -1;

    JUCE_DECLARE_NON_COPYABLE(QorlParamEQ)
};
