// What each insert effect does to the sound: clip limits, quantisation and hold, the ring
// modulator's sine, the equalisers' gains against their analytic values, the phaser's all-pass and
// notches, the vowel filter's shape rows and morph.

#include "Configs/GeneratedConfigs/CrusherConfig.h"
#include "Configs/GeneratedConfigs/MouthFilterConfig.h"
#include "Configs/GeneratedConfigs/ParamEqConfig.h"
#include "Configs/GeneratedConfigs/PhaserFilterConfig.h"
#include "Configs/GeneratedConfigs/RingModConfig.h"
#include "Configs/GeneratedConfigs/ShelvingEqConfig.h"
#include "Engine/InsertEffectCases.h"
#include "Modules/DriveEffect.h"
#include "Modules/FuzzDistortion.h"
#include "Modules/OverDrive.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

using namespace insertcases;

namespace
{
constexpr double pi = 3.141592653589793;

/** Settles the mix law at mix 1 and volume 1 with silence at the input (every effect stays at rest
    under silence), then returns the response to one impulse of `height`, `length` samples long. */
std::vector<float> settledImpulseResponse(ModuleHarness& h, const Effect& effect, const std::vector<Setting>& settings,
                                          float height, int length)
{
    configure(h, effect, 1.0f, 1.0f, settings);
    h.render(0, settleBlocks * h.blockSize());
    const long long start = static_cast<long long>(settleBlocks) * h.blockSize();
    h.setInputSignal(0, [start, height](long long n) { return n == start ? height : 0.0f; });
    return h.render(0, length);
}

/** |sum h[n] e^(-j w n)|: the gain of a linear response at `hz`. */
double gainAt(const std::vector<float>& response, double rateHz, double hz, float impulseHeight)
{
    std::complex<double> sum = 0.0;
    const double w = 2.0 * pi * hz / rateHz;
    for (size_t n = 0; n < response.size(); ++n)
        sum += static_cast<double>(response[n]) * std::polar(1.0, -w * static_cast<double>(n));
    return std::abs(sum) / impulseHeight;
}

const Effect& effectOfKind(int kind)
{
    for (const Effect& e : effects())
        if (e.kind == kind)
            return e;
    return effects().front();
}
} // namespace

TEST(DriveEffects, ClipTheDrivenSignalToTheirLimits)
{
    struct Case
    {
        int kind;
        float low;
        float high;
    };
    const Case cases[] = { { FuzzDistortionIdentifier::kind, FuzzDistortion::lowestDriven,
                             FuzzDistortion::highestDriven },
                           { OverDriveIdentifier::kind, OverDrive::lowestDriven, OverDrive::highestDriven } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const Effect& effect = effectOfKind(c.kind);
        ModuleHarness h(c.kind);
        configure(h, effect, 1.0f, 1.0f, { { 1, 1.0f }, { 2, 0.5f } });
        h.render(0, settleBlocks * h.blockSize());
        // A sine burst driven ten times into the clip. Its first cycle reaches both limits before the
        // output high-pass (a pole of 10^(-208 / rate)) has moved by more than 0.0054 x 0.6 per
        // sample over the 18 samples of a 5 kHz cycle.
        const long long start = static_cast<long long>(settleBlocks) * h.blockSize();
        const auto tone = sine(5000.0, h.sampleRate(), 1.0f);
        h.setInputSignal(0, [start, tone](long long n) { return tone(n - start); });
        const std::vector<float> out = h.render(0, static_cast<int>(h.sampleRate() / 5));
        const std::vector<float> firstCycle(out.begin(), out.begin() + 18);
        EXPECT_NEAR(*std::max_element(firstCycle.begin(), firstCycle.end()), c.high, 0.02);
        EXPECT_NEAR(*std::min_element(firstCycle.begin(), firstCycle.end()), c.low, 0.04);

        // Once running, the high-pass has removed the clip's offset; what stays is a square of the
        // clip range, which droops by about 2 % over a 5 kHz half cycle.
        const size_t late = out.size() / 2;
        EXPECT_NEAR(probes::mean(out, late), 0.0f, 0.01f);
        const float top = *std::max_element(out.begin() + static_cast<long>(late), out.end());
        const float bottom = *std::min_element(out.begin() + static_cast<long>(late), out.end());
        EXPECT_NEAR(top - bottom, c.high - c.low, 0.05f * (c.high - c.low));
    }
}

