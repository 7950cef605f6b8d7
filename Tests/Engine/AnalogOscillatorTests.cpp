// The analog oscillator as a listener hears it: pitch and its relations, level and wave shapes,
// aliasing at high pitch, hard sync, restarts, and hostile settings that must neither hang nor
// produce NaN. The residual tables are checked by what the oscillator needs of them.

#include "Misc/ValueCurves.h"
#include "Modules/AnalogOscillator.h"
#include "Modules/BandLimitedSteps.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int analogOscillatorKind = ModuleKind::analogOscillator;
using Analog = AnalogOscillatorConfig;
constexpr double fullRate = 88200.0;

enum Pin
{
    pitchPin = 0,
    frequencyModulationPin = 1,
    widthModulationPin = 2,
    syncPin = 3
};
constexpr float sine = 1.0f, saw = 2.0f, pulse = 3.0f, triangle = 5.0f;

struct Wave
{
    const char* name;
    float type;
};
const Wave allWaves[] = { { "sine", sine }, { "saw", saw }, { "pulse", pulse }, { "triangle", triangle } };

/** An oscillator at note 60 with unit tuning, no sub, no sync. */
std::unique_ptr<ModuleHarness> makeOscillator(float waveType, int econ = 0, float width = 0.5f)
{
    auto rig = std::make_unique<ModuleHarness>(analogOscillatorKind, fullRate, econ);
    rig->setParameter(Analog::waveType, waveType);
    rig->setParameter(Analog::coarseTune, 1.0f);
    rig->setParameter(Analog::fineTune, 1.0f);
    rig->setParameter(Analog::subOn, 0.0f);
    rig->setParameter(Analog::pulseWidth, width);
    rig->setParameter(Analog::syncOn, 0.0f);
    return rig;
}

/** Share of the samples after `from` where the signal rises. */
double risingShare(const std::vector<float>& x, size_t from)
{
    size_t rising = 0;
    for (size_t i = from + 1; i < x.size(); ++i)
        rising += x[i] > x[i - 1] ? 1 : 0;
    return static_cast<double>(rising) / static_cast<double>(x.size() - from - 1);
}

/** Share of the samples after `from` above zero. */
double positiveShare(const std::vector<float>& x, size_t from)
{
    size_t positive = 0;
    for (size_t i = from; i < x.size(); ++i)
        positive += x[i] > 0.0f ? 1 : 0;
    return static_cast<double>(positive) / static_cast<double>(x.size() - from);
}

/** A sync train that restarts its listener exactly on every `period`-th sample. */
std::function<float(long long)> restartEvery(long long period)
{
    return [period](long long n) { return n % period == 0 ? AnalogOscillator::syncMarker : 0.0f; };
}
} // namespace

TEST(AnalogOscillator, ResidualTablesStepAtTapFourAndDecayToZero)
{
    const BandLimitedStepTables& tables = bandLimitedStepTables();
    const auto& step = tables.step_dd_table;
    const auto& slope = tables.slope_dd_table;
    constexpr int event = BandLimitedStepTables::eventTap * BandLimitedStepTables::phases;
    constexpr int stepLast = BandLimitedStepTables::stepEntries - 1;
    constexpr int slopeLast = BandLimitedStepTables::slopeEntries - 1;

    // The ideal step of -1 less the band-limited step's rise over 1/64 of a sample.
    EXPECT_NEAR(step[event][0] - step[event - 1][0], -0.99f, 0.01f);
    // Residuals that do not start and end at zero would leave a step of their own behind.
    EXPECT_FLOAT_EQ(step[0][0], 0.0f);
    EXPECT_NEAR(step[stepLast][0], 0.0f, 1e-6f);
    EXPECT_NEAR(slope[0], 0.0f, 1e-6f);
    EXPECT_NEAR(slope[slopeLast], 0.0f, 1e-5f);
    // The slope residual is the integral of the step residual: positive at the kink, then a dip.
    EXPECT_GT(slope[event], 0.1f);
    EXPECT_LT(slope[event + BandLimitedStepTables::phases], -0.1f);
    // Each difference leads to the next entry's residual, except that the entry before the ideal
    // step leads along the band-limited step: interpolation must never cross the ideal jump.
    for (int e = 0; e < stepLast; ++e)
        ASSERT_NEAR(step[e][0] + step[e][1], step[e + 1][0] + (e + 1 == event ? 1.0f : 0.0f), 1e-6f) << "entry " << e;
}

