// The step sequencer, driven block by block: stepping through loop ranges in each direction, step
// periods free and synced to tempo, the rate input, restarts and releases by the keyboard follow's
// gate states (1 note started, 3 note released), smoothing, and hostile settings.

#include "Configs/GeneratedConfigs/SequencerConfig.h"
#include "Engine/HandWiredInput.h"
#include "Misc/ValueCurves.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
constexpr int sequencerKind = ModuleKind::sequencer;
using Steps = SequencerConfig;
enum Input
{
    gateInput = 0,
    ratePitchInput = 1,
    smoothInput = 2
};
enum Output
{
    valueOutput = 0,
    stepOutput = 1
};
enum Direction
{
    forward = 1,
    once = 2,
    pingPong = 4
};

/** Step k's level, normalised: distinct for every step. */
float levelOf(int step)
{
    return (step + 1) / 17.0f;
}

/** A sequencer at the fastest free rate (30 steps per second, 46 blocks a step at 88.2 kHz),
    without smoothing, its rate input unplugged. */
struct Sequence
{
    explicit Sequence(double sampleRate = 88200.0, int econ = 0)
        : harness(sequencerKind, sampleRate, econ), rateInput(harness, ratePitchInput)
    {
        for (int step = 0; step < 16; ++step)
            harness.setParameter(Steps::stepLevel1 + step, 2.0f * levelOf(step) - 1.0f, levelOf(step));
        harness.setParameter(Steps::outputSmooth, 1.0f);
        harness.setParameter(Steps::rate, 30.0f, 1.0f);
        loop(0, 15, forward);
    }

    void loop(float start, float end, float direction)
    {
        harness.setParameter(Steps::loopStart, start);
        harness.setParameter(Steps::loopEnd, end);
        harness.setParameter(Steps::loopDirection, direction);
    }

    /** Runs `blocks` blocks and returns the step output of each. */
    std::vector<int> steps(int blocks)
    {
        std::vector<int> result;
        for (const float s : harness.renderValues(stepOutput, blocks))
            result.push_back(static_cast<int>(s));
        return result;
    }

    double blockSeconds() { return harness.blockSize() / harness.sampleRate(); }

    ModuleHarness harness;
    HandWiredInput rateInput; // no cable until a test adds one
};

/** Lengths, in blocks, of the runs of equal values after the first change (whole runs only). */
std::vector<int> runLengths(const std::vector<int>& steps)
{
    std::vector<int> lengths;
    size_t start = 0;
    for (size_t i = 1; i < steps.size(); ++i)
        if (steps[i] != steps[i - 1])
        {
            if (start > 0)
                lengths.push_back(static_cast<int>(i - start));
            start = i;
        }
    return lengths;
}
} // namespace