TEST(Crusher, QuantisesTowardZero)
{
    struct Case
    {
        float bitCrush;
        float bitModulation;
        float input;
        float expected;
    };
    const Case cases[] = {
        { 0.5f, 0.0f, 0.3f, 76.0f / 256.0f },   // 8 bits: 76.8 steps truncate to 76
        { 0.5f, 0.0f, -0.3f, -76.0f / 256.0f }, // toward zero, not down
        { 0.5f, 0.0f, 0.0039f, 0.0f },          // strictly inside the doubled step around 0
        { 0.5f, 0.0f, -0.0039f, 0.0f },
        { 0.5f, 0.0f, 0.004f, 1.0f / 256.0f },
        { 0.75f, 0.0f, 0.3f, 4.0f / 16.0f }, // 4 bits
        { 0.6f, 1.0f, 0.9f, 0.0f },          // the product 1.2 keeps whole numbers only
        { 0.6f, 1.0f, 1.5f, 1.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bitCrush << " x " << (1 + c.bitModulation) << " on " << c.input);
        ModuleHarness h(CrusherIdentifier::kind);
        configure(h, effectOfKind(CrusherIdentifier::kind), 1.0f, 1.0f,
                  { { CrusherConfig::bitCrush, c.bitCrush }, { CrusherConfig::rateCrush, 0.0f } });
        h.setInputValue(1, c.bitModulation);
        h.setInputValue(0, c.input);
        const std::vector<float> out = h.render(0, (settleBlocks + 1) * h.blockSize());
        // The settled mix leaves a dry share and a volume shortfall of about 1e-9.
        EXPECT_NEAR(out.back(), c.expected, 1e-6);
    }
}

TEST(Crusher, HoldsEachSampleFor64SamplesAtFullRateCrush)
{
    for (const int econ : { 0, 1 })
    {
        SCOPED_TRACE(econ);
        ModuleHarness h(CrusherIdentifier::kind, 88200.0, econ);
        configure(h, effectOfKind(CrusherIdentifier::kind), 1.0f, 1.0f,
                  { { CrusherConfig::bitCrush, 0.0f }, { CrusherConfig::rateCrush, 1.0f } });
        h.setInputSignal(0, [](long long n) { return 0.25f + 1e-6f * static_cast<float>(n % 100000); });
        const std::vector<float> out = h.render(0, (settleBlocks + 100) * h.blockSize());
        // A rising input makes every hold a run of equal samples.
        std::vector<int> runs;
        int run = 1;
        for (size_t i = static_cast<size_t>(settleBlocks) * h.blockSize(); i < out.size(); ++i)
        {
            if (out[i] == out[i - 1])
                ++run;
            else
            {
                runs.push_back(run);
                run = 1;
            }
        }
        ASSERT_GE(runs.size(), 40u);
        for (size_t r = 1; r < runs.size(); ++r)
            EXPECT_EQ(runs[r], 64) << "hold " << r;
    }
}

TEST(Crusher, HoldStartsAtOnceAfterALongTimeWithoutHold)
{
    // Half an hour at rate crush 0 (a low rate keeps the test short): the hold clock must not have
    // run on, or raising the rate crush would leave every sample passing for as long again.
    ModuleHarness h(CrusherIdentifier::kind, 2000.0, 0);
    configure(h, effectOfKind(CrusherIdentifier::kind), 1.0f, 1.0f,
              { { CrusherConfig::bitCrush, 0.0f }, { CrusherConfig::rateCrush, 0.0f } });
    h.setInputSignal(0, [](long long n) { return 1e-5f * static_cast<float>(n % 50000); });
    h.render(0, 1800 * 2000);
    h.setParameter(CrusherConfig::rateCrush, 1.0f);
    const std::vector<float> out = h.render(0, 300 * h.blockSize());
    const size_t late = out.size() - 20 * 64;
    int changes = 0;
    for (size_t i = late + 1; i < out.size(); ++i)
        changes += out[i] != out[i - 1] ? 1 : 0;
    EXPECT_LE(changes, 21) << "about one new sample per 64";
}

