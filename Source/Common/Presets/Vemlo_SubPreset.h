#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** One stored module sub-preset (the editor calls it a snapshot): its name (the file name without
    ".vsf"), the module kind it belongs to and its own copy of the `module` element that holds the
    parameter values. Owned by the preset manager's list of its kind. [message] only. */
class SubPreset
{
public:
    SubPreset(const juce::String& subPresetName, int kind, const juce::XmlElement& element)
        : name(subPresetName), moduleKind(kind), moduleElement(std::make_unique<juce::XmlElement>(element))
    {
    }

    juce::String name;
    int moduleKind;
    std::unique_ptr<juce::XmlElement> moduleElement;

    JUCE_DECLARE_NON_COPYABLE(SubPreset)
};
