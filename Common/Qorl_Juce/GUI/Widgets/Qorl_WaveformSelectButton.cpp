/*
 * Draws a waveform button as a stack of tinted masks: the images supply the shapes through their
 * alpha, and the toggle, mouse, opacity and enablement states choose the colours. The images are
 * fetched once in the constructor, so painting only picks among them. The icon follows from the
 * type given at construction and is drawn last, on top of the skin.
 */
#include "GUI/Widgets/Qorl_WaveformSelectButton.h"

#include "Common/GUI/Images/Vemlo_DisplayImagesData.h"
#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"

namespace
{
// The cache hands out shared image data for the same bytes, so several buttons do not each decode
// the skin.
juce::Image load(const char* name, int size)
{
    return juce::ImageCache::getFromMemory(name, size);
}

juce::Image iconFor(int type)
{
    switch (type)
    {
    case 1:
        return load(ImagesData::oscswitch_btn_icon_saw_png, ImagesData::oscswitch_btn_icon_saw_pngSize);
    case 2:
        return load(ImagesData::oscswitch_btn_icon_rect_png, ImagesData::oscswitch_btn_icon_rect_pngSize);
    case 3:
        return load(ImagesData::oscswitch_btn_icon_tri_png, ImagesData::oscswitch_btn_icon_tri_pngSize);
    default:
        return load(ImagesData::oscswitch_btn_icon_sine_png, ImagesData::oscswitch_btn_icon_sine_pngSize);
    }
}

juce::Colour white(float alpha)
{
    return juce::Colours::white.withAlpha(alpha);
}
} // namespace

QorlWaveformSelectButton::QorlWaveformSelectButton(int waveType)
    : juce::ToggleButton("wave selector"), type(waveType),
      gradientImage(load(ImagesData::oscswitch_btn_gradient_png, ImagesData::oscswitch_btn_gradient_pngSize)),
      iconImage(iconFor(waveType)),
      lightImage(load(ImagesData::oscswitch_btn_light_png, ImagesData::oscswitch_btn_light_pngSize)),
      shapeImage(load(ImagesData::oscswitch_btn_shape_png, ImagesData::oscswitch_btn_shape_pngSize)),
      gradientReverseImage(
          load(ImagesData::oscswitch_btn_gradient_reverse_png, ImagesData::oscswitch_btn_gradient_reverse_pngSize)),
      lightReverseImage(
          load(ImagesData::oscswitch_btnlight_reverse_png, ImagesData::oscswitch_btnlight_reverse_pngSize))
{
}

void QorlWaveformSelectButton::paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    auto mask = [&g](const juce::Image& image, juce::Colour colour)
    {
        g.setColour(colour);
        g.drawImageAt(image, 0, 0, true);
    };

    juce::Colour iconColour;
    if (getToggleState())
    {
        // The alpha runs from 0.11 at opacity 0 to 0.21 at opacity 1.
        mask(shapeImage, white(0.1f * opacity + 0.11f));
        mask(gradientReverseImage, white(0.05f));
        mask(lightImage, white(0.1f));
        // A disabled button that is on loses the yellow and shows a white icon with alpha 0.3 to
        // 0.5.
        iconColour = enablement ? VEMLO_YELLOW : white(0.2f * opacity + 0.3f);
    }
    else
    {
        // The fixed 0.115 lies just above the 0.09 to 0.11 of the resting state, so pointing at
        // the button brightens it at full opacity too.
        mask(shapeImage, white(isMouseOverButton || isButtonDown ? 0.115f : 0.02f * opacity + 0.09f));
        const juce::Colour light = white(isMouseOverButton ? 0.1f : 0.05f);
        if (isButtonDown)
        {
            mask(gradientReverseImage, light);
            mask(lightReverseImage, white(0.1f));
        }
        else
        {
            mask(gradientImage, light);
            mask(lightImage, white(0.1f));
        }
        // An enabled button turns yellow as soon as it is pressed, before its toggle state
        // changes.
        iconColour = isButtonDown && enablement ? VEMLO_YELLOW : white(0.4f * opacity + 0.1f);
    }
    g.setColour(iconColour);
    g.drawImageAt(iconImage, 4, type == 0 ? 5 : 4, true);
}
