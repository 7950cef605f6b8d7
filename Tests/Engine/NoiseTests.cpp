// The noise module: the generator's sequence, the spectrum of its low-pass and high-pass filter
// with the cutoff moved by the semitone input, the cutoff limits, and filter types that select
// neither filter.

#include "Configs/GeneratedConfigs/NoiseConfig.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Modules/LinearCongruentialGenerator.h"
#include "Modules/TuningLimits.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
constexpr int noiseKind = ModuleKind::noise;
using Filter = NoiseConfig;
constexpr int cutoffInput = 0;
constexpr float lowPass = 0.0f;
constexpr float highPass = 2.0f;

constexpr size_t windowLength = 2048;
constexpr int windows = 32;

/** Frequencies probed around `frequencyHz`: five, two DFT bins apart, so that their noise
    estimates scatter independently. */
std::vector<double> probeFrequencies(double frequencyHz, double rate)
{
    std::vector<double> frequencies;
    for (int k = -2; k <= 2; ++k)
        frequencies.push_back(frequencyHz + k * 2.0 * rate / windowLength);
    return frequencies;
}

/** Measured noise level in dB around `frequencyHz`: the power of 32 windows at five neighbouring
    frequencies, averaged. One estimate of noise scatters by several dB; 160 of them by about a
    third of a dB. */
double measuredDb(const std::vector<float>& x, double rate, double frequencyHz)
{
    double power = 0.0;
    int count = 0;
    for (const double f : probeFrequencies(frequencyHz, rate))
        for (int w = 0; w < windows; ++w, ++count)
        {
            const double a = probes::amplitudeAt(x, rate, f, w * windowLength, (w + 1) * windowLength);
            power += a * a;
        }
    return 10.0 * std::log10(power / count);
}

/** The analytic level in dB of the bilinear second-order Butterworth at the same frequencies:
    |H|^2 = 1 / (1 + W^4) for the low-pass and W^4 / (1 + W^4) for the high-pass, with W the
    warped frequency ratio tan(pi f / rate) / tan(pi fc / rate). */
double analyticDb(bool isLowPass, double cutoffHz, double rate, double frequencyHz)
{
    double power = 0.0;
    const std::vector<double> frequencies = probeFrequencies(frequencyHz, rate);
    for (const double f : frequencies)
    {
        const double w4 = std::pow(std::tan(M_PI * f / rate) / std::tan(M_PI * cutoffHz / rate), 4.0);
        power += (isLowPass ? 1.0 : w4) / (1.0 + w4);
    }
    return 10.0 * std::log10(power / static_cast<double>(frequencies.size()));
}
} // namespace

TEST(NoiseGenerator, FollowsTheLinearCongruentialRecurrenceFromTenMillion)
{
    // The same recurrence written independently: 64-bit products reduced modulo 2^32, read as
    // two's complement.
    std::uint64_t state = 10000000u;
    LinearCongruentialGenerator generator;
    for (int i = 0; i < 1000; ++i)
    {
        state = (state * 196314165u + 907633515u) % 4294967296u;
        const double asSigned = state >= 2147483648u ? static_cast<double>(state) - 4294967296.0 : static_cast<double>(state);
        const float value = generator.next();
        ASSERT_FLOAT_EQ(value, static_cast<float>(static_cast<float>(asSigned) * 4.656613e-10f)) << "value " << i;
        ASSERT_LE(std::fabs(value), 1.0f);
    }
}

TEST(Noise, SequenceRepeatsAfterCreationAndRunsOnAcrossSwitching)
{
    ModuleHarness first(noiseKind), second(noiseKind);
    for (ModuleHarness* h : { &first, &second })
        h->setParameter(Filter::filterFreq, 13290.0f);
    const std::vector<float> a = first.render(0, 64);
    EXPECT_EQ(a, second.render(0, 64)) << "every creation plays the same noise";
    EXPECT_GT(probes::rms(a), 0.1f);

    second.module().setModuleOnOff(0);
    second.module().setModuleOnOff(1);
    ModuleHarness fresh(noiseKind);
    fresh.setParameter(Filter::filterFreq, 13290.0f);
    EXPECT_NE(second.render(0, 64), fresh.render(0, 64)) << "switching does not restart the sequence";
}

