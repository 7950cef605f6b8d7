#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** The application's settings file, ~/.config/Vemlo/Vemlo.settings (JUCE's XML properties file),
    and the safe reading of what it stores.

    The file is outside input: whatever it holds must not stop the program from starting. A file
    that is not a settings document this program could have written (damaged, truncated, another
    format, nested past the XML gate's depth, holding a value that JUCE's saving would choke on,
    larger than a stored document may be, a folder) is set
    aside under a new name beside it and the program starts with defaults; each stored value is
    checked again where it is read. Static helpers; message thread only. */
class VemloSettingsFile
{
public:
    static constexpr const char* audioDeviceStateKey = "audioDeviceState";
    static constexpr const char* filterStateKey = "filterState";
    static constexpr const char* windowXKey = "windowX";
    static constexpr const char* windowYKey = "windowY";
    /** A stored window position of this value (or none) means "centre the window". */
    static constexpr int centredPosition = -100;
    /** Appended to the name of a file that is set aside. */
    static constexpr const char* setAsideSuffix = ".unreadable";

    /** Application name "Vemlo", suffix "settings", folder ".config/Vemlo" under the home folder;
        XML, one file per user, saved late by JUCE's timer and at the latest on destruction. */
    static juce::PropertiesFile::Options getOptions();

    /** Gives `properties` the options and opens the user settings. An unreadable file is set
        aside first; if it cannot be moved, the settings are opened so that they are never saved,
        and the file stays as it was. Returns QorlStatus::ok, or QorlStatus::fileNotReadable when a
        file was set aside, or QorlStatus::fileNotWritable when it could not be. */
    static int open(juce::ApplicationProperties& properties);

    /** True when `file` does not exist or holds a settings document this program can read. */
    static bool isReadable(const juce::File& file);

    /** Renames `file` to "<name>.unreadable" in its folder, or to the first free one of
        "<name>.unreadable-2" .. "-1000" when that exists. Returns the new file, or an empty File
        when the rename failed or every name is taken. */
    static juce::File setAside(const juce::File& file);

    /** The XML document stored under `key`, or null when it is missing, empty or refused by the
        XML gate (a hand-edited value may be nested deep enough to crash JUCE's parser). */
    static std::unique_ptr<juce::XmlElement> getXml(const juce::PropertiesFile& settings, const char* key);

    /** The whole decimal integer stored under `key`, or `fallback` when it is missing or not one. */
    static int getInt(const juce::PropertiesFile& settings, const char* key, int fallback);

    /** True with `x` and `y` set when both "windowX" and "windowY" hold integers other than -100;
        false (centre the window) when either is missing, unreadable or -100. */
    static bool getWindowPosition(const juce::PropertiesFile& settings, int& x, int& y);

    VemloSettingsFile() = delete;
};
