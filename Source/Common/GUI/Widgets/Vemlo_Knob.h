#pragma once

#include "GUI/Widgets/Qorl_Knob.h"

/** The instrument's rotary knob: a bound QorlKnob drawn from a filmstrip of 128 frames, frame k
    showing the value k / 127 (the frame of a value v is v x 127 rounded half to even). Four sizes:

    | style | bounds  | frame   | the strips                                        |
    |-------|---------|---------|---------------------------------------------------|
    | 0     | 25 x 25 | 34 x 34 | the coloured small knob, bipolar or unipolar      |
    | 1     | 25 x 25 | 34 x 34 | the black-and-white master knob (one strip)       |
    | 2     | 33 x 33 | 42 x 42 | the coloured medium knob                          |
    | 3     | 38 x 38 | 48 x 48 | the coloured large knob                           |

    The knob face is the square 5 pixels in from a frame's corner (24, 32 or 38 pixels). It shows the
    bypass strip while its enablement is off or `bypassLook` is set, the highlight strip while the
    mouse is over it or drags it, else the active strip; at alpha 0.8 + 0.2 x opacity. Dragged
    vertically; range 0..1 with interval 0.01 until the owner changes them. Message thread only. */
class VemloKnob : public QorlKnob
{
public:
    static constexpr int numStyles = 4;
    /** The frame a value shows: value x 127 in single precision, rounded half to even. */
    static int frameOf(double value);
    /** The square size of style 0..3. */
    static int sizeOf(int style);

    VemloKnob(juce::String name, QorlEditorInterface* editor, int parameterIndex, int sizeStyle, bool bipolar);
    ~VemloKnob() override = default;

    /** Places the knob at (x, y) with the square size of its style. */
    void setTopleft(int x, int y);

    /** While set, the bypass strip shows although the knob is enabled. The owner repaints. */
    bool bypassLook = false;

    enum Strip
    {
        active,
        bypass,
        highlight
    };
    /** The strip the knob shows now. */
    Strip getShownStrip() const;
    const juce::Image& getStrip(Strip strip) const noexcept { return strips[strip]; }
    int getSizeStyle() const noexcept { return sizeStyle; }

    void paint(juce::Graphics& g) override;

private:
    int sizeStyle;
    juce::Image strips[3];

    JUCE_DECLARE_NON_COPYABLE(VemloKnob)
};
