// Construction, fonts, buttons, combo boxes, the value bubble and popup menus. Sliders and scroll
// bars are drawn in Qorl_LookAndFeelSliders.cpp; alert windows, title bars and table headers in
// Qorl_LookAndFeelWindows.cpp.

#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/Widgets/Qorl_TextButton.h"
#include "GUI/Widgets/Qorl_WindowButtons.h"

namespace
{
/** The fonts of a look that has no manager: every role at height 12 in the framework's typeface. */
class PlainFontManager : public QorlFontManager
{
public:
    // Nothing is loaded here: the role fonts below are made afresh on each call and do not depend
    // on this flag.
    void Initialise() override { initialised = true; }
    juce::Font GetLabelFont() override { return plain(); }
    juce::Font GetPopupDisplayFont() override { return plain(); }
    juce::Font GetPopupMenuFont() override { return plain(); }
    juce::Font GetTabMenuFont() override { return plain(); }
    juce::Font GetEnvelopeFont() override { return plain(); }
    juce::Font Get2DButtonFont() override { return plain(); }
    juce::Font GetTextButtonFont() override { return plain(); }
    juce::Font GetListBoxFont() override { return plain(); }
    juce::Font getComboBoxFont() override { return plain(); }
    juce::Font GetSpotlightFont() override { return plain(); }

private:
    static juce::Font plain() { return juce::Font(12.0f); }
};

PlainFontManager& plainFontManager()
{
    // Built on first use and kept until the program ends, so the returned reference stays valid
    // for callers that outlive a look. The one instance serves every look that has no manager.
    static PlainFontManager manager;
    return manager;
}
} // namespace

// The colours set here are what findColour falls back on for a component that has set none of its
// own, both in this class's drawing and in what V2 draws.
QorlLookAndFeel::QorlLookAndFeel()
{
    const juce::Colour face(29, 29, 29);
    const juce::Colour thumb(96, 96, 96);
    setColour(juce::PopupMenu::backgroundColourId, juce::Colours::black);
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colours::black);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, VEMLO_YELLOW);
    setColour(juce::PopupMenu::textColourId, juce::Colours::white);
    setColour(juce::Label::textColourId, juce::Colours::white);
    // brighter(0.4) lifts black to a dark grey: 255 - 255 / 1.4 is roughly 73 in each channel.
    setColour(juce::Slider::thumbColourId, juce::Colours::black.brighter(0.4f));
    setColour(juce::Slider::trackColourId, juce::Colours::grey);
    setColour(juce::Slider::rotarySliderFillColourId, juce::Colours::white);
    setColour(juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::ScrollBar::thumbColourId, thumb);
    setColour(juce::ComboBox::backgroundColourId, juce::Colours::black);
    setColour(juce::ComboBox::textColourId, juce::Colours::white);
    // The cast picks the 8-bit overload of withAlpha; 153 of 255 is an opacity of 0.6.
    setColour(juce::ComboBox::outlineColourId, juce::Colour(17, 17, 170).withAlpha((juce::uint8)153));
    setColour(juce::ComboBox::buttonColourId, juce::Colours::white);
    setColour(juce::TextButton::buttonColourId, VEMLO_GREY);
    setColour(juce::TextButton::buttonOnColourId, juce::Colour(16, 16, 16));
    setColour(juce::TextEditor::backgroundColourId, face);
    setColour(juce::TextEditor::textColourId, juce::Colours::white);
    setColour(juce::TextEditor::highlightColourId, juce::Colours::white);
    setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    // Outline, focused outline and shadow repeat the background colour, so a text editor shows no
    // frame, focused or not.
    setColour(juce::TextEditor::outlineColourId, face);
    setColour(juce::TextEditor::focusedOutlineColourId, face);
    setColour(juce::TextEditor::shadowColourId, face);
    setColour(juce::CaretComponent::caretColourId, thumb);
}

QorlLookAndFeel::~QorlLookAndFeel() = default;

