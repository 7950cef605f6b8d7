#pragma once

#include <juce_core/juce_core.h>

/** Hears every change of a search field's text (Spotlight). Message thread only. */
class SpotlightListener
{
public:
    virtual ~SpotlightListener() = default;
    /** The field's whole text after an edit or the clear button; also when it became empty. */
    virtual void SpotlightTextChanged(juce::String text) = 0;
};
