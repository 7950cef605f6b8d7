/*
 * Paints four kinds of text button from fonts and images obtained at construction. Each font is a
 * copy from the shared font manager with the button's own height. Each paintButton works out its
 * colours afresh from the hover, pressed, enabled or toggle state. Drawing uses the colour set
 * last, so every setColour must stay directly ahead of the calls it is meant for.
 */
#include "GUI/Widgets/Qorl_PageButtons.h"

#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "GUI/Widgets/Qorl_ButtonDrawing.h"

namespace
{
// Works on a copy, so the caller's font keeps its height. The constructors pass fontHeight, which
// is declared before font and so already holds its default; declared after it, it would be read
// uninitialised.
juce::Font roleFont(juce::Font font, float height)
{
    font.setHeight(height);
    return font;
}

QorlFontManager& fonts()
{
    return QorlLookAndFeel::getDefaultFontManager();
}

juce::Image menuArrow()
{
    return QorlButtonDrawing::load(ImagesData::menuarrowwhite_png, ImagesData::menuarrowwhite_pngSize);
}
} // namespace

// ---- QorlBottomTabButton ----------------------------------------------------------------------------

QorlBottomTabButton::QorlBottomTabButton(juce::String name)
    : juce::ToggleButton(name), font(roleFont(fonts().Get2DButtonFont(), fontHeight)), arrow(menuArrow())
{
    font.setHorizontalScale(1.1f);
    opacity = 0.0f;
}

void QorlBottomTabButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    const int w = getWidth(), h = getHeight(), shift = isButtonDown ? 1 : 0;
    g.setColour(juce::Colour(41, 41, 41).withAlpha(opacity));
    g.fillAll();
    g.setColour(juce::Colours::white.withAlpha(0.5f * opacity));
    // On a 100 by 30 tab the arrow goes to (88, 15), or (89, 16) while pressed.
    QorlButtonDrawing::drawMask(g, arrow, w - 12 + shift, h / 2 + shift);

    g.setFont(font);
    g.setColour(getToggleState() ? juce::Colours::white : juce::Colours::white.withAlpha(0.8f));
    // Starting 4 pixels down in an area 4 pixels shorter centres the text 2 pixels below the tab's
    // middle.
    g.drawText(getButtonText(), shift, 4 + shift, w, h - 4, juce::Justification::centred, false);
}

// ---- Qorl2dButton -------------------------------------------------------------------------------------

Qorl2dButton::Qorl2dButton(juce::String name)
    : juce::TextButton(name, {}), font(roleFont(fonts().Get2DButtonFont(), fontHeight))
{
}

// Changes the typeface role as well as the height. Assigning fontHeight alone would not alter the
// drawn text, since painting uses only font.
void Qorl2dButton::setFontSize(float height)
{
    fontHeight = height;
    font = roleFont(fonts().GetLabelFont(), height);
    repaint();
}

void Qorl2dButton::paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(juce::Colours::white.withAlpha(isMouseOverButton ? 0.5f : 0.2f));
    QorlButtonDrawing::strokeOutline(g, w, h);

    // Being disabled outranks hover for the text, while the outline above depends on hover alone.
    if (!isEnabled())
        g.setColour(juce::Colours::white.withAlpha(0.3f));
    else
        g.setColour(isMouseOverButton ? juce::Colours::white : juce::Colours::white.withAlpha(0.9f));
    g.setFont(font);
    g.drawText(getButtonText(), 0, isButtonDown ? 1 : 0, w, h, juce::Justification::centred, false);
}

// ---- Qorl2dToggleButton -------------------------------------------------------------------------------

Qorl2dToggleButton::Qorl2dToggleButton(juce::String name)
    : juce::ToggleButton(name), font(roleFont(fonts().GetTextButtonFont(), fontHeight))
{
}

Qorl2dToggleButton::Qorl2dToggleButton(juce::String name, juce::String on, juce::String off) : Qorl2dToggleButton(name)
{
    hasStateTexts = true;
    onText = std::move(on);
    offText = std::move(off);
}

// The off colour comes first here, whereas the constructor takes the on text first; swapped
// arguments would still compile.
void Qorl2dToggleButton::setOnOffColors(juce::Colour off, juce::Colour on)
{
    useStateColours = true;
    offColour = off;
    onColour = on;
    repaint();
}

juce::String Qorl2dToggleButton::getShownText() const
{
    // The flag decides, not the texts, so an empty state text is drawn empty instead of falling
    // back to the name.
    if (!hasStateTexts)
        return getButtonText();
    return getToggleState() ? onText : offText;
}

void Qorl2dToggleButton::paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    const int w = getWidth(), h = getHeight();
    const bool on = getToggleState();
    g.setColour(juce::Colours::white.withAlpha(isMouseOverButton ? 0.35f : 0.2f));
    QorlButtonDrawing::strokeOutline(g, w, h);

    // The 0.5 alpha for off applies only to the default colour; state colours keep their own
    // alpha.
    if (useStateColours)
        g.setColour(on ? onColour : offColour);
    else
        g.setColour(on ? textColour : textColour.withAlpha(0.5f));
    g.setFont(font);
    g.drawText(getShownText(), 0, isButtonDown ? 2 : 0, w, h, juce::Justification::centred, false);
}

// ---- QorlPresetButton ---------------------------------------------------------------------------------

QorlPresetButton::QorlPresetButton(juce::String name)
    : juce::TextButton(name, {}), font(roleFont(fonts().GetTextButtonFont(), fontHeight)),
      field(QorlButtonDrawing::load(ImagesData::headermenufull_png, ImagesData::headermenufull_pngSize)),
      arrow(menuArrow())
{
}

void QorlPresetButton::paintButton(juce::Graphics& g, bool isMouseOverButton, bool)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(juce::Colours::white.withAlpha(isMouseOverButton ? 0.32f : 0.12f));
    QorlButtonDrawing::drawMask(g, field, 0, 0);
    // The arrow stays visible over the field because the two layers add up: where both masks are
    // solid, 0.32 over 0.32 gives about 0.54.
    QorlButtonDrawing::drawMask(g, arrow, w - 15, 9);

    g.setColour(isMouseOverButton ? juce::Colours::white : juce::Colours::white.withAlpha(0.8f));
    g.setFont(font);
    // At width 200 the name may span x 10 to 180, which keeps it clear of the arrow at 185.
    g.drawText(getButtonText(), 10, 0, w - 30, h, juce::Justification::centredLeft, false);
}