QorlFontManager& QorlLookAndFeel::getDefaultFontManager()
{
    // The default look is looked up on every call. The cast gives null for a foreign look, and the
    // manager is null until createFontManager has run; both cases fall through to the plain
    // manager. A reference taken from a real look dies with that look, so callers should fetch it
    // again rather than keep it.
    if (auto* look = dynamic_cast<QorlLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()))
        if (look->fontManager != nullptr)
            return *look->fontManager;
    return plainFontManager();
}

QorlFontManager& QorlLookAndFeel::fonts() const
{
    // Reads this look's own manager rather than the default look's, so a look attached to a single
    // component still draws with its own fonts.
    return fontManager != nullptr ? *fontManager : plainFontManager();
}

juce::Typeface::Ptr QorlLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    if (fontManager != nullptr)
    {
        // The family name is tried first; a null answer falls through to the default-font test and
        // then to V2.
        if (auto face = fontManager->findTypeface(font.getTypefaceName()))
            return face;
        // Only the bold flag is passed on, so an italic default font gets the same face as an
        // upright one.
        if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
            if (auto face = fontManager->getDefaultTypeface(font.isBold()))
                return face;
    }
    return juce::LookAndFeel_V2::getTypefaceForFont(font);
}

juce::Font QorlLookAndFeel::getLabelFont(juce::Label&)
{
    return fonts().GetLabelFont();
}

juce::Font QorlLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return fonts().getComboBoxFont();
}

juce::Font QorlLookAndFeel::getPopupMenuFont()
{
    return fonts().GetPopupMenuFont();
}

juce::Font QorlLookAndFeel::getTextButtonFont(juce::TextButton& button, int)
{
    // A button of our own class carries its font and overrides the role font. The button height is
    // ignored, so text does not grow with the button.
    if (auto* own = dynamic_cast<QorlTextButton*>(&button))
        return own->getFont();
    return fonts().GetTextButtonFont();
}

void QorlLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button&, const juce::Colour&, bool, bool)
{
    // Sets a colour but fills nothing, so whatever lies behind a text button shows around its
    // text.
    g.setColour(VEMLO_GREY);
}

void QorlLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool, bool isButtonDown)
{
    g.setColour(VEMLO_GREY);
    g.drawRect(button.getLocalBounds(), 1);
    g.setFont(fonts().GetTextButtonFont());
    // darker(1.0) halves each channel, so the text of a toggle that is off is a mid grey of about
    // 127.
    g.setColour(button.getToggleState() ? juce::Colours::white : juce::Colours::white.darker(1.0f));
    auto area = button.getLocalBounds();
    // Only the text moves one pixel right and down while pressed; the frame was drawn from the
    // unmoved bounds.
    if (isButtonDown)
        area.translate(1, 1);
    // A long caption may wrap to 10 lines; the scale of 1.0 forbids squeezing it horizontally.
    g.drawFittedText(button.getButtonText(), area, juce::Justification::centred, 10, 1.0f);
}

void QorlLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                   int buttonW, int buttonH, juce::ComboBox& box)
{
    // Frame and arrow use fixed colours, so changing the colour ids of a box does not affect them.
    g.setColour(VEMLO_GREY);
    g.drawRect(0, 0, width, height, 1);
    // A disabled box keeps its frame but loses the arrow.
    if (!box.isEnabled())
        return;
    juce::Path arrow;
    // A downward arrow: the tip is at 60% of the button's height and the base at 40%, spanning 20%
    // to 80% of its width. A 20 x 20 button at (80, 0) gives the points (90, 12), (96, 8) and (84,
    // 8).
    arrow.addTriangle((float)buttonX + (float)buttonW * 0.5f, (float)buttonY + (float)buttonH * 0.6f,
                      (float)buttonX + (float)buttonW * 0.8f, (float)buttonY + (float)buttonH * 0.4f,
                      (float)buttonX + (float)buttonW * 0.2f, (float)buttonY + (float)buttonH * 0.4f);
    g.setColour(juce::Colours::white);
    g.fillPath(arrow);
}

