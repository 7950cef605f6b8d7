#pragma once

#include "Configs/GeneratedConfigs/WavetableOscillatorConfig.h"
#include "Synthesizer/Wavetable.h"

#include <juce_core/juce_core.h>

/** Loads the instrument's wavetables from the support folder's "Wavetables" folder, keeps them in
    a list sorted by the number each file name begins with, and hands the list to the wavetable
    oscillator configs, whose table-index parameters select entries by position. Also keeps the
    marks the editor's wavetable pickers set.

    One manager exists; the synthesizer owns it and deletes it after its voices. It is filled once
    on the message thread before audio starts and never changes afterwards, so the audio thread
    (through the configs) and the message thread read the wavetables without locks. The marks
    belong to the message thread.

    Files on disk are untrusted: a file is taken only when the number its name begins with (if
    any; a name without leading digits gets number 0) fits an int, it is a regular file of exactly
    Wavetable::fileSizeInBytes bytes, it reads whole, and every value is a finite number no larger
    in magnitude than maximumSampleMagnitude. Any other file is skipped with a message
    (getLoadProblems) and changes nothing. */
class WavetableManager
{
public:
    /** loadWavetables was called before; nothing changed. */
    static constexpr int alreadyLoaded = -10240;
    /** Some files were skipped (see getLoadProblems); the others were loaded. */
    static constexpr int filesSkipped = -10241;
    /** getWavetableNumber: the name does not begin with a decimal number that fits an int. */
    static constexpr int notANumberName = -10243;
    /** addWavetablesToConfig: null config. */
    static constexpr int nullConfig = -10203;

    /** Four times full scale: more than any band-limited waveform overshoots (the factory tables
        peak at 0.5), far less than what would overflow the oscillator's blend and the filters. */
    static constexpr float maximumSampleMagnitude = 4.0f;

    WavetableManager();
    ~WavetableManager();

    /** Reads the wavetable folder of FolderManager (see loadWavetablesFrom). [message] */
    int loadWavetables();
    /** Reads every "*.wdf" file directly in `folder` (not recursively) that passes the checks above,
        in order of the file number (equal numbers by file name), at most
        Wavetable::maximumNumberOfWavetables of them. The folder is listed by QorlFolderListing:
        entries whose names are not valid UTF-8, hidden ones, links leading out of the folder and
        entries that are not regular files are left out (and logged where the name is invalid). A folder that does not exist loads nothing and
        returns 0. Returns 0, filesSkipped or alreadyLoaded (only the first call reads). Allocates
        and reads files. [message] */
    int loadWavetablesFrom(const juce::File& folder);

    /** Appends every wavetable pointer, in list order, to the config. Returns 0, nullConfig, or the
        config's status when its list is full. [message] */
    int addWavetablesToConfig(WavetableOscillatorConfig* config);

    /** The wavetable at `index` of the sorted list; null when index is negative or not below the
        count. Owned by the manager. [any] */
    Wavetable* getWavetable(int index) const noexcept;
    int getNumberOfWavetables() const noexcept { return wavetables.size(); }

    /** Marks of the picker of oscillator 0..3 for wave 0 (first picker) or 1 (second); bit i marks
        wavetable i. Owned by the manager; null for any other oscillator or wave. [message] */
    juce::BigInteger* getStickies(int oscillator, int wave) noexcept;

    /** Splits a file name without extension: `number` is the value of the leading decimal digits
        (0 when there are none), `displayName` what follows the character after them (that
        character is dropped whatever it is). Returns 0, or notANumberName when there are no
        leading digits or their value does not fit an int (then `number` is 0). */
    static int getWavetableNumber(const juce::String& fileName, juce::String& displayName, int& number);

    /** Reads one wavetable file into `wavetable` after the checks above. Returns true when the file
        was taken; otherwise `wavetable` is unchanged and `problem` says why. */
    static bool readWavetableFile(const juce::File& file, Wavetable& wavetable, juce::String& problem);

    /** One line per file skipped by the load: the file name and why. [message] */
    const juce::StringArray& getLoadProblems() const noexcept { return loadProblems; }

    WavetableManager(const WavetableManager&) = delete;
    WavetableManager& operator=(const WavetableManager&) = delete;

private:
    static constexpr int numberOfPickers = 8;

    juce::OwnedArray<Wavetable> wavetables;
    juce::BigInteger marks[numberOfPickers];
    juce::StringArray loadProblems;
    bool loaded = false;
};