TEST(InsertEffects, OutputVolumeAboveOneActsAsTheEffectDefines)
{
    // Crusher and ParamEq hold their volume to 1; ShelvingEq uses 1.2 as it comes.
    struct Case
    {
        int kind;
        double expectedRatio;
    };
    const Case cases[] = { { CrusherIdentifier::kind, 1.0 },
                           { ParamEqIdentifier::kind, 1.0 },
                           { ShelvingEqIdentifier::kind, 1.2 } };
    for (const Case& c : cases)
    {
        const Effect& effect = effectOfKind(c.kind);
        SCOPED_TRACE(effect.name);
        float level[2];
        for (int v = 0; v < 2; ++v)
        {
            ModuleHarness h(c.kind);
            configure(h, effect, 1.0f, v == 0 ? 1.0f : 1.2f, effect.strong);
            h.setInputSignal(0, [](long long n) { return 0.5f * noise(n); });
            const std::vector<float> out = h.render(0, (settleBlocks + 100) * h.blockSize());
            level[v] = probes::rms(out, static_cast<size_t>(settleBlocks) * 64);
        }
        // The dry share left after settling is below 1e-8 of the level.
        EXPECT_NEAR(level[1] / level[0], c.expectedRatio, 1e-5);
    }
}

TEST(RingMod, ConstantInputGivesTheModulatingSine)
{
    struct Case
    {
        float amount;
        float expectedMean;
        float expectedAmplitude;
    };
    // ring = (0.5 A y + (1 - A)) (1 + 0.2 (1 - A)) x for the sine y.
    const Case cases[] = { { 1.0f, 0.0f, 0.5f }, { 0.5f, 0.55f, 0.275f }, { 0.0f, 1.2f, 0.0f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.amount);
        ModuleHarness h(RingModIdentifier::kind);
        configure(h, effectOfKind(RingModIdentifier::kind), 1.0f, 1.0f,
                  { { RingModConfig::sineFreq, 440.0f }, { RingModConfig::amount, c.amount } });
        h.setInputValue(0, 1.0f);
        h.render(0, settleBlocks * h.blockSize());
        const std::vector<float> out = h.render(0, 88200);
        // Whole cycles of 440 Hz are not a whole number of samples: the mean is exact to 1e-3.
        EXPECT_NEAR(probes::mean(out), c.expectedMean, 1e-3);
        EXPECT_NEAR(0.5f * (*std::max_element(out.begin(), out.end()) - *std::min_element(out.begin(), out.end())),
                    c.expectedAmplitude, 1e-3);
        if (c.amount == 1.0f)
        {
            EXPECT_NEAR(probes::zeroCrossingFrequency(out, h.sampleRate()), 440.0, 0.05);
            // Continuous across block boundaries: no step larger than the sine's own slope.
            EXPECT_LE(probes::largestStep(out), c.expectedAmplitude * 2.0 * pi * 440.0 / 88200.0 * 1.01);
        }
    }
}

TEST(RingMod, PitchInputShiftsTheSineBySemitones)
{
    for (const float semitones : { 12.0f, -12.0f, 7.0f })
    {
        SCOPED_TRACE(semitones);
        ModuleHarness h(RingModIdentifier::kind);
        configure(h, effectOfKind(RingModIdentifier::kind), 1.0f, 1.0f,
                  { { RingModConfig::sineFreq, 440.0f }, { RingModConfig::amount, 1.0f } });
        h.setInputValue(0, 1.0f);
        h.setInputValue(1, semitones);
        h.render(0, settleBlocks * h.blockSize());
        const std::vector<float> out = h.render(0, 88200);
        // The semitone table holds 1.059463^s for rises (so +12 is 1.9999979).
        const double ratio = semitones > 0 ? std::pow(1.059463, semitones) : std::pow(2.0, semitones / 12.0);
        EXPECT_NEAR(probes::zeroCrossingFrequency(out, h.sampleRate()), 440.0 * ratio, 0.05);
    }
}

TEST(RingMod, ANonFiniteFrequencySilencesTheSine)
{
    for (const float hz : { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 3.0e38f })
    {
        SCOPED_TRACE(hz);
        ModuleHarness h(RingModIdentifier::kind);
        configure(h, effectOfKind(RingModIdentifier::kind), 1.0f, 1.0f,
                  { { RingModConfig::sineFreq, hz }, { RingModConfig::amount, 1.0f } });
        h.setInputValue(0, 1.0f);
        const std::vector<float> out = h.render(0, 100 * h.blockSize());
        EXPECT_TRUE(probes::allFinite(out));
        EXPECT_LE(probes::peak(out), 0.5001f); // the recursion's rounding may pass 0.5 by an ulp or two
    }
}