TEST(AnalogOscillator, EveryWavePlaysItsBaseFrequencyAtBothRates)
{
    for (const int econ : { 0, 1 })
        for (const Wave& wave : allWaves)
        {
            SCOPED_TRACE(std::string(wave.name) + (econ == 1 ? " economy" : " full rate"));
            auto rig = makeOscillator(wave.type, econ);
            const std::vector<float> out = rig->render(0, static_cast<int>(2 * rig->sampleRate()));
            // The drift moves each block's frequency by at most 0.01 Hz around the base; two
            // seconds of zero crossings resolve a few thousandths of a hertz.
            EXPECT_NEAR(probes::zeroCrossingFrequency(out, rig->sampleRate(), 2048), AnalogOscillator::baseFrequencyHz, 0.02);
        }
}

TEST(AnalogOscillator, PitchFollowsInputsTuningAndSubMode)
{
    struct Case
    {
        const char* name;
        std::function<void(ModuleHarness&)> setUp;
        double expectedHz;
    };
    const double base = AnalogOscillator::baseFrequencyHz;
    const Case cases[] = {
        { "pitch +12 semitones", [](ModuleHarness& h) { h.setInputValue(pitchPin, 12.0f); }, base * semitonesToRatio(12.0f) },
        { "pitch -12 semitones", [](ModuleHarness& h) { h.setInputValue(pitchPin, -12.0f); }, base * 0.5 },
        { "pitch +7 semitones", [](ModuleHarness& h) { h.setInputValue(pitchPin, 7.0f); }, base * semitonesToRatio(7.0f) },
        { "coarse tune ratio 2", [](ModuleHarness& h) { h.setParameter(Analog::coarseTune, 2.0f); }, base * 2.0 },
        { "fine tune ratio 1.059", [](ModuleHarness& h) { h.setParameter(Analog::fineTune, 1.059f); }, base * 1.059 },
        { "frequency input +1 doubles", [](ModuleHarness& h) { h.setInputValue(frequencyModulationPin, 1.0f); }, base * 2.0 },
        { "frequency input -0.5 halves", [](ModuleHarness& h) { h.setInputValue(frequencyModulationPin, -0.5f); }, base * 0.5 },
        { "global tune 1.5", [](ModuleHarness& h) { h.module().setGlobalTune(1.5f); }, base * 1.5 },
        { "sub mode", [](ModuleHarness& h) { h.setParameter(Analog::subOn, 1.0f); }, AnalogOscillator::subBaseFrequencyHz },
        { "sub mode an octave up", [](ModuleHarness& h) { h.setParameter(Analog::subOn, 1.0f); h.setInputValue(pitchPin, 12.0f); },
          AnalogOscillator::subBaseFrequencyHz * semitonesToRatio(12.0f) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto rig = makeOscillator(sine);
        c.setUp(*rig);
        const std::vector<float> out = rig->render(0, static_cast<int>(4 * fullRate));
        // Drift of up to 0.01 Hz per block, averaged over four seconds.
        EXPECT_NEAR(probes::zeroCrossingFrequency(out, fullRate, 2048), c.expectedHz, 0.02);
    }
}

TEST(AnalogOscillator, WavesHaveTheirLevelAndShape)
{
    struct Case
    {
        const char* name;
        float type;
        float width;
        double expectedRms;
        double expectedRisingShare; // negative: not checked
        double risingTolerance;
        double expectedPositiveShare;
    };
    // Levels of the ideal waves swinging -0.5..+0.5; the pulse loses its mean in the DC blocker.
    const double rampRms = 0.5 / std::sqrt(3.0);
    const auto pulseRms = [](double w) { return std::sqrt(w * (1.0 - w)); };
    // Each cycle is 337 samples; a band-limited edge blurs a few of them. The saw's jump rings
    // for about 20 samples, half of them rising.
    const Case cases[] = {
        { "sine", sine, 0.5f, 0.5 / std::sqrt(2.0), 0.5, 0.015, 0.5 },
        { "saw falls", saw, 0.5f, rampRms, 0.0, 0.08, 0.5 },
        { "pulse 50 %", pulse, 0.5f, pulseRms(0.5), -1.0, 0.0, 0.5 },
        { "pulse 10 %", pulse, 0.1f, pulseRms(0.1), -1.0, 0.0, 0.1 },
        { "pulse 75 %", pulse, 0.75f, pulseRms(0.75), -1.0, 0.0, 0.75 },
        { "triangle symmetric", triangle, 0.5f, rampRms, 0.5, 0.015, 0.5 },
        { "triangle rising 20 %", triangle, 0.2f, rampRms, 0.2, 0.015, 0.5 },
        { "triangle rising 80 %", triangle, 0.8f, rampRms, 0.8, 0.015, 0.5 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto rig = makeOscillator(c.type, 0, c.width);
        // The width glides 5 % per block: 400 blocks bring it to its target.
        const size_t settled = 400 * 64;
        const std::vector<float> out = rig->render(0, static_cast<int>(settled + fullRate));
        // The output smoother (a one-pole near 11 kHz) trims the upper harmonics: up to 2 % of
        // the level of a narrow pulse, less for the others.
        EXPECT_NEAR(probes::rms(out, settled), c.expectedRms, 0.025 * c.expectedRms);
        EXPECT_LT(std::fabs(probes::mean(out, settled)), 0.005f);
        // The largest level (the pulse's levels 1 - w and -w once its mean is removed), plus the
        // ringing of a band-limited jump of 1, about 9 %.
        const double highest = c.type == pulse ? std::max(1.0 - c.width, static_cast<double>(c.width)) : 0.5;
        EXPECT_LT(probes::peak(out, settled), highest + 0.1);
        if (c.expectedRisingShare >= 0.0)
        {
            EXPECT_NEAR(risingShare(out, settled), c.expectedRisingShare, c.risingTolerance);
        }
        EXPECT_NEAR(positiveShare(out, settled), c.expectedPositiveShare, 0.01);
    }
}

TEST(AnalogOscillator, WidthIsHeldWithinItsRangeAndScaledByInputTwo)
{
    struct Case
    {
        const char* name;
        float width;
        float modulation;
        float equivalentWidth;
    };
    const Case cases[] = {
        { "0.9999 is held at 0.998", 0.9999f, 0.0f, 0.998f },
        { "0.0001 is held at 0.01", 0.0001f, 0.0f, 0.01f },
        { "input 2 of +1 doubles", 0.25f, 1.0f, 0.5f },
        { "input 2 of -2 reaches the narrowest", 0.6f, -2.0f, 0.01f },
        { "input 2 of +3 reaches the widest", 0.5f, 3.0f, 0.998f },
    };
    for (const float type : { pulse, triangle })
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(type == pulse ? "pulse, " : "triangle, ") + c.name);
            auto modulated = makeOscillator(type, 0, c.width);
            modulated->setInputValue(widthModulationPin, c.modulation);
            auto reference = makeOscillator(type, 0, c.equivalentWidth);
            EXPECT_EQ(modulated->render(0, 16384), reference->render(0, 16384));
        }
}

