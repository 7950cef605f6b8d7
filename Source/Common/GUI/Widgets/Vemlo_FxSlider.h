#pragma once

#include "GUI/Widgets/Qorl_Component.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QorlEditorInterface;
class VemloSlider;

/** The framed vertical fader of the effect panels: a small dark frame with rounded corners, the
    caption "mix" or "out" at its top, and a yellow unipolar bar slider bound to the parameter. The
    frame's opacity dims the caption; the slider takes the same opacity and enablement (even while
    the frame itself is frozen). Nothing here repaints: the panel repaints after a change. Owns the
    slider. Message thread only. */
class VemloFxSliderFrame : public juce::Component, public QorlComponent
{
public:
    ~VemloFxSliderFrame() override;

    /** Places the frame at (x, y) with its size, the slider inside it. */
    void setTopleft(int x, int y);

    void setOpacity(float opacity) override;
    void setEnablement(bool enabled) override;
    void setQorlPopupDisplayEnabled(bool enabled, juce::Component* host);

    VemloSlider& getSlider() const noexcept { return *slider; }
    bool isOut() const noexcept { return out; }

    void paint(juce::Graphics& g) override;

protected:
    /** The frame's size, the slider's bounds inside it and the caption's x. */
    struct Layout
    {
        int width, height;
        juce::Rectangle<int> slider;
        int captionX;
    };

    VemloFxSliderFrame(juce::String name, QorlEditorInterface* editor, int parameterIndex, int isOut,
                       const Layout& layout);

private:
    std::unique_ptr<VemloSlider> slider;
    juce::Image corner, caption;
    Layout layout;
    bool out;

    JUCE_DECLARE_NON_COPYABLE(VemloFxSliderFrame)
};

/** The insert effects' fader: a 17 x 63 frame, the slider at (3, 13, 11, 47), the caption at (3, 3). */
class VemloInsertFxSlider : public VemloFxSliderFrame
{
public:
    /** `isOut` not 0: the caption "out", else "mix". */
    VemloInsertFxSlider(juce::String name, QorlEditorInterface* editor, int parameterIndex, int isOut);
};

/** The master effects' fader: a 22 x 135 frame, the slider at (3, 13, 16, 119), the caption at (5, 3). */
class VemloMasterFxSlider : public VemloFxSliderFrame
{
public:
    VemloMasterFxSlider(juce::String name, QorlEditorInterface* editor, int parameterIndex, int isOut);
};
