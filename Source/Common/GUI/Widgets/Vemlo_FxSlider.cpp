/*
 * Wraps a parameter slider in a painted frame with a caption, and passes opacity, enablement and
 * bubble settings on to that slider. Both concrete faders only supply a layout; the shared base
 * does the placing and drawing. The frame has no size until setTopleft is called, so a panel must
 * place it before it can show.
 */
#include "Common/GUI/Widgets/Vemlo_FxSlider.h"

#include "Common/GUI/Images/Vemlo_DisplayImagesData.h"
#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"

VemloFxSliderFrame::VemloFxSliderFrame(juce::String name, QorlEditorInterface* editor, int parameterIndex, int isOut,
                                       const Layout& frameLayout)
    : slider(std::make_unique<VemloSlider>(name, editor, parameterIndex, false, juce::Slider::LinearVertical,
                                           VEMLO_YELLOW)),
      corner(juce::ImageCache::getFromMemory(ImagesData::superpixel_png, ImagesData::superpixel_pngSize)),
      caption(isOut != 0 ? juce::ImageCache::getFromMemory(ImagesData::out_png, ImagesData::out_pngSize)
                         : juce::ImageCache::getFromMemory(ImagesData::mix_png, ImagesData::mix_pngSize)),
      layout(frameLayout), out(isOut != 0)
{
    setName(name);
    addAndMakeVisible(*slider);
}

// Defined here, where VemloSlider is a complete type, as the unique_ptr needs it to delete the
// slider.
VemloFxSliderFrame::~VemloFxSliderFrame() = default;

void VemloFxSliderFrame::setTopleft(int x, int y)
{
    setBounds(x, y, layout.width, layout.height);
    // Relative to the frame, so the position passed in plays no part.
    slider->setBounds(layout.slider);
}

// Sets both, since the caption is drawn from the frame's opacity and the slider keeps its own.
void VemloFxSliderFrame::setOpacity(float value)
{
    QorlComponent::setOpacity(value);
    slider->setOpacity(value);
}

void VemloFxSliderFrame::setEnablement(bool enabled)
{
    QorlComponent::setEnablement(enabled);
    slider->setEnablement(enabled);
}

void VemloFxSliderFrame::setQorlPopupDisplayEnabled(bool enabled, juce::Component* host)
{
    slider->setQorlPopupDisplayEnabled(enabled, host);
}

void VemloFxSliderFrame::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(juce::Colour(9, 9, 9));
    g.drawRect(0, 0, w, h, 1);
    g.setColour(juce::Colour(30, 30, 30));
    g.fillRect(1, 1, w - 2, h - 2);

    // The final `true` makes JUCE use the image as a mask filled with the current colour, so the
    // setColour call before each loop decides the tint of the dots.
    const auto dab = [&](int x, int y) { g.drawImage(corner, x, y, 1, 1, 0, 0, 1, 1, true); };
    g.setColour(juce::Colours::white.withAlpha(0.07f));
    // The outermost pixels get a faint white and the ones diagonally inside a darker tone, which
    // softens the square corners.
    for (const auto& p : { juce::Point<int>(0, 0), { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
        dab(p.x, p.y);
    g.setColour(juce::Colours::black.withAlpha(0.4f));
    for (const auto& p : { juce::Point<int>(1, 1), { w - 2, 1 }, { 1, h - 2 }, { w - 2, h - 2 } })
        dab(p.x, p.y);

    // The caption is a mask too: its alpha runs from 0.3 at zero opacity to 0.5 at full.
    g.setColour(juce::Colours::white.withAlpha(0.3f + 0.2f * opacity));
    g.drawImage(caption, layout.captionX, 3, caption.getWidth(), caption.getHeight(), 0, 0, caption.getWidth(),
                caption.getHeight(), true);
}

// The slider leaves a 3-pixel margin: 3 + 11 + 3 = 17 across and 13 + 47 + 3 = 63 down, with the
// caption above it.
VemloInsertFxSlider::VemloInsertFxSlider(juce::String name, QorlEditorInterface* editor, int parameterIndex, int isOut)
    : VemloFxSliderFrame(name, editor, parameterIndex, isOut, { 17, 63, { 3, 13, 11, 47 }, 3 })
{
}

// The same margins in the larger frame: 3 + 16 + 3 = 22 and 13 + 119 + 3 = 135.
VemloMasterFxSlider::VemloMasterFxSlider(juce::String name, QorlEditorInterface* editor, int parameterIndex, int isOut)
    : VemloFxSliderFrame(name, editor, parameterIndex, isOut, { 22, 135, { 3, 13, 16, 119 }, 5 })
{
}
