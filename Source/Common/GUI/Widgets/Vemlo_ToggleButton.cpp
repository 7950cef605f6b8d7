/*
 * Paints toggle buttons by laying translucent white through image masks over a background, with a
 * caption on top. A button is either single, with its own background, or one half of a pair whose
 * shared background the dual button paints beneath both. The variant chosen at construction
 * selects the images, the mask areas and the alphas. The dual button owns its halves and forwards
 * opacity and enablement to them.
 */
#include "Common/GUI/Widgets/Vemlo_ToggleButton.h"

#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"

namespace
{
// A null name gives an empty image, which is how the two halves go without a background of their
// own.
juce::Image load(const char* name)
{
    return name != nullptr ? juce::ImageCache::getFromMemory(name, (int)std::strlen(name) + 1) : juce::Image();
}

struct Skin
{
    const char *background, *gradient, *gradientReverse, *light, *lightReverse, *shape;
};

using namespace ImagesData;
// Indexed by variant, as are the area tables in paintButton(), so the rows of all three must keep
// the same order.
const Skin skins[3] = {
    { subbtnbg_png, subbtngradient_png, subbtngradientreverse_png, subbtnlight_png, subbtnlightreverse_png,
      subbtnshape_png },
    { nullptr, syncsubbtngradientleft_png, syncsubbtngradientleftr_png, syncsubbtnlightleft_png,
      syncsubbtnlightleftrev_png, syncsubbtnshapeleft_png },
    { nullptr, syncsubbtngradientright_png, syncsubbtngradientrghtr_png, syncsubbtnlightright_png,
      syncsubbtnlightrightrev_png, syncsubbtnshaperight_png },
};

/** Draws the part (x, y, w, h) of `image` from its top-left corner, at its own size, as a mask. */
void mask(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
{
    // The final true fills the image's alpha channel with the current colour, so the colour set
    // before each call decides the tint and the image's own colours do not show. Source and target
    // have equal sizes, so a smaller area crops the image and does not scale it.
    g.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, area.getWidth(),
                area.getHeight(), true);
}
} // namespace

VemloToggleButton::VemloToggleButton(const juce::String& name, QorlEditorInterface* editor, int parameterIndex,
                                     int buttonVariant)
    : QorlToggleButton(name, editor, parameterIndex),
      variant(buttonVariant == single || buttonVariant == leftHalf ? buttonVariant : rightHalf),
      captionFont(QorlToggleButton::getFont())
{
    // The initialiser turns any variant other than single or leftHalf into rightHalf, which keeps
    // this index inside the table.
    const Skin& skin = skins[variant];
    background = load(skin.background);
    gradient = load(skin.gradient);
    gradientReverse = load(skin.gradientReverse);
    light = load(skin.light);
    lightReverse = load(skin.lightReverse);
    shape = load(skin.shape);
    captionFont.setHeight(9.0f);
}

void VemloToggleButton::setTopleft(int x, int y)
{
    setBounds(x, y, variant == single ? 41 : 40, 16);
}

// Yellow marks a button that is on or being pressed, and only while it is enabled; it does not
// fade with the opacity. Otherwise the caption is white: at opacity 1 an unpressed button that is
// off has alpha 0.7 if single and 0.5 if a half.
juce::Colour VemloToggleButton::captionColour(bool isButtonDown) const
{
    if (getToggleState())
        return enablement ? VEMLO_YELLOW : juce::Colours::white.withAlpha(0.5f + 0.2f * opacity);
    if (isButtonDown && enablement)
        return VEMLO_YELLOW;
    return juce::Colours::white.withAlpha((variant == single ? 0.5f : 0.3f) + 0.2f * opacity);
}