TEST(AnalogOscillator, HighPitchedWavesKeepAliasesFarBelowTheFundamental)
{
    const float semitones = 48.0f; // about 4186 Hz: harmonics beyond the 10th fold back
    const double fundamentalHz = AnalogOscillator::baseFrequencyHz * semitonesToRatio(semitones);
    for (const int econ : { 0, 1 })
        for (const Wave& wave : allWaves)
        {
            if (wave.type == sine)
                continue;
            SCOPED_TRACE(std::string(wave.name) + (econ == 1 ? " economy" : " full rate"));
            auto rig = makeOscillator(wave.type, econ);
            rig->setInputValue(pitchPin, semitones);
            const double rate = rig->sampleRate();
            const size_t from = 4096;
            const std::vector<float> out = rig->render(0, static_cast<int>(from) + 65536);
            const double fundamental = probes::amplitudeAt(out, rate, fundamentalHz, from);

            // Every harmonic above the Nyquist frequency lands, folded, somewhere below it; look at
            // those that land in the audible band away from the true harmonics.
            double worstAlias = 0.0;
            for (int k = 1; k * fundamentalHz < 12.0 * rate; ++k)
            {
                const double harmonicHz = k * fundamentalHz;
                if (harmonicHz < rate / 2.0)
                    continue;
                const double foldedHz = std::fabs(harmonicHz - rate * std::round(harmonicHz / rate));
                const double nearestHarmonic = std::round(foldedHz / fundamentalHz) * fundamentalHz;
                if (foldedHz > 18000.0 || foldedHz < 20.0 || std::fabs(foldedHz - nearestHarmonic) < 40.0)
                    continue;
                worstAlias = std::max(worstAlias, probes::amplitudeAt(out, rate, foldedHz, from));
            }
            // A naive saw puts these aliases 25 to 30 dB below the fundamental; the residuals'
            // stop band (about -79 dB from half the rate, falling beyond) keeps them past -90 dB.
            EXPECT_LT(probes::toDb(worstAlias / fundamental), -90.0);
        }
}