TEST(Sequencer, StepsThroughItsLoopInEachDirection)
{
    struct Case
    {
        const char* name;
        float start, end, direction;
        std::vector<int> expected; // the step held in each period, from creation
    };
    const Case cases[] = {
        { "forward loop 0..3", 0, 3, forward, { 0, 1, 2, 3, 0, 1, 2, 3, 0 } },
        { "forward loop 2..5 enters from step 0", 2, 5, forward, { 0, 1, 2, 3, 4, 5, 2, 3, 4, 5, 2 } },
        { "ping-pong 1..4 turns at both ends", 1, 4, pingPong, { 0, 1, 2, 3, 4, 4, 3, 2, 1, 1, 2, 3, 4, 4, 3 } },
        { "ping-pong over one step", 2, 2, pingPong, { 0, 1, 2, 2, 2, 2, 2 } },
        { "direction 2 runs once and stays at the end", 0, 3, once, { 0, 1, 2, 3, 3, 3, 3, 3 } },
        { "start above end jumps to the start and stays", 10, 3, forward, { 0, 1, 2, 3, 10, 10, 10 } },
        { "ping-pong with start above end stays at the end", 10, 3, pingPong, { 0, 1, 2, 3, 3, 3, 3 } },
        { "an end beyond the steps wraps after step 15", 4, 20, forward,
          { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 4, 5 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sequence sequence;
        sequence.loop(c.start, c.end, c.direction);
        const int blocksPerStep = 46; // ceil((1/30 s) / (64/88200 s))
        const std::vector<int> steps = sequence.steps(blocksPerStep * static_cast<int>(c.expected.size()));
        std::vector<int> held;
        for (size_t period = 0; period < c.expected.size(); ++period)
            held.push_back(steps[period * blocksPerStep + blocksPerStep / 2]);
        EXPECT_EQ(held, c.expected);

        // The value output follows the held step's level one block late (no smoothing here).
        const std::vector<float> values = sequence.harness.renderValues(valueOutput, 3);
        EXPECT_NEAR(values[2], 2.0f * levelOf(static_cast<int>(sequence.harness.output(stepOutput)[0])) - 1.0f, 1e-6f);
    }
}

TEST(Sequencer, StepPeriodsFreeAndSyncedToTempo)
{
    struct Case
    {
        const char* name;
        float sync;
        float normalisedRate;
        double bpm;
        int econ;
        double expectedSeconds;
    };
    const double freeAtHalf = 1.0 / (29.99 * mapValue(1.0f, CurveType::steepLogarithmic, 0.5f) + 0.01);
    const Case cases[] = {
        { "free, knob at the top: 30 steps a second", 0.0f, 1.0f, 120.0, 0, 1.0 / 30.0 },
        { "free, knob halfway", 0.0f, 0.5f, 120.0, 0, freeAtHalf },
        { "free, economy mode", 0.0f, 0.5f, 120.0, 1, freeAtHalf },
        { "synced at 120 bpm, halfway: one beat", 1.0f, 0.5f, 120.0, 0, 0.5 },
        { "synced at 120 bpm, top: 1/64 beat", 1.0f, 1.0f, 120.0, 0, 0.5 / 64.0 },
        { "synced at 90 bpm, x = 0.75: eight beats", 1.0f, 0.25f, 90.0, 0, 60.0 / 90.0 * 8.0 },
        { "synced, economy mode", 1.0f, 0.5f, 120.0, 1, 0.5 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sequence sequence(88200.0, c.econ);
        sequence.harness.setParameter(Steps::hostSync, c.sync);
        sequence.harness.setParameter(Steps::rate, 7.0f, c.normalisedRate); // only the normalised value counts
        sequence.harness.module().setCurrentBpm(c.bpm);
        const double T = sequence.blockSeconds();
        const int blocks = static_cast<int>(3.2 * c.expectedSeconds / T) + 10;
        const std::vector<int> lengths = runLengths(sequence.steps(blocks));
        ASSERT_GE(lengths.size(), 1u);
        // A step lasts the first whole number of blocks that reaches the period; the time in a
        // step is a float sum of block times, which over thousands of blocks drifts by up to a
        // few parts in 10^4.
        for (const int length : lengths)
            EXPECT_NEAR(length * T, c.expectedSeconds, T + 5e-4 * c.expectedSeconds);
    }
}

TEST(Sequencer, RateInputAboveTwentyFourSemitonesShortensTheStep)
{
    struct Case
    {
        float semitones;
        bool sourceOn;
        double periodFactor;
    };
    const Case cases[] = {
        { 24.0f, true, 1.0 },      // 24 keeps the period
        { 36.0f, true, 0.5 },      // an octave above halves it
        { 12.0f, true, 2.0 },      // an octave below doubles it
        { 0.0f, true, 4.0 },       // a plugged input at 0 runs two octaves slower
        { 36.0f, false, 1.0 },     // a switched-off source counts as no input
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.semitones << " semitones, source " << (c.sourceOn ? "on" : "off"));
        Sequence sequence;
        sequence.harness.setParameter(Steps::rate, 7.0f, 0.5f);
        const float sourceValue = c.semitones;
        sequence.rateInput.addCable(&sourceValue, false, 1.0f) = c.sourceOn ? 1 : 0;

        const double T = sequence.blockSeconds();
        const double expected = 1.0 / (29.99 * 0.15 + 0.01) * c.periodFactor;
        const std::vector<int> lengths = runLengths(sequence.steps(static_cast<int>(3.2 * expected / T)));
        ASSERT_GE(lengths.size(), 1u);
        for (const int length : lengths)
            EXPECT_NEAR(length * T, expected, T + expected * 1e-5); // the +12 ratio is 1.9999979
    }
}

TEST(Sequencer, NoteStartsRestartAndReleasesFreeze)
{
    for (const float restart : { 1.0f, 0.0f })
    {
        SCOPED_TRACE(testing::Message() << "NewNoteRestart " << restart);
        Sequence sequence;
        sequence.harness.setParameter(Steps::newNoteRestart, restart);
        const long long restartBlock = 46 * 3 + 20; // inside step 3
        const long long releaseBlock = restartBlock + 60; // after step 0 of the restart has passed
        sequence.harness.setInputSignal(gateInput, [=](long long n) {
            const long long block = n / 64;
            return block == restartBlock ? 1.0f : block == releaseBlock ? 3.0f : block > restartBlock ? 2.0f : 0.0f;
        });
        std::vector<float> values, steps;
        for (long long b = 0; b <= releaseBlock + 60; ++b)
        {
            sequence.harness.processBlock();
            values.push_back(sequence.harness.output(valueOutput)[0]);
            steps.push_back(sequence.harness.output(stepOutput)[0]);
        }
        const auto at = [](const std::vector<float>& v, long long b) { return v[static_cast<size_t>(b)]; };

        if (restart == 1.0f)
        {
            EXPECT_FLOAT_EQ(at(values, restartBlock), 2.0f * levelOf(0) - 1.0f) << "the first step sounds at once";
            EXPECT_EQ(at(steps, restartBlock), 3.0f) << "the step output keeps its value for that block";
            EXPECT_FLOAT_EQ(at(values, restartBlock + 1), 2.0f * levelOf(3) - 1.0f) << "smoothing was not restarted";
            EXPECT_EQ(at(steps, restartBlock + 1), 0.0f);
            // The restart block counts as time spent in step 0: it lasts 46 blocks in all.
            EXPECT_EQ(at(steps, restartBlock + 45), 1.0f);
            EXPECT_EQ(at(steps, restartBlock + 44), 0.0f);
        }
        else
            EXPECT_EQ(at(steps, restartBlock + 1), 3.0f) << "without the switch a note start changes nothing";

        EXPECT_EQ(at(values, releaseBlock), at(values, releaseBlock - 1)) << "a release freezes the value";
        EXPECT_EQ(at(steps, releaseBlock), at(steps, releaseBlock - 1)) << "and the step";
    }
}

TEST(Sequencer, SmoothingGlidesTowardTheStepLevelByItsCoefficient)
{
    struct Case
    {
        float coefficient;
        float modulation;
    };
    for (const Case& c : { Case { 0.1f, 0.0f }, Case { 0.05f, 1.0f }, Case { 0.2f, -0.5f } })
    {
        SCOPED_TRACE(testing::Message() << "coefficient " << c.coefficient << ", input " << c.modulation);
        Sequence sequence;
        sequence.harness.setParameter(Steps::outputSmooth, c.coefficient);
        sequence.harness.setInputValue(smoothInput, c.modulation);
        sequence.loop(0, 0, forward); // one level held: a plain exponential approach from 0
        const std::vector<float> values = sequence.harness.renderValues(valueOutput, 12);
        const double k = c.coefficient * (1.0 + c.modulation);
        for (int b = 1; b < 12; ++b)
        {
            // Published one block late: block b shows the level after b updates.
            const double smoothed = levelOf(0) * (1.0 - std::pow(1.0 - k, b));
            EXPECT_NEAR(values[b], 2.0 * smoothed - 1.0, 1e-5) << "block " << b;
        }
    }
}

TEST(Sequencer, StepStaysWithinItsSixteenStepsWhateverChanges)
{
    // Every few blocks a deterministic generator changes the loop range (also outside 0..15, and
    // not whole), the direction and the tempo, and starts notes; at a short synced period a
    // backward run meets restarts and range changes inside one block.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float starts[] = { 0, 3, 15, 7.5f, -4, 20, nan };
    const float ends[] = { 0, 2, 15, 9.5f, -1, 30, nan };
    const float directions[] = { forward, pingPong, once, 0, 4.5f };
    const double tempos[] = { 120, 2000, 9000, 30 };
    std::uint32_t random = 12345u;
    const auto pick = [&random](int count) {
        random = random * 1664525u + 1013904223u;
        return static_cast<int>((random >> 16) % static_cast<std::uint32_t>(count));
    };

    Sequence sequence;
    sequence.harness.setParameter(Steps::hostSync, 1.0f);
    sequence.harness.setParameter(Steps::rate, 1.0f, 1.0f);
    sequence.harness.setParameter(Steps::newNoteRestart, 1.0f);
    float gate = 0.0f;
    sequence.harness.setInputSignal(gateInput, [&gate](long long) { return gate; });
    for (int b = 0; b < 20000; ++b)
    {
        if (b % 7 == 0)
            sequence.loop(starts[pick(7)], ends[pick(7)], directions[pick(5)]);
        if (b % 13 == 0)
            sequence.harness.module().setCurrentBpm(tempos[pick(4)]);
        gate = pick(5) == 0 ? 1.0f : pick(9) == 0 ? 3.0f : 2.0f;
        sequence.harness.processBlock();
        const float step = sequence.harness.output(stepOutput)[0];
        ASSERT_TRUE(step >= 0.0f && step <= 15.0f && step == std::floor(step)) << "block " << b << ": " << step;
        ASSERT_TRUE(std::isfinite(sequence.harness.output(valueOutput)[0])) << "block " << b;
    }
}
