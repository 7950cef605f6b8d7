#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** One loaded wavetable: one cycle of one waveform at 11 mip levels, level k holding 2048 / 2^k
    values (2048, 1024, ..., 2), each level band-limited to fewer harmonics than the one before.

    Owned by the wavetable manager; the wavetable oscillator configs and the editor's views hold
    plain pointers to it. Made and filled on the message thread before any block reads it, and
    never changed afterwards, so the audio and message threads read it without locks. */
class Wavetable
{
public:
    static constexpr int numberOfLevels = 11;
    static constexpr int largestLevelSize = 2048;
    /** All levels together: 2048 + 1024 + ... + 2. */
    static constexpr int totalValues = 2 * largestLevelSize - 2;
    /** A wavetable file holds exactly the values of all levels as little-endian 32-bit floats. */
    static constexpr int fileSizeInBytes = totalValues * 4;
    /** The oscillator's table-index parameter reaches whole numbers 0..8192, so a list longer than
        this can never be played past its end. */
    static constexpr int maximumNumberOfWavetables = 8193;

    /** Values in each level, from level 0 to level 10: 2048 / 2^k. */
    static constexpr int table_sizes[numberOfLevels] = { 2048, 1024, 512, 256, 128, 64, 32, 16, 8, 4, 2 };

    /** Values in level `level` (a power of two); 0 outside 0..10. */
    static constexpr int levelSize(int level) noexcept
    {
        return level >= 0 && level < numberOfLevels ? table_sizes[level] : 0;
    }
    /** Position of level `level`'s first value among all values (and in the file, times 4). */
    static constexpr int levelOffset(int level) noexcept { return 2 * largestLevelSize - 2 * levelSize(level); }

    /** A wavetable with every value of every level at zero. Allocates. [message] */
    Wavetable(const juce::String& displayName, int sortNumber);

    /** The `levelSize(level)` values of one level; null outside 0..10. [any] */
    const float* getLevel(int level) const noexcept { return levelSize(level) > 0 ? levels.get() + levelOffset(level) : nullptr; }
    float* getLevel(int level) noexcept { return levelSize(level) > 0 ? levels.get() + levelOffset(level) : nullptr; }

    /** Display name taken from the file name. */
    juce::String name;
    /** Sort number taken from the file name. */
    int number = 0;

    Wavetable(const Wavetable&) = delete;
    Wavetable& operator=(const Wavetable&) = delete;

private:
    // The 11 levels lie one after the other, in file order, in one allocation.
    std::unique_ptr<float[]> levels;
};
