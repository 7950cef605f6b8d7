// The feedback module in the loop a note voice closes around it: its output comes back to its
// signal input one block later. Tested are the loop's pitch (the spacing of the echoes of a click),
// its limits, the saturator's level, and emptying the loop by switching.

#include "Configs/GeneratedConfigs/FeedbackConfig.h"
#include "Misc/ValueCurves.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Modules/VectorKernels.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr int feedbackKind = ModuleKind::feedback;
using Tuning = FeedbackConfig;
enum Input
{
    pitchInput = 0,
    signalInput = 2
};

constexpr int ringLength = 44100;

/** The module with a click at sample 0 on its signal input and, when `closed`, its own output fed
    back one block later, as the voice does. */
struct Loop
{
    Loop(bool closed, double nominalRate = 88200.0, int econ = 0) : harness(feedbackKind, nominalRate, econ)
    {
        const long long blockSize = harness.blockSize();
        harness.setInputSignal(signalInput, [this, closed, blockSize](long long n) {
            float v = n == 0 ? click : 0.0f;
            if (closed && n >= blockSize)
                v += out[static_cast<size_t>(n - blockSize)];
            return v;
        });
        // Drive 10 x 0.1 = 1: a small click passes the saturator unchanged, the loop gain is 1.
        harness.setParameter(Tuning::feedbackLevel, 0.1f);
        harness.setParameter(Tuning::feedbackTune, 1.0f);
    }

    void run(size_t samples)
    {
        while (out.size() < samples)
        {
            harness.processBlock();
            const float* block = harness.output(0);
            out.insert(out.end(), block, block + harness.blockSize());
        }
    }

    /** Centre of the echo expected near `position`: the interpolator's weights sum to 1 and have
        their first moment at the fractional read position, so the centroid is exact. */
    double echoAt(double position) const
    {
        double sum = 0.0, moment = 0.0;
        for (long i = static_cast<long>(position) - 14; i <= static_cast<long>(position) + 14; ++i)
            if (i >= 0 && i < static_cast<long>(out.size()))
            {
                sum += out[static_cast<size_t>(i)];
                moment += static_cast<double>(i) * out[static_cast<size_t>(i)];
            }
        return sum != 0.0 ? moment / sum : -1.0;
    }

    float click = 0.001f;
    std::vector<float> out;
    ModuleHarness harness;
};
} // namespace

