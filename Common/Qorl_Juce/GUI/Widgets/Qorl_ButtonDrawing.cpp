/*
 * Supplies the drawing steps shared by the buttons: image loading, the outline, masks, and a
 * raised skin. The mask and outline helpers use whatever colour the caller has set, so the colour
 * has to be set before each call. The skin builds itself from single image columns, laid in layers
 * from the black body up to the light.
 */
#include "GUI/Widgets/Qorl_ButtonDrawing.h"

#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"

juce::Image QorlButtonDrawing::load(const char* name, int size)
{
    // The cache hands out a shared image for the same data, so many buttons can load it without
    // each decoding its own copy.
    return juce::ImageCache::getFromMemory(name, size);
}

void QorlButtonDrawing::strokeOutline(juce::Graphics& g, int w, int h)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, (float)w, (float)h);
    juce::Path outline;
    outline.addRoundedRectangle(area, 3.0f);
    outline.scaleToFit(area.getX(), area.getY(), area.getWidth(), area.getHeight(), true);
    // The stroke is centred on the path, so half of its width falls outside the area.
    g.strokePath(outline, juce::PathStrokeType(1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

void QorlButtonDrawing::drawMask(juce::Graphics& g, const juce::Image& image, int x, int y)
{
    g.drawImage(image, x, y, image.getWidth(), image.getHeight(), 0, 0, image.getWidth(), image.getHeight(), true);
}

float QorlButtonDrawing::imageButtonAlpha(float opacity, bool mouseOver)
{
    // At opacity 1 this gives 1.0 under the mouse and 0.5 otherwise; at opacity 0 it gives 0.7 and
    // 0.2.
    return 0.3f * opacity + (mouseOver ? 0.7f : 0.2f);
}

Qorl3DButtonSkin::Qorl3DButtonSkin()
    : background(QorlButtonDrawing::load(ImagesData::oscswitch_btn_bg_png, ImagesData::oscswitch_btn_bg_pngSize)),
      shape(QorlButtonDrawing::load(ImagesData::oscswitch_btn_shape_png, ImagesData::oscswitch_btn_shape_pngSize)),
      gradient(
          QorlButtonDrawing::load(ImagesData::oscswitch_btn_gradient_png, ImagesData::oscswitch_btn_gradient_pngSize)),
      light(QorlButtonDrawing::load(ImagesData::oscswitch_btn_light_png, ImagesData::oscswitch_btn_light_pngSize)),
      gradientReverse(QorlButtonDrawing::load(ImagesData::oscswitch_btn_gradient_reverse_png,
                                              ImagesData::oscswitch_btn_gradient_reverse_pngSize))
{
}

void Qorl3DButtonSkin::column(juce::Graphics& g, const juce::Image& image, int sourceColumn, int x)
{
    // The final true uses only the image's alpha and fills it with the current colour.
    g.drawImage(image, x, 1, 1, image.getHeight(), sourceColumn, 0, 1, image.getHeight(), true);
}

void Qorl3DButtonSkin::paint(juce::Graphics& g, const juce::Button& button, float opacity) const
{
    const int w = button.getWidth(), h = button.getHeight();

    // The black body without its corners, then the corners in the background image's own pixels.
    g.setColour(juce::Colours::black);
    g.fillRect(2, 2, w - 4, h - 4);
    g.fillRect(2, 0, w - 4, 2);
    g.fillRect(2, h - 2, w - 4, 2);
    g.fillRect(0, 2, 2, h - 4);
    g.fillRect(w - 2, 2, 2, h - 4);
    const int bw = background.getWidth(), bh = background.getHeight();
    // The corners are drawn without the mask flag, so they keep their own colours and only the
    // opacity applies.
    g.setOpacity(1.0f);
    g.drawImage(background, 0, 0, 2, 2, 0, 0, 2, 2);
    g.drawImage(background, w - 2, 0, 2, 2, bw - 2, 0, 2, 2);
    g.drawImage(background, 0, h - 2, 2, 2, 0, bh - 2, 2, 2);
    g.drawImage(background, w - 2, h - 2, 2, 2, bw - 2, bh - 2, 2, 2);

    // The face: the edge column at both sides, the inner column across.
    g.setColour(juce::Colours::white.withAlpha(0.02f * opacity + 0.09f));
    // At width 20 the edge column lands on x 1 and 18, and the inner column fills 2 to 17.
    column(g, shape, 0, 1);
    column(g, shape, 0, w - 2);
    for (int x = 2; x <= w - 3; ++x)
        column(g, shape, 2, x);

    g.setColour(juce::Colours::white.withAlpha(button.isMouseOver(false) ? 0.1f : 0.05f));
    // The pressed look swaps in the reversed gradient and returns early, so the light layer is
    // left out.
    if (button.isMouseButtonDown())
    {
        column(g, gradientReverse, 0, 1);
        column(g, gradientReverse, 0, w - 1);
        for (int x = 1; x <= w - 2; ++x)
            column(g, gradientReverse, 1, x);
        return;
    }
    for (int x = 1; x <= w - 2; ++x)
        column(g, gradient, 0, x);
    g.setColour(juce::Colours::white.withAlpha(0.1f));
    // The light's first two columns cover x 1 and 2, its last column covers w - 2, and its column
    // 1 repeats over the gap between them.
    g.drawImage(light, 1, 1, 2, light.getHeight(), 0, 0, 2, light.getHeight(), true);
    column(g, light, light.getWidth() - 1, w - 2);
    for (int x = 3; x <= w - 3; ++x)
        column(g, light, 1, x);
}
