/*
 * Draws a rotary knob by copying one frame out of a horizontal film strip. Style and polarity
 * choose three strips at construction; at paint time the enablement, bypass and mouse state choose
 * among them, and the value chooses the frame. Style also fixes the knob's size, which setTopleft
 * applies.
 */
#include "Common/GUI/Widgets/Vemlo_Knob.h"

#include "Common/GUI/Images/Vemlo_PanelImagesData.h"

#include <cmath>

namespace
{
// One strip for each look of a knob. Style 1 names the same image throughout, so its knobs look
// alike in either polarity, bypassed or under the mouse.
struct StripNames
{
    const char* active;
    const char* bypass;
    const char* highlight;
};

/** The strips of each style, bipolar then unipolar. */
const StripNames stripNames[VemloKnob::numStyles][2] = {
    { { ImagesData::bipolaractive245_png, ImagesData::bipolardeactive245_png, ImagesData::bipolarhighlight245_png },
      { ImagesData::omnipolaractive245_png, ImagesData::omnipolardeactive245_png,
        ImagesData::omnipolarhighlight245_png } },
    { { ImagesData::omnipolarmasterbwactive245_png, ImagesData::omnipolarmasterbwactive245_png,
        ImagesData::omnipolarmasterbwactive245_png },
      { ImagesData::omnipolarmasterbwactive245_png, ImagesData::omnipolarmasterbwactive245_png,
        ImagesData::omnipolarmasterbwactive245_png } },
    { { ImagesData::renderbipolaractive_png, ImagesData::renderbipolarbypass_png,
        ImagesData::renderbipolarhighlight_png },
      { ImagesData::renderomniactive_png, ImagesData::renderomnibypass_png, ImagesData::renderomnihighlight_png } },
    { { ImagesData::renderbipolaractive38_png, ImagesData::renderbipolarbypass38_png,
        ImagesData::renderbipolarhighlight38_png },
      { ImagesData::renderomniactive38_png, ImagesData::renderomnibypass38_png,
        ImagesData::renderomnihighlight38_png } },
};

constexpr int faceInset = 5;

// Goes through JUCE's image cache, so knobs of the same style can share one decoded strip.
juce::Image load(const char* name)
{
    // The names are the arrays of Vemlo_PanelImagesData.h: their size is their text's plus one.
    return juce::ImageCache::getFromMemory(name, (int)std::strlen(name) + 1);
}
} // namespace

int VemloKnob::frameOf(double value)
{
    // Maps 0..1 to frames 0..127, rounding to nearest and halves to even in the default rounding
    // mode: 0.5 gives 63.5, hence frame 64.
    return (int)std::nearbyint((float)(value * 127.0));
}

int VemloKnob::sizeOf(int style)
{
    return style == 2 ? 33 : style == 3 ? 38 : 25;
}

// The style is clamped before it indexes the strip table, so 7 acts as 3 and a negative one as 0.
VemloKnob::VemloKnob(juce::String name, QorlEditorInterface* editor, int parameterIndex, int style, bool bipolar)
    : QorlKnob(name, editor, parameterIndex, bipolar), sizeStyle(juce::jlimit(0, numStyles - 1, style))
{
    setSliderStyle(juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    setRange(0.0, 1.0, 0.01);
    const StripNames& names = stripNames[sizeStyle][bipolar ? 0 : 1];
    strips[active] = load(names.active);
    strips[bypass] = load(names.bypass);
    strips[highlight] = load(names.highlight);
}

void VemloKnob::setTopleft(int x, int y)
{
    const int size = sizeOf(sizeStyle);
    setBounds(x, y, size, size);
}

VemloKnob::Strip VemloKnob::getShownStrip() const
{
    // Tested first, so a disabled or bypassed knob does not light up under the mouse.
    if (!enablement || bypassLook)
        return bypass;
    return isMouseOverOrDragging() ? highlight : active;
}

void VemloKnob::paint(juce::Graphics& g)
{
    const juce::Image& strip = strips[getShownStrip()];
    const int frame = strip.getHeight(); // a strip is one frame high
    // Each frame has a 5-pixel border that is left out. With a strip 35 high the face is 25 wide,
    // and frame 64 is read from x = 64 * 35 + 5 = 2245.
    const int face = frame - 2 * faceInset;
    // Keeps the source rectangle within 128 frames should the value leave 0..1.
    const int f = juce::jlimit(0, 127, frameOf(getValue()));
    g.setColour(juce::Colours::white.withAlpha(0.8f + 0.2f * opacity));
    g.drawImage(strip, 0, 0, face, face, frame * f + faceInset, faceInset, face, face);
}