void QorlLookAndFeel::drawBubble(juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>&,
                                 const juce::Rectangle<float>& body)
{
    g.setColour(juce::Colours::black);
    // The 5 extra pixels equal the corner radius, so the lower corners curve below the body and
    // its bottom edge keeps the full width.
    g.fillRoundedRectangle(body.getX(), body.getY(), body.getWidth(), body.getHeight() + 5.0f, 5.0f);
}

void QorlLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

void QorlLookAndFeel::drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const auto background = findColour(juce::PopupMenu::backgroundColourId);
    const float w = (float)width;
    const float h = (float)height;
    // The background is solid on the arrow's outer half and fades to clear towards the items,
    // which seem to slide under it. With a height of 20, the up arrow's strip is solid from 0 to
    // 10 and clear at 20; the down arrow's is clear at 0 and solid from 10.
    g.setGradientFill(juce::ColourGradient(background, 0.0f, h * 0.5f, background.withAlpha(0.0f), 0.0f,
                                           isScrollUpArrow ? h : 0.0f, false));
    g.fillRect(1, 0, width, height);

    const float halfWidth = w * 0.5f;
    const float arrowWidth = h * 0.3f;
    // y1 is the base and y2 the tip, swapped by direction. With a height of 20, the up arrow has
    // its base at 12, its tip at 6 and a half width of 6.
    const float y1 = h * (isScrollUpArrow ? 0.6f : 0.3f);
    const float y2 = h * (isScrollUpArrow ? 0.3f : 0.6f);
    juce::Path arrow;
    arrow.addTriangle(halfWidth - arrowWidth, y1, halfWidth + arrowWidth, y1, halfWidth, y2);
    g.setColour(findColour(juce::PopupMenu::textColourId).withAlpha(0.5f));
    g.fillPath(arrow);
}

void QorlLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                        bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                        const juce::String& text, const juce::String& shortcutKeyText,
                                        const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Restores origin and clip on return, so the next item is not shifted or cut. The origin must
    // move before the clip is reduced, because the clip rectangle is given in the item's own
    // coordinates.
    juce::Graphics::ScopedSaveState state(g);
    g.setOrigin(area.getPosition());
    g.reduceClipRegion(0, 0, area.getWidth(), area.getHeight());
    drawPopupMenuItem(g, area.getWidth(), area.getHeight(), isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                      text, shortcutKeyText, icon, textColour);
}

