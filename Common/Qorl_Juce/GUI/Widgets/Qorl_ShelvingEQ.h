#pragma once

#include "GUI/Widgets/Qorl_EQBase.h"

/** The shelving equaliser's display: a low shelf (band 0) and a high shelf (band 1). Dragging a
    handle with the left button sets its band's frequency (left and right) and gain (up and down, in
    steps of 0.01), sent once per message-loop turn inside a gesture; a double click resets the band
    (0.25 or 0.75, and 0 dB). One learn overlay per parameter.

    Registered with the editor for its four parameters from its constructor to its destructor.
    Message thread only. */
class QorlShelvingEQ : public QorlEQBase
{
public:
    /** The indices in this order: low frequency, high frequency, low gain, high gain. */
    QorlShelvingEQ(QorlEditorInterface* editor, int lowFrequency, int highFrequency, int lowGain, int highGain);
    ~QorlShelvingEQ() override;

    void CalculateCoeffs() override;

    void mouseDrag(const juce::MouseEvent& event) override;

    /** Sends the held band's frequency, then its gain, and redraws. */
    void handleAsyncUpdate() override;

private:
    JUCE_DECLARE_NON_COPYABLE(QorlShelvingEQ)
};
