/*
 * Judges an edit by the text it would produce, not by the characters typed: filterNewText builds
 * that text and isPortText parses it.
 */
#include "GUI/Widgets/Qorl_PortTextFilter.h"

#include "Synthesizer/OscPortText.h"

bool QorlPortTextFilter::isPortText(const juce::String& text)
{
    int port = 0;
    juce::String canonical;
    return OscPortText::parse(text.toRawUTF8(), port, canonical);
}

juce::String QorlPortTextFilter::filterNewText(juce::TextEditor& field, const juce::String& newInput)
{
    const juce::String text = field.getText();
    juce::Range<int> replaced = field.getHighlightedRegion();
    // Without a selection the input goes in at the caret: "1" typed after the 8 of "80" is tested
    // as "810".
    if (replaced.isEmpty())
        replaced = juce::Range<int>::emptyRange(field.getCaretPosition());
    const juce::String result = text.substring(0, replaced.getStart()) + newInput + text.substring(replaced.getEnd());
    // Input is taken whole or dropped whole; a paste is not trimmed to fit.
    return result.isEmpty() || isPortText(result) ? newInput : juce::String();
}