TEST(Feedback, LoopRepeatsAtTheTunedPeriod)
{
    struct Case
    {
        const char* name;
        int tuneSemitones;
        float pitchSemitones;
        double nominalRate;
        int econ;
    };
    const Case cases[] = {
        { "110 Hz", 0, 0.0f, 88200.0, 0 },
        { "tune an octave up", 12, 0.0f, 88200.0, 0 },
        { "tune an octave down", -12, 0.0f, 88200.0, 0 },
        { "pitch input a fourth up", 0, 5.0f, 88200.0, 0 },
        { "tune and pitch input", 7, -3.5f, 88200.0, 0 },
        { "880 Hz", 24, 12.0f, 88200.0, 0 },
        { "economy mode keeps the pitch", 0, 0.0f, 88200.0, 1 },
        { "at 96 kHz", -5, 0.0f, 96000.0, 0 },
        { "above the shortest loop: one block and three samples", 24, 48.0f, 88200.0, 0 },
        { "below the longest loop: the ring less three samples", 0, -120.0f, 88200.0, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Loop loop(true, c.nominalRate, c.econ);
        loop.harness.setParameter(Tuning::feedbackTune, semitonesToRatio(static_cast<float>(c.tuneSemitones)));
        loop.harness.setInputValue(pitchInput, c.pitchSemitones);

        const double rate = loop.harness.sampleRate();
        const int n = loop.harness.blockSize();
        const float frequencyHz = 110.0f * semitonesToRatio(static_cast<float>(c.tuneSemitones)) * semitonesToRatio(c.pitchSemitones);
        const double period = std::min(std::max(rate * (1.0f / frequencyHz), n + 3.0), ringLength - 3.0);

        loop.run(static_cast<size_t>(3 * period + 64));
        // The first echo leaves the module one period less one block after the click (the voice
        // adds the block); every later one follows a whole period after the one before.
        const double first = loop.echoAt(period - n);
        const double second = loop.echoAt(2 * period - n);
        EXPECT_NEAR(first, period - n, 0.01); // float read positions: a few thousandths of a sample
        EXPECT_NEAR(second - first, period, 0.01);
        EXPECT_NEAR(loop.echoAt(3 * period - n) - second, period, 0.01);
    }
}

TEST(Feedback, SaturatorLevel)
{
    struct Case
    {
        float level;
        float inputAmplitude;
        float expectedPeak;
        float tolerance;
    };
    const Case cases[] = {
        { 0.0f, 1.0f, 0.0f, 0.0f },                           // level 0 is silence
        { 0.01f, 1.0f, std::tanh(0.1f), 1e-3f },              // a gentle drive of 0.1
        { 1.1f, 1.0f, 1.0f, 1e-6f },                          // eleven times over: held within 1
        { 1.1f, 1000.0f, 1.0f, 1e-6f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", input " << c.inputAmplitude);
        ModuleHarness feedback(feedbackKind);
        feedback.setParameter(Tuning::feedbackTune, 1.0f);
        feedback.setParameter(Tuning::feedbackLevel, c.level);
        feedback.setInputSignal(signalInput, [&c](long long n) { return c.inputAmplitude * std::sin(n * 0.01f); });
        const std::vector<float> out = feedback.render(0, 8000);
        EXPECT_TRUE(probes::allFinite(out));
        EXPECT_NEAR(probes::peak(out, 1000), c.expectedPeak, c.tolerance);
    }
}

TEST(Feedback, SwitchingOffEmptiesTheLoop)
{
    struct Case
    {
        bool switchOffFirst;
        bool echoHeard;
    };
    for (const Case& c : { Case { true, false }, Case { false, true } })
    {
        SCOPED_TRACE(c.switchOffFirst ? "off and on again" : "switched on again only");
        Loop loop(false);
        loop.click = 0.5f;
        loop.run(128); // the click is in the ring, its echo still to come
        if (c.switchOffFirst)
            loop.harness.module().setModuleOnOff(0);
        loop.harness.module().setModuleOnOff(1);
        loop.run(2000);
        EXPECT_EQ(probes::peak(loop.out) > 0.1f, c.echoHeard);
    }
}

TEST(Feedback, HostileTuningStaysFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float tune;
        float pitch;
    };
    for (const Case& c : { Case { nan, 0.0f }, Case { 0.0f, 0.0f }, Case { -2.0f, 0.0f }, Case { inf, 0.0f },
                           Case { 1.0f, inf }, Case { 1.0f, -inf }, Case { 1.0f, nan } })
    {
        SCOPED_TRACE(testing::Message() << "tune " << c.tune << ", pitch " << c.pitch);
        Loop loop(true);
        loop.click = 1.0f;
        loop.harness.setParameter(Tuning::feedbackTune, c.tune);
        loop.harness.setParameter(Tuning::feedbackLevel, 1.1f);
        loop.harness.setInputValue(pitchInput, c.pitch);
        loop.run(100000);
        EXPECT_TRUE(probes::allFinite(loop.out));
        EXPECT_LE(probes::peak(loop.out), 1.0f);
    }
}

TEST(Feedback, EveryKernelLevelReadsTheLoopAlike)
{
    // The vector read (four samples at a time, its neighbours by one load each) must give the bits
    // of the scalar one: at the shortest loop, where a read lands three samples behind the write,
    // at a middle one, and at the longest, where it lands just ahead of the block's writes; the
    // renders run past the ring's end, so reads and writes wrap.
    for (const float pitch : { 48.0f, 0.0f, -120.0f })
    {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        std::vector<float> narrowest;
        for (int level = 0; level <= static_cast<int>(widestKernelLevel()); ++level)
        {
            SCOPED_TRACE(testing::Message() << "kernel level " << level);
            limitKernelLevel(static_cast<KernelLevel>(level));
            Loop loop(true);
            loop.harness.setParameter(Tuning::feedbackLevel, 0.09f);
            loop.harness.setInputValue(pitchInput, pitch);
            const long long blockSize = loop.harness.blockSize();
            loop.harness.setInputSignal(signalInput, [&loop, blockSize](long long n) {
                const float noise = 0.3f * std::sin(0.37f * static_cast<float>(n)) * std::sin(0.0011f * static_cast<float>(n));
                return n >= blockSize ? noise + loop.out[static_cast<size_t>(n - blockSize)] : noise;
            });
            loop.run(2 * ringLength + 1000);
            if (level == 0)
                narrowest = loop.out;
            else
                EXPECT_EQ(std::memcmp(loop.out.data(), narrowest.data(), narrowest.size() * sizeof(float)), 0);
        }
        limitKernelLevel(widestKernelLevel());
    }
}