TEST(AnalogOscillator, HardSyncRestartsTheCycleAtEveryPublishedMoment)
{
    struct Case
    {
        const char* name;
        float type;
        float syncOn;
        bool restarts;
    };
    const Case cases[] = {
        { "saw", saw, 1.0f, true },         { "pulse", pulse, 1.0f, true },       { "triangle", triangle, 1.0f, true },
        { "saw, sync 0.999", saw, 0.999f, false }, { "pulse, sync off", pulse, 0.0f, false }, { "sine ignores sync", sine, 1.0f, false },
    };
    const long long period = 400; // 220.5 Hz, below the oscillator's 392 Hz
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto rig = makeOscillator(c.type, 0, 0.3f);
        rig->setInputValue(pitchPin, 7.0f);
        rig->setParameter(Analog::syncOn, c.syncOn);
        rig->setInputSignal(syncPin, restartEvery(period));
        const std::vector<float> out = rig->render(0, 40 * 1024);
        float largestDifference = 0.0f;
        for (size_t i = 20 * 1024; i + period < out.size(); ++i)
            largestDifference = std::max(largestDifference, std::fabs(out[i] - out[i + period]));
        // Restarted every period, the wave repeats with it. The drift (0.01 Hz per block) moves
        // the oscillator's own wrap by up to 0.005 samples, a few thousandths at its steep edge.
        if (c.restarts)
        {
            EXPECT_LT(largestDifference, 5e-3f);
        }
        else
        {
            EXPECT_GT(largestDifference, 0.1f);
        }
    }
}

TEST(AnalogOscillator, SyncOutputPassesTheMastersRestartsOnAndPublishesItsOwnCycles)
{
    auto master = makeOscillator(saw);
    const std::vector<float> masterSync = master->render(1, static_cast<int>(fullRate));
    for (const Wave& wave : allWaves)
    {
        SCOPED_TRACE(wave.name);
        auto free = makeOscillator(wave.type);
        const std::vector<float> ownSync = free->render(1, static_cast<int>(fullRate));
        int cycles = 0;
        for (const float s : ownSync)
            if (s != 0.0f)
            {
                ++cycles;
                EXPECT_GE(s, AnalogOscillator::syncMarker);
                EXPECT_LE(s, 1.0f) << "a restart lies within the sample that publishes it";
            }
        // One second at 261.62 Hz.
        EXPECT_GE(cycles, 261);
        EXPECT_LE(cycles, 262);

        if (wave.type == sine)
            continue;
        auto slave = makeOscillator(wave.type);
        slave->setInputValue(pitchPin, 7.0f);
        slave->setParameter(Analog::syncOn, 1.0f);
        slave->setInputSignal(syncPin, [&](long long n) {
            return n < static_cast<long long>(masterSync.size()) ? masterSync[static_cast<size_t>(n)] : 0.0f;
        });
        const std::vector<float> slaveSync = slave->render(1, static_cast<int>(fullRate));
        int restarts = 0, published = 0;
        for (size_t i = 0; i < masterSync.size(); ++i)
        {
            published += slaveSync[i] != 0.0f ? 1 : 0;
            if (masterSync[i] != 0.0f)
            {
                ++restarts;
                ASSERT_EQ(slaveSync[i], masterSync[i]) << "sample " << i;
            }
        }
        // At 1.5 times the master's pitch the slave wraps once on its own between two restarts:
        // it publishes those moments and nothing else (no restart left over from an earlier block).
        EXPECT_LE(published, 2 * restarts + 1);
    }
}