void VemloToggleButton::paintButton(juce::Graphics& g, bool over, bool down)
{
    // The right half draws from its very first column. Placed at 41 in the pair, it covers columns
    // 41 to 79, and the left half covers 1 to 39, which leaves column 40 as the seam and one free
    // column at each outer edge.
    const int x0 = variant == rightHalf ? 0 : 1;
    g.setFont(captionFont);
    if (variant == single)
    {
        // Images take the opacity of the current brush, so it is reset to full before the
        // background is drawn.
        g.setOpacity(1.0f);
        g.drawImage(background, 0, 0, 41, 16, 0, 0, 41, 16);
    }

    const juce::Colour white = juce::Colours::white;
    // While the button is on, neither hovering nor pressing changes its look.
    if (getToggleState())
    {
        g.setColour(white.withAlpha(0.2f + 0.1f * opacity));
        mask(g, shape, { x0, 1, 39, 14 });
        g.setColour(white.withAlpha(0.05f));
        mask(g, gradientReverse, { x0, 1, 39, 14 });
        g.setColour(white.withAlpha(0.1f));
        mask(g, light, { x0, 1, variant == leftHalf ? 39 : 38, 10 });
    }
    else
    {
        const float hovered = variant == single ? 0.2f : variant == leftHalf ? 0.115f : 0.15f;
        // Hovering or pressing replaces the alpha that depends on opacity with a fixed one, so
        // even a faded button responds visibly: a single one goes from 0.11 to 0.2 at opacity 0.
        g.setColour(white.withAlpha(over || down ? hovered : 0.11f + 0.02f * opacity));
        mask(g, shape, { x0, 1, 39, 14 });
        const juce::Colour lightColour = white.withAlpha(over ? 0.1f : 0.05f);
        if (down)
        {
            g.setColour(lightColour);
            mask(g, gradientReverse, { x0, 1, 39, 14 });
            g.setColour(white.withAlpha(0.1f));
            // Pressed, the light of the single and right variants starts at row 4 instead of row
            // 1, while the left half keeps the same area in both states.
            const juce::Rectangle<int> areas[3] = { { 1, 4, 38, 10 }, { 1, 1, 38, 13 }, { 0, 4, 38, 10 } };
            mask(g, lightReverse, areas[variant]);
        }
        else
        {
            g.setColour(lightColour);
            mask(g, gradient, { x0, 1, 39, 14 });
            g.setColour(white.withAlpha(0.1f));
            const juce::Rectangle<int> areas[3] = { { 1, 1, 38, 10 }, { 1, 1, 38, 13 }, { 0, 1, 38, 10 } };
            mask(g, light, areas[variant]);
        }
    }

    g.setColour(captionColour(down));
    g.drawFittedText(getButtonText(), 0, 0, getWidth(), getHeight(), juce::Justification::centred, 1, 0.7f);
}

VemloDualToggleButton::VemloDualToggleButton(QorlEditorInterface* editor, int leftParameterIndex,
                                             int rightParameterIndex, juce::String leftText, juce::String rightText)
    : background(load(syncsubbtnbg_png)),
      left(std::make_unique<VemloToggleButton>(leftText, editor, leftParameterIndex, VemloToggleButton::leftHalf)),
      right(std::make_unique<VemloToggleButton>(rightText, editor, rightParameterIndex, VemloToggleButton::rightHalf))
{
    left->setTopleft(0, 0);
    right->setTopleft(41, 0);
    addAndMakeVisible(*left);
    addAndMakeVisible(*right);
}

VemloDualToggleButton::~VemloDualToggleButton() = default;

void VemloDualToggleButton::setTopleft(int x, int y)
{
    setBounds(x, y, 81, 16);
}

void VemloDualToggleButton::setOpacity(float value)
{
    // The value goes to the halves only; the shared background is painted at full opacity whatever
    // it is.
    left->setOpacity(value);
    right->setOpacity(value);
}

void VemloDualToggleButton::setEnablement(bool enabled)
{
    left->setEnablement(enabled);
    right->setEnablement(enabled);
}

void VemloDualToggleButton::paint(juce::Graphics& g)
{
    g.setOpacity(1.0f);
    g.drawImage(background, 0, 0, 81, 16, 0, 0, 81, 16);
}
