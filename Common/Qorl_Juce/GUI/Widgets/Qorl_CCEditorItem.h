#pragma once

#include <juce_core/juce_core.h>

/** One row of the controller table: a controller-to-parameter mapping as the MIDI processor holds
    it, with the parameter's name. A plain record owned by the table's item list. */
struct CCEditorItem
{
    CCEditorItem(int cc, int index, juce::String name, float min, float max, int kind)
        : ccNumber(cc), parameterIndex(index), parameterName(std::move(name)), minimum(min), maximum(max),
          mappingType(kind)
    {
    }
    CCEditorItem(const CCEditorItem&) = default;
    CCEditorItem& operator=(const CCEditorItem&) = default;

    int ccNumber;       ///< 0..127
    int parameterIndex; ///< global parameter index
    juce::String parameterName;
    float minimum;   ///< 0..1
    float maximum;   ///< 0..1
    int mappingType; ///< 0 global, 1 preset
};