TEST(Noise, FilterSpectrumFollowsCutoffAndType)
{
    struct Case
    {
        const char* name;
        float type;
        float cutoffHz;
        float semitones;
        double nominalRate;
        int econ;
        double effectiveCutoffHz;
    };
    const Case cases[] = {
        { "low-pass 1 kHz", lowPass, 1000.0f, 0.0f, 88200.0, 0, 1000.0 },
        { "high-pass 1 kHz", highPass, 1000.0f, 0.0f, 88200.0, 0, 1000.0 },
        { "low-pass 2 kHz in economy mode", lowPass, 2000.0f, 0.0f, 88200.0, 1, 2000.0 },
        { "high-pass 2 kHz at 96 kHz", highPass, 2000.0f, 0.0f, 96000.0, 0, 2000.0 },
        { "a cutoff above 18 kHz is held there", lowPass, 1000.0f, 120.0f, 88200.0, 0, 18000.0 },
        { "and below the Nyquist frequency of a low rate", lowPass, 13290.0f, 0.0f, 22050.0, 1,
          TuningLimits::highestShareOfRate * 11025.0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModuleHarness noise(noiseKind, c.nominalRate, c.econ);
        noise.setParameter(Filter::filterType, c.type);
        noise.setParameter(Filter::filterFreq, c.cutoffHz);
        noise.setInputValue(cutoffInput, c.semitones);
        const std::vector<float> out = noise.render(0, static_cast<int>(windows * windowLength));
        ASSERT_TRUE(probes::allFinite(out));

        // Levels relative to the passband, at the cutoff (-3 dB) and two octaves into the stopband
        // (about -24 dB), where there is room below the Nyquist frequency.
        const double rate = noise.sampleRate();
        const bool isLowPass = c.type == lowPass;
        const double fc = c.effectiveCutoffHz;
        const double passbandHz = isLowPass ? fc / 8.0 : std::min(fc * 8.0, 0.4 * rate);
        std::vector<double> probesHz = { fc };
        if ((isLowPass ? fc * 4.0 : fc / 4.0) < 0.45 * rate)
            probesHz.push_back(isLowPass ? fc * 4.0 : fc / 4.0);
        const double measuredPassband = measuredDb(out, rate, passbandHz);
        const double analyticPassband = analyticDb(isLowPass, fc, rate, passbandHz);
        for (const double f : probesHz)
        {
            SCOPED_TRACE(testing::Message() << f << " Hz");
            // About four standard deviations of the averaged noise estimates.
            EXPECT_NEAR(measuredDb(out, rate, f) - measuredPassband, analyticDb(isLowPass, fc, rate, f) - analyticPassband, 1.5);
        }
    }
}

TEST(Noise, SemitoneInputMovesTheCutoffLikeTheKnob)
{
    struct Case
    {
        float type;
        float knobHz;
        float semitones;
        float equivalentHz;
    };
    // The semitone table's octave is 1.9999979, so an octave up lands a hair below double.
    const Case cases[] = {
        { lowPass, 500.0f, 12.0f, 500.0f * 1.9999979f },
        { highPass, 4000.0f, -24.0f, 1000.0f },
        { lowPass, 1000.0f, 7.0f, 1000.0f * 1.4983071f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.knobHz << " Hz " << c.semitones << " semitones");
        ModuleHarness moved(noiseKind), knob(noiseKind);
        moved.setParameter(Filter::filterType, c.type);
        moved.setParameter(Filter::filterFreq, c.knobHz);
        moved.setInputValue(cutoffInput, c.semitones);
        knob.setParameter(Filter::filterType, c.type);
        knob.setParameter(Filter::filterFreq, c.equivalentHz);
        const std::vector<float> a = moved.render(0, 6400);
        const std::vector<float> b = knob.render(0, 6400);
        float largestDifference = 0.0f;
        for (size_t i = 0; i < a.size(); ++i)
            largestDifference = std::max(largestDifference, std::fabs(a[i] - b[i]));
        EXPECT_LT(largestDifference, 1e-4f * probes::peak(b)); // the same noise through the same filter
        EXPECT_GT(probes::rms(b), 0.01f);
    }
}

TEST(Noise, FilterTypesThatSelectNeitherFilter)
{
    struct Case
    {
        const char* name;
        float firstType;
        float laterType;
        bool silentLater;
    };
    const Case cases[] = {
        { "type 1 from the start has no filter to run: silence", 1.0f, 1.0f, true },
        { "type 1 after a low-pass keeps the low-pass", lowPass, 1.0f, false },
        { "a NaN type after a high-pass keeps the high-pass", highPass, std::numeric_limits<float>::quiet_NaN(), false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModuleHarness noise(noiseKind);
        noise.setParameter(Filter::filterFreq, 1000.0f);
        noise.setParameter(Filter::filterType, c.firstType);
        noise.render(0, 640);
        noise.setParameter(Filter::filterType, c.laterType);
        const std::vector<float> later = noise.render(0, 6400);
        EXPECT_TRUE(probes::allFinite(later));
        if (c.silentLater)
            EXPECT_EQ(probes::peak(later), 0.0f);
        else
            EXPECT_GT(probes::rms(later), 0.01f);
    }
}

TEST(Noise, HostileCutoffsStayStable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float cutoffHz;
        float semitones;
    };
    for (const Case& c : { Case { nan, 0.0f }, Case { inf, 0.0f }, Case { -100.0f, 0.0f }, Case { 1000.0f, nan },
                           Case { 1000.0f, -inf }, Case { 1000.0f, 1.0e9f } })
        for (const float type : { lowPass, highPass })
        {
            SCOPED_TRACE(testing::Message() << c.cutoffHz << " Hz, " << c.semitones << " semitones, type " << type);
            ModuleHarness noise(noiseKind, 22050.0, 1); // the lowest rate: the Nyquist limit matters most
            noise.setParameter(Filter::filterType, type);
            noise.setParameter(Filter::filterFreq, c.cutoffHz);
            noise.setInputValue(cutoffInput, c.semitones);
            const std::vector<float> out = noise.render(0, 32 * 2000);
            EXPECT_TRUE(probes::allFinite(out));
            EXPECT_LT(probes::peak(out), 4.0f); // a stable filter of noise in -1..1 stays small
        }
}
