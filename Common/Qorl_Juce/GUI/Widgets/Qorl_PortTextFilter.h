#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The input filter of a port field: typing is taken only while the field's text would stay empty
    or name a port 1..65535 in decimal digits (OscPortText's rule, which the OSC receiver and
    sender apply), so a letter, a sixth digit or a port past 65535 cannot be typed. Deleting is
    never refused: a field may still hold a shorter text, which the receiver and sender refuse.
    One filter may serve several fields. Message thread only. */
class QorlPortTextFilter : public juce::TextEditor::InputFilter
{
public:
    /** `newInput` when the field's text with it in place of the selection is a port or empty;
        otherwise nothing. */
    juce::String filterNewText(juce::TextEditor& field, const juce::String& newInput) override;

    /** True when `text` names a port 1..65535 in decimal digits (leading zeros allowed). */
    static bool isPortText(const juce::String& text);
};
