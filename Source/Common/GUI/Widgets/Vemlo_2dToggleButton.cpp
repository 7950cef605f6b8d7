/*
 * Paints a two-state text switch as an outline and a label, both in translucent white. State,
 * hover, press and the inherited opacity only alter alpha or position, and the font is fetched
 * anew for each paint, so a changed `fontHeight` shows at the next one.
 */
#include "Common/GUI/Widgets/Vemlo_2dToggleButton.h"

#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "GUI/Widgets/Qorl_ButtonDrawing.h"

Vemlo2dToggleButton::Vemlo2dToggleButton(const juce::String& name, QorlEditorInterface* editor, int parameterIndex,
                                         juce::String offText, juce::String onText)
    : QorlToggleButton(name, editor, parameterIndex, offText, onText)
{
}

juce::Font Vemlo2dToggleButton::getFont()
{
    juce::Font font = QorlLookAndFeel::getDefaultFontManager().GetTextButtonFont();
    font.setHeight(fontHeight);
    return font;
}

void Vemlo2dToggleButton::paintButton(juce::Graphics& g, bool over, bool down)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(juce::Colours::white.withAlpha(0.07f + 0.05f * opacity + (over ? 0.2f : 0.0f)));
    QorlButtonDrawing::strokeOutline(g, w, h);

    g.setFont(getFont());
    // At full opacity the text has alpha 1.0 when on and 0.5 when off; at zero opacity, 0.5 and
    // 0.3.
    g.setColour(juce::Colours::white.withAlpha(getToggleState() ? 0.5f + 0.5f * opacity : 0.3f + 0.2f * opacity));
    const int shift = down ? 1 : 0;
    g.drawText(getButtonText(), shift, shift, w, h, juce::Justification::centred, false);
}