TEST(Equalisers, GainAtCentreAndShelfFrequencies)
{
    // The peaking band gives V = 10^(dB / 20) at its centre; a shelf gives sqrt((V^2 + 1) / 2) at
    // its corner (its inverse for a cut) and V far inside the shelf. The bilinear transform is
    // pre-warped at f, so these hold exactly at the effective rate, in economy mode too.
    const auto v = [](double db) { return std::pow(10.0, db / 20.0); };
    const auto corner = [&](double db)
    { return db >= 0 ? std::sqrt((v(db) * v(db) + 1) / 2) : 1 / std::sqrt((v(-db) * v(-db) + 1) / 2); };
    struct Case
    {
        const char* name;
        int kind;
        std::vector<Setting> settings;
        double hz;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        { "peak +20 dB",
          ParamEqIdentifier::kind,
          { { ParamEqConfig::band1Freq, 1000 },
            { ParamEqConfig::band1Q, 1 },
            { ParamEqConfig::band1Level, 20 },
            { ParamEqConfig::band2Freq, 100 },
            { ParamEqConfig::band2Q, 1 },
            { ParamEqConfig::band2Level, 0 } },
          1000,
          v(20),
          1e-3 },
        { "peak -12 dB",
          ParamEqIdentifier::kind,
          { { ParamEqConfig::band1Freq, 3000 },
            { ParamEqConfig::band1Q, 0.5f },
            { ParamEqConfig::band1Level, -12 },
            { ParamEqConfig::band2Freq, 100 },
            { ParamEqConfig::band2Q, 1 },
            { ParamEqConfig::band2Level, 0 } },
          3000,
          v(-12),
          1e-3 },
        { "band 2 +6 dB",
          ParamEqIdentifier::kind,
          { { ParamEqConfig::band1Freq, 100 },
            { ParamEqConfig::band1Q, 1 },
            { ParamEqConfig::band1Level, 0 },
            { ParamEqConfig::band2Freq, 500 },
            { ParamEqConfig::band2Q, 0.7f },
            { ParamEqConfig::band2Level, 6 } },
          500,
          v(6),
          1e-3 },
        // A Q near its minimum spreads the band over almost everything (1e-5 over the band).
        { "broad band",
          ParamEqIdentifier::kind,
          { { ParamEqConfig::band1Freq, 1000 },
            { ParamEqConfig::band1Q, 0.00001f },
            { ParamEqConfig::band1Level, 12 },
            { ParamEqConfig::band2Freq, 100 },
            { ParamEqConfig::band2Q, 1 },
            { ParamEqConfig::band2Level, 0 } },
          200,
          v(12),
          1e-3 },
        { "low shelf +12 dB corner",
          ShelvingEqIdentifier::kind,
          { { ShelvingEqConfig::lowFreq, 300 },
            { ShelvingEqConfig::lowLevel, 12 },
            { ShelvingEqConfig::highFreq, 20000 },
            { ShelvingEqConfig::highLevel, 0 } },
          300,
          corner(12),
          1e-3 },
        { "low shelf -12 dB corner",
          ShelvingEqIdentifier::kind,
          { { ShelvingEqConfig::lowFreq, 300 },
            { ShelvingEqConfig::lowLevel, -12 },
            { ShelvingEqConfig::highFreq, 20000 },
            { ShelvingEqConfig::highLevel, 0 } },
          300,
          corner(-12),
          1e-3 },
        { "high shelf +12 dB corner",
          ShelvingEqIdentifier::kind,
          { { ShelvingEqConfig::lowFreq, 20 },
            { ShelvingEqConfig::lowLevel, 0 },
            { ShelvingEqConfig::highFreq, 3000 },
            { ShelvingEqConfig::highLevel, 12 } },
          3000,
          corner(12),
          1e-3 },
        { "high shelf -20 dB corner",
          ShelvingEqIdentifier::kind,
          { { ShelvingEqConfig::lowFreq, 20 },
            { ShelvingEqConfig::lowLevel, 0 },
            { ShelvingEqConfig::highFreq, 3000 },
            { ShelvingEqConfig::highLevel, -20 } },
          3000,
          corner(-20),
          1e-3 },
        // Two decades inside the shelf the prototype is within 1e-4 of V.
        { "inside low shelf",
          ShelvingEqIdentifier::kind,
          { { ShelvingEqConfig::lowFreq, 4000 },
            { ShelvingEqConfig::lowLevel, 12 },
            { ShelvingEqConfig::highFreq, 20000 },
            { ShelvingEqConfig::highLevel, 0 } },
          40,
          v(12),
          2e-3 },
        { "inside high shelf",
          ShelvingEqIdentifier::kind,
          { { ShelvingEqConfig::lowFreq, 20 },
            { ShelvingEqConfig::lowLevel, 0 },
            { ShelvingEqConfig::highFreq, 200 },
            { ShelvingEqConfig::highLevel, -20 } },
          20000,
          v(-20),
          2e-3 },
    };
    for (const Case& c : cases)
        for (const int econ : { 0, 1 })
        {
            SCOPED_TRACE(testing::Message() << c.name << " economy " << econ);
            ModuleHarness h(c.kind, 88200.0, econ);
            const std::vector<float> response =
                settledImpulseResponse(h, effectOfKind(c.kind), c.settings, 0.01f, 65536);
            EXPECT_NEAR(gainAt(response, h.sampleRate(), c.hz, 0.01f) / c.expected, 1.0, c.tolerance);
        }
}

