/*
 * Paints two parameter-bound switches whose state and text come from their toggle button base. One
 * shows its state by choosing between two mask images, the other by its caption alone. Both take
 * their white from the inherited opacity, so they fade with the panel.
 */
#include "GUI/Widgets/Qorl_PanelToggleButtons.h"

#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

QorlNoteToggleButton::QorlNoteToggleButton(const juce::String& name, QorlEditorInterface* editor, int parameterIndex)
    : QorlToggleButton(name, editor, parameterIndex),
      noteInverted(QorlButtonDrawing::load(ImagesData::noteinverted_png, ImagesData::noteinverted_pngSize)),
      note(QorlButtonDrawing::load(ImagesData::note_png, ImagesData::note_pngSize))
{
}

void QorlNoteToggleButton::paintButton(juce::Graphics& g, bool isMouseOverButton, bool)
{
    g.setColour(juce::Colours::white.withAlpha(QorlButtonDrawing::imageButtonAlpha(opacity, isMouseOverButton)));
    if (getToggleState())
        QorlButtonDrawing::drawMask(g, noteInverted, 0, 0);
    else
        QorlButtonDrawing::drawMask(g, note, 1, 1);
}

Qorl3DToggleButton::Qorl3DToggleButton(const juce::String& name, QorlEditorInterface* editor, int parameterIndex,
                                       juce::String offText, juce::String onText)
    : QorlToggleButton(name, editor, parameterIndex, offText, onText),
      captionFont(QorlLookAndFeel::getDefaultFontManager().GetTextButtonFont())
{
    // Only this button's copy of the shared font is resized.
    captionFont.setHeight(10.0f);
}

void Qorl3DToggleButton::paintButton(juce::Graphics& g, bool, bool)
{
    // The skin is the background and has to be painted before the caption.
    skin.paint(g, *this, opacity);
    g.setFont(captionFont);
    // The caption stays readable on a faded panel: its alpha runs from 0.3 at opacity 0 to 0.5 at
    // opacity 1.
    g.setColour(juce::Colours::white.withAlpha(0.2f * opacity + 0.3f));
    g.drawText(getButtonText(), 2, 2, getWidth() - 4, getHeight() - 4, juce::Justification::centred, false);
}
