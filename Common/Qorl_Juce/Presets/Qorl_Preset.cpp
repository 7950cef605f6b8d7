/*
 * Edits a preset record in memory: its tags, its controller assignments and the name shown for it.
 * Adding, removing and re-ranging an assignment all search for the same pair of controller number
 * and parameter index. None of the edits sets the modified mark or tells a listener.
 */
#include "Presets/Qorl_Preset.h"

QorlPreset::QorlPreset() = default;

QorlPreset::QorlPreset(const juce::String& bankName, const juce::String& presetName, const juce::Uuid& id,
                       const juce::String& versionText, bool isModified)
    : version(versionText), bank(bankName), name(presetName), uid(id), modified(isModified)
{
}

void QorlPreset::addFilter(const juce::String& tag)
{
    if (!filterList.contains(tag))
        filterList.add(tag);
}

void QorlPreset::removeFilter(const juce::String& tag)
{
    filterList.removeString(tag);
}

juce::String QorlPreset::getDisplayName() const
{
    // The star is only in the returned text; name, which the comparator sorts by, stays without
    // it.
    return modified ? name + "*" : name;
}

void QorlPreset::addCCAssignIfNotAlreadyThere(int parameterIndex, int controller, float min, float max)
{
    for (const auto& assignment : ccAssigns)
        if (assignment.ccNumber == controller && assignment.parameterIndex == parameterIndex)
            return;
    // The values are given by position, range first, unlike this method's own parameter order.
    ccAssigns.add({ min, max, parameterIndex, ParameterToMidiCC::presetMapping, controller });
}

bool QorlPreset::removeCCAssign(int parameterIndex, int controller)
{
    return ccAssigns.removeIf(
               [=](const ParameterToMidiCC& assignment)
               { return assignment.ccNumber == controller && assignment.parameterIndex == parameterIndex; }) > 0;
}

void QorlPreset::setCCAssignRange(int parameterIndex, int controller, float min, float max)
{
    // No stop at the first match: ccAssigns is public and may hold a pair twice.
    for (auto& assignment : ccAssigns)
        if (assignment.ccNumber == controller && assignment.parameterIndex == parameterIndex)
        {
            assignment.min = min;
            assignment.max = max;
        }
}