TEST(Equalisers, PassTheInputAtZeroDecibels)
{
    struct Case
    {
        int kind;
        std::vector<Setting> settings;
    };
    const Case cases[] = {
        { ParamEqIdentifier::kind,
          { { ParamEqConfig::band1Freq, 800 },
            { ParamEqConfig::band1Q, 0.3f },
            { ParamEqConfig::band1Level, 0 },
            { ParamEqConfig::band2Freq, 9000 },
            { ParamEqConfig::band2Q, 1 },
            { ParamEqConfig::band2Level, 0 } } },
        { ShelvingEqIdentifier::kind,
          { { ShelvingEqConfig::lowFreq, 300 },
            { ShelvingEqConfig::lowLevel, 0 },
            { ShelvingEqConfig::highFreq, 3000 },
            { ShelvingEqConfig::highLevel, 0 } } },
        // Every value 0, as in a config nobody has written yet: a Q of 0 must not divide by zero.
        { ParamEqIdentifier::kind,
          { { ParamEqConfig::band1Freq, 0 },
            { ParamEqConfig::band1Q, 0 },
            { ParamEqConfig::band1Level, 0 },
            { ParamEqConfig::band2Freq, 0 },
            { ParamEqConfig::band2Q, 0 },
            { ParamEqConfig::band2Level, 0 } } },
    };
    for (const Case& c : cases)
        for (const int econ : { 0, 1 })
        {
            const Effect& effect = effectOfKind(c.kind);
            SCOPED_TRACE(testing::Message() << effect.name << " economy " << econ);
            ModuleHarness h(c.kind, 88200.0, econ);
            configure(h, effect, 1.0f, 1.0f, c.settings);
            h.setInputSignal(0, [](long long n) { return 0.7f * noise(n); });
            const std::vector<float> out = h.render(0, (settleBlocks + 100) * h.blockSize());
            double largestError = 0.0;
            for (size_t i = static_cast<size_t>(settleBlocks) * 64; i < out.size(); ++i)
                largestError = std::max(
                    largestError, std::fabs(static_cast<double>(out[i]) - 0.7f * noise(static_cast<long long>(i))));
            // Each section cancels its own recursion up to float rounding, which poles close to z = 1
            // (low corners) amplify to a few 1e-5; -77 dB below the signal is still unchanged to the
            // ear. The mix has settled to 1e-9.
            EXPECT_LT(largestError, 1e-4);
        }
}

