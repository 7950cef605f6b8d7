#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A dot on the envelope editor's curve where one sounding voice is: a disc over its whole bounds.
    It takes no mouse clicks. Owned by its envelope editor as a child. Message thread only. */
class EnvelopeNoteFeedback : public juce::Component
{
public:
    explicit EnvelopeNoteFeedback(juce::Colour colour);

    void paint(juce::Graphics& g) override;

    juce::Colour colour;
};