TEST(AnalogOscillator, SwitchingOffAndOnRestartsLikeANewOscillator)
{
    for (const Wave& wave : allWaves)
    {
        SCOPED_TRACE(wave.name);
        auto fresh = makeOscillator(wave.type, 0, 0.3f);
        auto used = makeOscillator(wave.type, 0, 0.3f);
        used->render(0, 5000);
        used->module().setModuleOnOff(0);
        used->module().setModuleOnOff(1);
        // Phases, corrections, widths, the DC blocker and the drift generator all start again.
        EXPECT_EQ(used->render(0, 8192), fresh->render(0, 8192));
    }
}

TEST(AnalogOscillator, HostileSettingsGiveFiniteBoundedSoundOrSilence)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        float type;
        std::function<void(ModuleHarness&)> setUp;
        bool silent;
    };
    const Case cases[] = {
        { "wave type 4 between the choices", 4.0f, [](ModuleHarness&) {}, true },
        { "wave type 7", 7.0f, [](ModuleHarness&) {}, true },
        { "NaN coarse tune", saw, [=](ModuleHarness& h) { h.setParameter(Analog::coarseTune, nan); }, true },
        { "infinite frequency input", pulse, [=](ModuleHarness& h) { h.setInputValue(frequencyModulationPin, infinity); }, true },
        { "infinite frequency input, sine", sine, [=](ModuleHarness& h) { h.setInputValue(frequencyModulationPin, infinity); }, true },
        { "negative frequency", saw, [](ModuleHarness& h) { h.setInputValue(frequencyModulationPin, -3.0f); }, false },
        { "negative frequency, triangle", triangle, [](ModuleHarness& h) { h.setInputValue(frequencyModulationPin, -3.0f); }, false },
        { "pitch far above the Nyquist frequency", saw, [](ModuleHarness& h) { h.setInputValue(pitchPin, 1000.0f); }, false },
        { "pitch far above, pulse", pulse, [](ModuleHarness& h) { h.setInputValue(pitchPin, 1000.0f); }, false },
        { "pitch far above, triangle", triangle, [](ModuleHarness& h) { h.setInputValue(pitchPin, 1000.0f); }, false },
        { "pitch far above, sine", sine, [](ModuleHarness& h) { h.setInputValue(pitchPin, 1000.0f); }, false },
        { "huge sync values", saw,
          [](ModuleHarness& h) {
              h.setParameter(Analog::syncOn, 1.0f);
              h.setInputValue(syncPin, 1e30f);
          },
          false },
        { "infinite and NaN sync values", triangle,
          [=](ModuleHarness& h) {
              h.setParameter(Analog::syncOn, 1.0f);
              h.setInputSignal(syncPin, [=](long long n) { return n % 3 == 0 ? infinity : (n % 3 == 1 ? nan : 0.5f); });
          },
          false },
        { "sync into a high pitch", pulse,
          [](ModuleHarness& h) {
              h.setParameter(Analog::syncOn, 1.0f);
              h.setInputValue(pitchPin, 120.0f);
              h.setInputSignal(syncPin, restartEvery(3));
          },
          false },
        { "NaN width", pulse, [=](ModuleHarness& h) { h.setParameter(Analog::pulseWidth, nan); }, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto rig = makeOscillator(saw);
        rig->render(0, 1024); // leave a sounding block behind
        rig->setParameter(Analog::waveType, c.type);
        c.setUp(*rig);
        const std::vector<float> out = rig->render(0, 16384);
        // The sync output passes sync input values on, however large; they must stay numbers.
        ASSERT_TRUE(probes::allFinite(rig->render(1, 4096)));
        ASSERT_TRUE(probes::allFinite(out));
        if (c.silent)
        {
            EXPECT_EQ(probes::peak(out), 0.0f);
        }
        else
        {
            // Even at the Nyquist frequency the wave stays within its ringing of full scale.
            EXPECT_LT(probes::peak(out), 1.0f);
        }
    }
}