TEST(PhaserFilter, IsAnAllPassAtFullMixAndNotchesAtHalfMix)
{
    const Effect& effect = effectOfKind(PhaserFilterIdentifier::kind);
    const std::vector<Setting> settings = { { PhaserFilterConfig::phaserFreq, 1000.0f },
                                            { PhaserFilterConfig::res, 0.0001f } };
    // Small signals keep the saturating stage and the feedback in their linear range.
    {
        ModuleHarness h(PhaserFilterIdentifier::kind);
        const std::vector<float> response = settledImpulseResponse(h, effect, settings, 0.001f, 32768);
        for (const double hz : { 50.0, 300.0, 1000.0, 4000.0, 15000.0 })
            EXPECT_NEAR(gainAt(response, h.sampleRate(), hz, 0.001f), 1.0, 0.01) << hz << " Hz";
    }
    {
        ModuleHarness h(PhaserFilterIdentifier::kind);
        configure(h, effect, 0.5f, 1.0f, settings);
        h.render(0, settleBlocks * h.blockSize());
        const long long start = static_cast<long long>(settleBlocks) * h.blockSize();
        h.setInputSignal(0, [start](long long n) { return n == start ? 0.001f : 0.0f; });
        const std::vector<float> response = h.render(0, 8192); // the stages' poles decay within it
        double lowest = 1e9;
        double highest = 0.0;
        for (double hz = 20.0; hz < 20000.0; hz *= 1.01)
        {
            const double g = gainAt(response, h.sampleRate(), hz, 0.001f);
            lowest = std::min(lowest, g);
            highest = std::max(highest, g);
        }
        // Dry and all-pass both at 0.999: up to 1.998 where they agree, a notch where they cancel.
        EXPECT_NEAR(highest, 1.998, 0.01);
        EXPECT_LT(lowest, 0.1);
    }
}

TEST(PhaserFilter, FrequencyIsHeldBetween6And18000Hz)
{
    const Effect& effect = effectOfKind(PhaserFilterIdentifier::kind);
    struct Case
    {
        float hz;
        float semitones;
        float sameAsHz;
    };
    const Case cases[] = {
        { 1.0f, 0.0f, 6.0f }, { 30000.0f, 0.0f, 18000.0f }, { 1000.0f, 60.0f, 18000.0f }, { 100.0f, -60.0f, 6.0f }
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz + " << c.semitones << " semitones");
        ModuleHarness held(PhaserFilterIdentifier::kind);
        ModuleHarness limit(PhaserFilterIdentifier::kind);
        configure(held, effect, 1.0f, 1.0f,
                  { { PhaserFilterConfig::phaserFreq, c.hz }, { PhaserFilterConfig::res, 0.5f } });
        held.setInputValue(1, c.semitones);
        configure(limit, effect, 1.0f, 1.0f,
                  { { PhaserFilterConfig::phaserFreq, c.sameAsHz }, { PhaserFilterConfig::res, 0.5f } });
        for (ModuleHarness* h : { &held, &limit })
            h->setInputSignal(0, [](long long n) { return 0.5f * noise(n); });
        EXPECT_EQ(held.render(0, 200 * 64), limit.render(0, 200 * 64));
    }
}

TEST(PhaserFilter, ANaNSampleLeavesTheStagesFinite)
{
    ModuleHarness h(PhaserFilterIdentifier::kind);
    configure(h, effectOfKind(PhaserFilterIdentifier::kind), 1.0f, 1.0f,
              { { PhaserFilterConfig::phaserFreq, 1000.0f }, { PhaserFilterConfig::res, 1.0f } });
    h.setInputSignal(0,
                     [](long long n) { return n == 1000 ? std::numeric_limits<float>::quiet_NaN() : 0.5f * noise(n); });
    const std::vector<float> out = h.render(0, 100 * 64);
    // The NaN sample itself reaches the output through the dry path; everything after is finite.
    EXPECT_TRUE(probes::allFinite(std::vector<float>(out.begin() + 1001, out.end())));
    EXPECT_GT(probes::rms(out, 1001), 0.01f);
}