void QorlLookAndFeel::drawPopupMenuItem(juce::Graphics& g, int width, int height, bool isSeparator, bool isActive,
                                        bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                        const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                        const juce::Colour* textColour)
{
    const float w = (float)width;
    const float h = (float)height;
    if (isSeparator)
    {
        // A faint line with a brighter one just below it looks like a groove. The return skips
        // text, icon and state, which a separator does not use.
        const float y = h * 0.5f;
        g.setColour(juce::Colours::white.withAlpha(0.2f));
        g.drawLine(5.5f, y, w - 5.5f, y);
        g.setColour(juce::Colours::white.withAlpha(0.4f));
        g.drawLine(5.5f, y + 1.0f, w - 5.5f, y + 1.0f);
        return;
    }

    // The item's own colour replaces the menu's text colour, a highlight replaces both, and an
    // inactive item then dims whichever was chosen to 30%.
    auto colour = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);
    if (isHighlighted)
    {
        g.setColour(VEMLO_YELLOW);
        g.fillRect(0, 0, width, height);
        colour = findColour(juce::PopupMenu::highlightedTextColourId);
    }
    if (!isActive)
        colour = colour.withMultipliedAlpha(0.3f);

    juce::Font font = fonts().GetPopupMenuFont();
    // Caps the font so that it fits the row: a height of 20 allows at most about 15.4.
    if (font.getHeight() > h / 1.3f)
        font.setHeight(h / 1.3f);
    g.setFont(font);

    // The box ends 2 pixels before the text starts. With a height of 20 it spans x from 2 to 23,
    // and textX below is 25.
    const juce::Rectangle<float> iconArea(2.0f, 1.0f, h * 5.0f / 4.0f - 4.0f, h - 2.0f);
    // Icon and tick share this box and the icon wins, so a ticked item with an icon shows no tick.
    if (icon != nullptr)
    {
        icon->drawWithin(g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                         isActive ? 1.0f : 0.3f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape(1.0f);
        const float side = juce::jmin(iconArea.getWidth(), iconArea.getHeight()) * 0.75f;
        // A yellow tick would vanish on the yellow highlight, so a highlighted item draws it in
        // the text colour.
        g.setColour(isHighlighted ? colour : VEMLO_YELLOW);
        g.fillPath(tick, tick.getTransformToScaleToFit(iconArea.withSizeKeepingCentre(side, side), true));
    }

    g.setColour(colour);
    const int textX = juce::roundToInt(h * 5.0f / 4.0f);
    int right = width - 4;
    if (hasSubMenu)
    {
        const float arrowHeight = 0.6f * font.getAscent();
        const float x = w - h * 0.6f;
        juce::Path arrow;
        arrow.addTriangle(x, h * 0.5f - arrowHeight * 0.5f, x + arrowHeight * 0.6f, h * 0.5f, x,
                          h * 0.5f + arrowHeight * 0.5f);
        g.setColour(isHighlighted ? juce::Colours::black : juce::Colours::white);
        g.fillPath(arrow);
        // The arrow changed the current colour; the shortcut and the text still to come need the
        // item's own.
        g.setColour(colour);
    }
    if (shortcutKeyText.isNotEmpty())
    {
        juce::Font small = font;
        small.setHeight(font.getHeight() * 0.75f);
        g.setFont(small);
        g.drawText(shortcutKeyText, textX, 0, width - textX - 8, height, juce::Justification::centredRight, true);
        // Measured with the small font that draws it, so the main text stops short of the
        // shortcut. At a width of 200, a shortcut 30 wide covers 162 to 192 and right drops from
        // 196 to 158, leaving a gap of 4.
        right -= small.getStringWidth(shortcutKeyText) + 8;
        g.setFont(font);
    }
    // jmax keeps the width from going negative when a long shortcut or a narrow item leaves no
    // room. The text is squeezed to no less than 70% before it is shortened.
    g.drawFittedText(text, textX, 0, juce::jmax(0, right - textX), height, juce::Justification::centredLeft, 1, 0.7f);
}

void QorlLookAndFeel::drawPopupMenuSelectedItemLine(juce::Graphics& g, int width, int height)
{
    const float w = (float)width;
    const float h = (float)height;
    // Limits the curve to half the width, so that a very narrow item does not push its start left
    // of the middle.
    const float corner = juce::jmin(w * 0.5f, 6.0f);
    juce::Path line;
    // The 2-pixel inset keeps the 2-pixel stroke, which reaches 1 pixel to either side of the
    // path, inside the box.
    line.startNewSubPath(2.0f, 2.0f);
    line.lineTo(w - 2.0f - corner, 2.0f);
    line.quadraticTo(w - 2.0f, 2.0f, w - 2.0f, 2.0f + corner);
    line.lineTo(w - 2.0f, h - 2.0f - corner);
    line.quadraticTo(w - 2.0f, h - 2.0f, w - 2.0f - corner, h - 2.0f);
    line.lineTo(2.0f, h - 2.0f);
    g.setGradientFill(
        juce::ColourGradient(juce::Colours::transparentBlack, 0.0f, 0.0f, juce::Colours::white, w, 0.0f, false));
    g.strokePath(line, juce::PathStrokeType(2.0f));
}

juce::Button* QorlLookAndFeel::createDocumentWindowButton(int buttonType)
{
    // The framework's constants are single bits, so a combination of them matches no case and
    // gives null.
    switch (buttonType)
    {
    case juce::DocumentWindow::minimiseButton:
        return new QorlMinimiseWindowButton();
    case juce::DocumentWindow::maximiseButton:
        return new QorlMaximiseWindowButton();
    case juce::DocumentWindow::closeButton:
        return new QorlCloseWindowButton();
    default:
        return nullptr;
    }
}
