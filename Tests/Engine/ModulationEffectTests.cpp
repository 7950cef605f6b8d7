// The swept effects: the phaser's notches (where they sit and that the oscillator moves them) and
// the chorus's modulated delay lines.

#include "Configs/GeneratedConfigs/ChorusConfig.h"
#include "Configs/GeneratedConfigs/PhaserConfig.h"
#include "Engine/MasterEffectCases.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace mastereffects;

namespace
{

/** Smallest and largest of `measure` over consecutive windows of `window` samples from `from` on. */
template <class Measure>
std::pair<double, double> rangeOverWindows(const std::vector<float>& x, size_t from, size_t window, Measure measure)
{
    double smallest = 1e300, largest = -1e300;
    for (size_t w = from; w + window <= x.size(); w += window)
    {
        const std::vector<float> part(x.begin() + static_cast<long>(w), x.begin() + static_cast<long>(w + window));
        const double m = measure(part);
        smallest = std::min(smallest, m);
        largest = std::max(largest, m);
    }
    return { smallest, largest };
}

/** A phaser mixing dry and all-pass path equally (mix 0.5), all six stages heard, no feedback. */
std::unique_ptr<ModuleHarness> balancedPhaser(float shape, float sweepStartHz)
{
    auto h = makeEffect(phaserKind, 48000.0);
    h->setParameter(PhaserConfig::inputMix, 0.5f);
    h->setParameter(PhaserConfig::outputVol, 1.0f);
    h->setParameter(PhaserConfig::lfoShape, shape);
    h->setParameter(PhaserConfig::amount, 0.5f);
    h->setParameter(PhaserConfig::sweepStart, sweepStartHz);
    h->setParameter(PhaserConfig::resonance, 0.0001f);
    h->setParameter(PhaserConfig::rate, 1.0f);
    h->setParameter(PhaserConfig::numStages, 6.0f);
    return h;
}

/** Frequencies of the notches of a held (unswept) phaser: local minima of the response to a quiet
    tone stepped in 1/24 octave from 30 Hz to 6 kHz. The mix glides to 0.5 first (750 blocks leave
    0.2 % of the way); each step lets the stages settle for 2000 samples before it is measured. */
std::vector<double> notchFrequencies(float sweepStartHz)
{
    auto h = balancedPhaser(2.0f, sweepStartHz);
    h->render(0, 24000);
    std::vector<double> frequencies, levels;
    for (double f = 30.0; f < 6000.0; f *= std::pow(2.0, 1.0 / 24.0))
    {
        h->setInputSignal(0, sine(f, 48000.0, 0.1f));
        const std::vector<float> out = h->render(0, 6000);
        frequencies.push_back(f);
        levels.push_back(probes::amplitudeAt(out, 48000.0, f, 2000));
    }
    const double loudest = *std::max_element(levels.begin(), levels.end());
    std::vector<double> notches;
    for (size_t i = 1; i + 1 < levels.size(); ++i)
        if (levels[i] < levels[i - 1] && levels[i] <= levels[i + 1] && levels[i] < 0.2 * loudest)
            notches.push_back(frequencies[i]);
    return notches;
}
} // namespace

TEST(Phaser, NotchesFollowTheSweepStart)
{
    // Six all-pass stages against the dry path give three notches below 6 kHz; the stages' corner
    // follows the sweep frequency, so doubling it doubles every notch. 8 % allows the 3 % grid on
    // each side and the slight warping of the stage coefficients.
    const std::vector<double> low = notchFrequencies(400.0f);
    const std::vector<double> high = notchFrequencies(800.0f);
    ASSERT_EQ(low.size(), 3u);
    ASSERT_EQ(high.size(), 3u);
    for (size_t i = 0; i < low.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(high[i] / low[i], 2.0, 0.16);
    }
}

