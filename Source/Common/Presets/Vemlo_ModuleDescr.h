#pragma once

#include <juce_core/juce_core.h>

class ModuleIdentifierBase;

/** One alternative of a slot: the module position it shows and the mark of the sub-preset its
    values follow. Owned by its SlotDescr; the identifier is the synthesizer's and outlives it.
    [message] only. */
class ModuleDescr
{
public:
    explicit ModuleDescr(ModuleIdentifierBase* moduleIdentifier) : identifier(moduleIdentifier) {}

    /** Marks the module as following sub-preset `name`. */
    void markSubPreset(const juce::String& name)
    {
        usesSubPreset = true;
        subPresetName = name;
    }
    /** The module's values are its own again. */
    void clearSubPreset()
    {
        usesSubPreset = false;
        subPresetName.clear();
    }

    ModuleIdentifierBase* identifier;
    /** The module's values were last taken from, or saved as, the named sub-preset. */
    bool usesSubPreset = false;
    juce::String subPresetName;

    JUCE_DECLARE_NON_COPYABLE(ModuleDescr)
};
