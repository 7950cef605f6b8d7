#pragma once

#include "Synthesizer/ParameterToMidiCC.h"

#include <juce_core/juce_core.h>

/** The library's record of one preset: its identity (bank, name, unique id), its descriptive data
    (version, tags, author, note), its program-change position, its own MIDI controller assignments
    and the modified mark. The sound itself lives in the preset file.

    All fields are public data, read and written by the library, the preset manager, the document
    writer and the editor's preset views. The library list owns its records; the unsaved current
    preset is owned by the preset manager. [message] only. */
class QorlPreset
{
public:
    /** The version text of the preset format. */
    static constexpr const char* versionstr = "1.0";

    /** Every default: no assignments, version "1.0", empty bank and name, a fresh random id. */
    QorlPreset();
    /** Those five fields; the rest take their defaults. */
    QorlPreset(const juce::String& bank, const juce::String& name, const juce::Uuid& uid, const juce::String& version,
               bool modified);
    QorlPreset(const QorlPreset&) = default;
    QorlPreset& operator=(const QorlPreset&) = default;

    /** The tag list itself. */
    juce::StringArray& getFilterList() noexcept { return filterList; }
    /** Appends `tag` unless an equal one (case-sensitive) is there. */
    void addFilter(const juce::String& tag);
    /** Removes every tag equal to `tag` (case-sensitive). */
    void removeFilter(const juce::String& tag);
    /** The name, followed by "*" while the sound is modified. */
    juce::String getDisplayName() const;

    /** Appends {min, max, parameterIndex, per preset, controller} unless an assignment of this
        controller and parameter exists (its range is then kept). */
    void addCCAssignIfNotAlreadyThere(int parameterIndex, int controller, float min, float max);
    /** Removes the assignments of this controller and parameter; true when any was there. */
    bool removeCCAssign(int parameterIndex, int controller);
    /** Sets the range of the assignments of this controller and parameter; adds nothing. */
    void setCCAssignRange(int parameterIndex, int controller, float min, float max);

    juce::Array<ParameterToMidiCC> ccAssigns;
    juce::String version { versionstr };
    juce::String bank;
    juce::String name;
    juce::Uuid uid;
    juce::StringArray filterList;
    int programBank = 0;
    int programNumber = 0;
    bool modified = false;
    juce::String note;
    juce::String author;

private:
    JUCE_LEAK_DETECTOR(QorlPreset)
};