TEST(Phaser, TheOscillatorSweepsTheNotchesPastATone)
{
    // A 200 Hz tone through a sweep of +-18 semitones (sine), +-36 (square) or 0..36 (ramp) around
    // 400 Hz: notches pass it, so its level in 20 ms windows swings by several times. Shapes the
    // oscillator does not know hold the sweep, and the level stays put.
    struct Case
    {
        const char* name;
        float shape;
        bool sweeps;
    };
    const Case cases[] {
        { "sine", 1.0f, true }, { "square", 3.0f, true }, { "ramp", 5.0f, true },
        { "2 holds", 2.0f, false }, { "4 holds", 4.0f, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto h = balancedPhaser(c.shape, 400.0f);
        h->setInputSignal(0, sine(200.0, 48000.0, 0.1f));
        h->setInputSignal(1, sine(200.0, 48000.0, 0.1f));
        std::vector<float> left, right;
        h->renderStereo(0, 1, 5 * 48000, left, right);
        EXPECT_TRUE(probes::allFinite(left) && probes::allFinite(right));

        const auto [quietest, loudest] =
            rangeOverWindows(left, 48000, 960, [](const std::vector<float>& w) { return probes::rms(w); });
        if (c.sweeps)
        {
            EXPECT_GT(loudest / quietest, 3.0);
        }
        else
        {
            EXPECT_LT(loudest / quietest, 1.01);
        }
    }
}

namespace
{

/** A wet-only chorus around a 10 ms base delay. */
std::unique_ptr<ModuleHarness> wetChorus(float shape, float depth, float spread, float rateHz)
{
    auto h = makeEffect(chorusKind, 48000.0);
    h->setParameter(ChorusConfig::inputMix, 1.0f);
    h->setParameter(ChorusConfig::outputVol, 1.0f);
    h->setParameter(ChorusConfig::modShape, shape);
    h->setParameter(ChorusConfig::depth, depth);
    h->setParameter(ChorusConfig::spread, spread);
    h->setParameter(ChorusConfig::rate, rateHz);
    h->setParameter(ChorusConfig::delayTime, 0.01f);
    return h;
}
} // namespace

TEST(Chorus, EachLineDelaysByTheBaseTimesItsOscillatorRatio)
{
    // A square oscillator at 0.01 Hz holds its first value at 1 for the whole test: the left lines
    // then sit 64 x Depth semitones above the 480-sample base delay, the right lines as far below.
    // Depth 0.1875 is one octave. Line delays glide 0.00005 of the way per sample, settled after
    // 400000 samples; one sample of tolerance covers the fractional delays of the spread case.
    struct Case
    {
        const char* name;
        float shape;
        float depth;
        float spread;
        double leftDelay;
        double rightDelay;
    };
    const Case cases[] {
        { "no depth: every line at the base", 0.0f, 0.0f, 0.0f, 480.0, 480.0 },
        { "square: an octave either way", 0.5f, 0.1875f, 0.0f, 960.0, 240.0 },
        { "spread deepens by 5.9 %", 0.5f, 0.1875f, 1.0f, 480.0 * std::pow(2.0, 1.059), 480.0 / std::pow(2.0, 1.059) },
        { "an unknown shape leaves the base", 2.0f, 0.1875f, 0.0f, 480.0, 480.0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto h = wetChorus(c.shape, c.depth, c.spread, 0.01f);
        const long long start = 400000;
        h->setInputSignal(0, impulseAt(start));
        h->setInputSignal(1, impulseAt(start));
        std::vector<float> left, right;
        h->renderStereo(0, 1, static_cast<int>(start) + 2000, left, right);
        left.erase(left.begin(), left.begin() + start);
        right.erase(right.begin(), right.begin() + start);

        EXPECT_NEAR(static_cast<double>(loudestSample(left)), c.leftDelay, 1.0);
        EXPECT_NEAR(static_cast<double>(loudestSample(right)), c.rightDelay, 1.0);
        // The three lines of a side share one delay here, so their mean is the impulse itself,
        // spread over neighbours when the delay is fractional; the interpolation keeps its sum.
        const size_t at = static_cast<size_t>(loudestSample(left));
        double sum = 0.0;
        for (size_t i = at - 3; i <= at + 3; ++i)
            sum += left[i];
        EXPECT_NEAR(sum, 1.0, 0.01);
    }
}

TEST(Chorus, TheSineSweepsTheDelayOverTime)
{
    // A changing delay shifts the pitch of what passes (Doppler): at Depth 0.5 and 0.5 Hz a 1 kHz
    // tone wanders over about 30 Hz (the glide of the line delays smooths the sweep); without depth
    // it stays at 1 kHz. Windows of 100 ms resolve a steady tone to well under 1 Hz.
    for (float depth : { 0.0f, 0.5f })
    {
        SCOPED_TRACE(depth);
        auto h = wetChorus(0.0f, depth, 0.0f, 0.5f);
        h->setInputSignal(0, sine(1000.0, 48000.0, 0.5f));
        h->setInputSignal(1, sine(1000.0, 48000.0, 0.5f));
        std::vector<float> left, right;
        h->renderStereo(0, 1, 6 * 48000, left, right);
        EXPECT_TRUE(probes::allFinite(left) && probes::allFinite(right));

        const auto [lowest, highest] = rangeOverWindows(
            left, 3 * 48000, 4800, [](const std::vector<float>& w) { return probes::zeroCrossingFrequency(w, 48000.0); });
        if (depth == 0.0f)
        {
            EXPECT_NEAR(lowest, 1000.0, 0.5);
            EXPECT_NEAR(highest, 1000.0, 0.5);
        }
        else
        {
            EXPECT_GT(highest - lowest, 10.0);
        }
    }
}