TEST(MouthFilter, ResonatesAtTheFormantsOfEachShape)
{
    // The vowel shapes the catalogue offers and their formants in Hz. Each formant ladder is tuned to
    // half its formant with a step gain that doubles the frequency back, so the response peaks at the
    // formant; neighbouring formants pull a peak by up to 6 % (2205 and 2500 Hz in shape 2).
    const float formants[6][3] = { { 716, 1074, 2500 }, { 260, 2205, 2500 }, { 401, 791, 2250 },
                                   { 399, 782, 2206 },  { 413, 1382, 2200 }, { 300, 870, 2250 } };
    const Effect& effect = effectOfKind(MouthFilterIdentifier::kind);
    for (int shape = 1; shape <= 6; ++shape)
    {
        ModuleHarness h(MouthFilterIdentifier::kind);
        const float row = static_cast<float>(shape);
        // The ringing decays by 60 dB within 16384 samples.
        const std::vector<float> response = settledImpulseResponse(h, effect,
                                                                   { { MouthFilterConfig::shape1, row },
                                                                     { MouthFilterConfig::shape2, row },
                                                                     { MouthFilterConfig::shape3, row },
                                                                     { MouthFilterConfig::shapeFader, 0.5f } },
                                                                   0.01f, 16384);
        for (const float formantHz : formants[shape - 1])
        {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " formant " << formantHz);
            std::vector<double> gains;
            for (double hz = 0.93 * formantHz; hz <= 1.07 * formantHz; hz *= 1.01)
                gains.push_back(gainAt(response, h.sampleRate(), hz, 0.01f));
            double bestGain = 0.0; // the highest local maximum inside the window
            for (size_t i = 1; i + 1 < gains.size(); ++i)
                if (gains[i] > gains[i - 1] && gains[i] >= gains[i + 1])
                    bestGain = std::max(bestGain, gains[i]);
            EXPECT_GT(probes::toDb(bestGain), 15.0) << "no resonance peak near the formant";
        }
    }
}

TEST(MouthFilter, ShapesBeyondTheTableActAsItsEndRows)
{
    const Effect& effect = effectOfKind(MouthFilterIdentifier::kind);
    struct Case
    {
        float shape;
        float endRow;
    };
    const Case cases[] = {
        { 9.0f, 8.0f }, { 1000.0f, 8.0f }, { -5.0f, 0.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f }
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shape);
        ModuleHarness beyond(MouthFilterIdentifier::kind);
        ModuleHarness end(MouthFilterIdentifier::kind);
        configure(beyond, effect, 1.0f, 1.0f,
                  { { MouthFilterConfig::shape1, c.shape },
                    { MouthFilterConfig::shape2, c.shape },
                    { MouthFilterConfig::shape3, c.shape },
                    { MouthFilterConfig::shapeFader, 0.5f } });
        configure(end, effect, 1.0f, 1.0f,
                  { { MouthFilterConfig::shape1, c.endRow },
                    { MouthFilterConfig::shape2, c.endRow },
                    { MouthFilterConfig::shape3, c.endRow },
                    { MouthFilterConfig::shapeFader, 0.5f } });
        for (ModuleHarness* h : { &beyond, &end })
            h->setInputSignal(0, [](long long n) { return 0.5f * noise(n); });
        const std::vector<float> out = beyond.render(0, 500 * 64);
        EXPECT_TRUE(probes::allFinite(out));
        EXPECT_EQ(out, end.render(0, 500 * 64));
    }
}

TEST(MouthFilter, FaderHalfWaySoundsLikeTheSecondShape)
{
    // The fader glides toward 0.5 from below, so the morph ends on Shape2 at full weight.
    const Effect& effect = effectOfKind(MouthFilterIdentifier::kind);
    ModuleHarness morph(MouthFilterIdentifier::kind);
    ModuleHarness fixed(MouthFilterIdentifier::kind);
    configure(morph, effect, 1.0f, 1.0f,
              { { MouthFilterConfig::shape1, 2 },
                { MouthFilterConfig::shape2, 5 },
                { MouthFilterConfig::shape3, 6 },
                { MouthFilterConfig::shapeFader, 0.5f } });
    configure(fixed, effect, 1.0f, 1.0f,
              { { MouthFilterConfig::shape1, 5 },
                { MouthFilterConfig::shape2, 5 },
                { MouthFilterConfig::shape3, 5 },
                { MouthFilterConfig::shapeFader, 0.5f } });
    for (ModuleHarness* h : { &morph, &fixed })
        h->setInputSignal(0, [](long long n) { return 0.5f * noise(n); });
    const size_t settled = static_cast<size_t>(settleBlocks) * 64;
    const std::vector<float> a = morph.render(0, static_cast<int>(settled) + 64 * 64);
    const std::vector<float> b = fixed.render(0, static_cast<int>(settled) + 64 * 64);
    std::vector<float> difference;
    for (size_t i = settled; i < a.size(); ++i)
        difference.push_back(a[i] - b[i]);
    // The ladders forget the first shapes' history within the settling time; what is left is
    // the fader's last rounding.
    EXPECT_LT(probes::rms(difference), 1e-3f * probes::rms(b, settled));
}
