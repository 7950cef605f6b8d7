#pragma once

// Wavetables made in memory for tests, and their file form.

#include "Synthesizer/Wavetable.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <functional>
#include <memory>

namespace wavetableTestTables
{
/** Level k holds sum over h of amplitude(k, h) sin(2 pi h phase), h from 1 to just below half the
    level's size (all a level can hold). */
inline std::unique_ptr<Wavetable> make(const std::function<double(int level, int harmonic)>& amplitude,
                                       const juce::String& name = "Test", int number = 0)
{
    auto table = std::make_unique<Wavetable>(name, number);
    for (int k = 0; k < Wavetable::numberOfLevels; ++k)
    {
        const int size = Wavetable::levelSize(k);
        float* values = table->getLevel(k);
        for (int i = 0; i < size; ++i)
        {
            double sum = 0.0;
            for (int h = 1; h < size / 2; ++h)
                sum += amplitude(k, h) * std::sin(2.0 * juce::MathConstants<double>::pi * h * i / size);
            values[i] = static_cast<float>(sum);
        }
    }
    return table;
}

/** True for the harmonics of the factory band limit: a quarter of the level's size, which keeps
    every level below half the rate wherever the oscillator plays it. */
inline bool withinBandLimit(int level, int harmonic)
{
    return harmonic <= Wavetable::levelSize(level) / 4;
}

/** One harmonic at the same amplitude in every level whose band limit holds it. */
inline std::unique_ptr<Wavetable> harmonic(int which, double amplitude = 0.5)
{
    return make([which, amplitude](int k, int h) { return h == which && withinBandLimit(k, h) ? amplitude : 0.0; });
}

/** The band-limited saw: harmonic h at 0.5 / h. */
inline std::unique_ptr<Wavetable> saw()
{
    return make([](int k, int h) { return withinBandLimit(k, h) ? 0.5 / h : 0.0; });
}

/** The bytes of a wavetable file holding `table`. */
inline juce::MemoryBlock fileBytes(const Wavetable& table)
{
    juce::MemoryOutputStream stream;
    for (int k = 0; k < Wavetable::numberOfLevels; ++k)
        for (int i = 0; i < Wavetable::levelSize(k); ++i)
            stream.writeFloat(table.getLevel(k)[i]);
    return stream.getMemoryBlock();
}
} // namespace wavetableTestTables
