// The ADSR envelope driven block by block with the gate states the keyboard follow publishes:
// 1 for the block a note starts, 2 while held, 3 for the block it is released, 0 after, 4 killed.

#include "Modules/AdsrEnvelope.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr int adsrKind = ModuleKind::adsrEnvelope;
using Adsr = AdsrEnvelopeConfig;
// The stage numbers are compared with what the envelope reports on its second output, so they are
// taken from the module itself and not restated here.
constexpr int idle = AdsrEnvelope::idle;
constexpr int attack = AdsrEnvelope::attack;
constexpr int decay = AdsrEnvelope::decay;
constexpr int sustain = AdsrEnvelope::sustain;
constexpr int release = AdsrEnvelope::release;

// At 88.2 kHz a 64-sample block lasts about 0.726 ms, so these defaults give an attack of 14
// blocks and a decay and release of 69 blocks each. Tests with fixed block counts, such as a note
// of 10 or 300 blocks, rely on that to end in the stage they mean to check.
struct Settings
{
    float attackSeconds = 0.01f;
    float decaySeconds = 0.05f;
    float sustainLevel = 0.5f;
    float releaseSeconds = 0.05f;
    float snap = 0.0f;
};

/** One envelope with its gate input, recording level and stage of every block. */
class EnvelopeRun
{
public:
    explicit EnvelopeRun(const Settings& settings, double rate = 88200.0, int econ = 0) : harness(adsrKind, rate, econ)
    {
        set(settings);
    }

    // Writes all five parameters each time, so a test that changes one value mid-note passes its
    // whole Settings again. The recorded levels and stages are kept.
    void set(const Settings& s)
    {
        harness.setParameter(Adsr::attack, s.attackSeconds);
        harness.setParameter(Adsr::decay, s.decaySeconds);
        harness.setParameter(Adsr::sustain, s.sustainLevel);
        harness.setParameter(Adsr::release, s.releaseSeconds);
        harness.setParameter(Adsr::snap, s.snap);
    }

    /** `blocks` blocks at gate value `gate`. */
    void gate(float value, int blocks)
    {
        harness.setInputValue(0, value);
        for (int b = 0; b < blocks; ++b)
        {
            harness.processBlock();
            // The first sample of each output stands for the whole block, so index b in both
            // vectors is the state after b + 1 blocks.
            levels.push_back(harness.output(0)[0]);
            stages.push_back(static_cast<int>(harness.output(1)[0]));
        }
    }
    /** A note held for `blocks` blocks in all, as the keyboard follow publishes it. */
    void noteOn(int blocks)
    {
        // The gate is 1 for a single block because a second 1 would start the note again. With
        // `blocks` at 1, the second call runs no block and only leaves the input at 2, which the
        // next gate() call overwrites.
        gate(1.0f, 1);
        gate(2.0f, blocks - 1);
    }
    /** A release followed by `blocks` - 1 blocks without a note. */
    void noteOff(int blocks)
    {
        // As in noteOn(), the release mark lasts one block, and noteOff(1) runs that block alone.
        gate(3.0f, 1);
        gate(0.0f, blocks - 1);
    }
    /** Number of blocks from `from` on that report `stage`. */
    int countStage(int stage, size_t from = 0) const
    {
        // Counts matching blocks wherever they lie, not one unbroken run. A test that plays
        // several notes passes `from` to leave the earlier ones out.
        int count = 0;
        for (size_t i = from; i < stages.size(); ++i)
            count += stages[i] == stage ? 1 : 0;
        return count;
    }
    // At least one block must have run before this or lastStage() is called, since back() on an
    // empty vector is undefined.
    float lastLevel() const { return levels.back(); }
    int lastStage() const { return stages.back(); }
    double blockSeconds() const { return harness.blockSize() / harness.sampleRate(); }

    ModuleHarness harness;
    std::vector<float> levels;
    std::vector<int> stages;
};

/** The attack shape at ramp x with snap s (straight at 0, cubic at 1). */
double attackShape(double x, double s)
{
    // Both curves run from 0 at x = 0 to 1 at x = 1, so the snap bends the path but not the ends.
    // At x = 0.5 with s = 0.5 the result is 0.5 * 0.875 + 0.5 * 0.5 = 0.6875.
    return s * (1.0 - std::pow(1.0 - x, 3.0)) + (1.0 - s) * x;
}

// Equal neighbours pass, which the silent tail of a release and a decay to a sustain level of 1
// both need. `to` is exclusive and must not exceed the vector's size.
bool fallsMonotonically(const std::vector<float>& x, size_t from, size_t to)
{
    for (size_t i = from + 1; i < to; ++i)
        if (x[i] > x[i - 1])
            return false;
    return true;
}
} // namespace

TEST(AdsrEnvelope, AttackRisesToThePeakInItsTimeAtEveryRateAndMode)
{
    struct Case
    {
        std::string name;
        float attackSeconds;
        float snap;
        double rate;
        int econ;
    };
    const std::vector<Case> cases {
        { "0.1 s straight", 0.1f, 0.0f, 88200.0, 0 },
        { "0.1 s cubic", 0.1f, 1.0f, 88200.0, 0 },
        { "0.1 s half snap", 0.1f, 0.5f, 88200.0, 0 },
        { "0.1 s economy mode", 0.1f, 0.0f, 88200.0, 1 },
        { "0.1 s at 96 kHz", 0.1f, 0.0f, 96000.0, 0 },
        { "1 s straight", 1.0f, 0.0f, 88200.0, 0 },
        { "shortest", 0.001f, 0.0f, 88200.0, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.attackSeconds = c.attackSeconds;
        settings.snap = c.snap;
        EnvelopeRun run(settings, c.rate, c.econ);
        // Asked of the harness and not worked out from c.rate, so the expected counts use the
        // block size and rate it reports for the mode under test.
        const double blockSeconds = run.blockSeconds();
        // A part block still takes a whole one: 0.1 s / 0.726 ms is 137.8, so the ramp reaches its
        // end in block 138.
        const int attackBlocks = static_cast<int>(std::ceil(c.attackSeconds / blockSeconds));
        run.noteOn(attackBlocks + 20);

        // The block whose ramp reaches the peak already reports decay, with the attack's level.
        // Float steps can end the ramp one block either side of the exact count.
        const int attackStageBlocks = run.countStage(attack);
        EXPECT_NEAR(attackStageBlocks, attackBlocks - 1, 1);
        const double step = blockSeconds / c.attackSeconds;
        // Only the straight shape rises by exactly one ramp step at first. The cubic one starts
        // nearly three times as steeply, at about 0.0216 for a step of 0.00726.
        if (c.snap == 0.0f)
        {
            EXPECT_NEAR(run.levels[0], step, 1e-4 * step) << "first block rises by one ramp step";
        }
        // The attack blocks fill indices 0 to n - 1, so their count is also the index of the block
        // that reaches the peak.
        const size_t peakBlock = static_cast<size_t>(attackStageBlocks);
        for (size_t b = 1; b <= peakBlock; ++b)
            ASSERT_GT(run.levels[b], run.levels[b - 1]) << "block " << b;
        EXPECT_GE(run.levels[peakBlock], 1.0f);
        EXPECT_LE(run.levels[peakBlock], 1.0 + step + 1e-5) << "overshoot of one ramp step at most";
        EXPECT_EQ(run.stages[peakBlock], decay);
        EXPECT_LT(run.levels[peakBlock + 1], run.levels[peakBlock]) << "the decay follows at once";

        // Halfway through the attack the shape decides the level: 0.5 straight, 0.875 cubic.
        const size_t half = static_cast<size_t>(attackBlocks / 2) - 1;
        // The shortest attack takes only 2 blocks and has no usable middle.
        if (attackBlocks > 20)
        {
            EXPECT_NEAR(run.levels[half], attackShape((half + 1) * step, c.snap), 2e-4); // float ramp sums
        }
    }
}

TEST(AdsrEnvelope, DecayFallsToTheSustainLevelWhichFollowsItsParameterWhileHeld)
{
    struct Case
    {
        float decaySeconds;
        float sustainLevel;
        float snap;
    };
    const std::vector<Case> cases { { 0.05f, 0.5f, 0.0f }, { 0.5f, 0.3f, 0.0f }, { 0.5f, 0.3f, 1.0f }, { 0.05f, 0.0f, 0.0f }, { 0.05f, 1.0f, 0.5f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("decay " + std::to_string(c.decaySeconds) + " s to " + std::to_string(c.sustainLevel) + ", snap " + std::to_string(c.snap));
        Settings settings;
        settings.decaySeconds = c.decaySeconds;
        settings.sustainLevel = c.sustainLevel;
        settings.snap = c.snap;
        EnvelopeRun run(settings);
        const int decayBlocks = static_cast<int>(std::ceil(c.decaySeconds / run.blockSeconds()));
        // The first 20 blocks leave room for the default 14-block attack, and the last 20 make
        // sure the note has settled at sustain.
        run.noteOn(20 + decayBlocks + 20);

        const size_t decayStart = static_cast<size_t>(run.countStage(attack));
        EXPECT_NEAR(run.countStage(decay), decayBlocks, 1); // float ramp steps, one block either side
        const size_t decayEnd = decayStart + static_cast<size_t>(run.countStage(decay));
        // The + 1 takes in the first sustain block, so a step upward on leaving the decay would
        // fail too.
        EXPECT_TRUE(fallsMonotonically(run.levels, decayStart, decayEnd + 1));
        EXPECT_EQ(run.lastStage(), sustain);
        // Compared exactly: the sustain stage has to give the parameter's own value, not one the
        // ramp merely came close to.
        EXPECT_EQ(run.lastLevel(), c.sustainLevel);

        // Halfway, a straight decay is halfway to sustain, a cubic one 1/8 of the way above it.
        const size_t half = decayStart + static_cast<size_t>(decayBlocks / 2);
        // The remaining height at half the ramp is 0.5 when straight and 0.5 cubed = 0.125 when
        // cubic. For a sustain of 0.3 that gives 0.65 and 0.3875.
        const double expectedHalf = c.sustainLevel + (1.0 - c.sustainLevel) * (c.snap * 0.125 + (1.0 - c.snap) * 0.5);
        EXPECT_NEAR(run.levels[half], expectedHalf, 0.02) << "within a few blocks of the exact half";

        settings.sustainLevel = 0.8f;
        run.set(settings);
        run.gate(2.0f, 1);
        EXPECT_EQ(run.lastLevel(), 0.8f) << "a held note takes the new sustain at the next block";
    }
}

TEST(AdsrEnvelope, ReleaseFallsToSilenceInItsTimeAndStaysSilent)
{
    struct Case
    {
        float releaseSeconds;
        float snap;
    };
    const std::vector<Case> cases { { 0.001f, 0.0f }, { 0.05f, 0.0f }, { 0.05f, 1.0f }, { 0.5f, 0.0f }, { 0.5f, 0.5f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("release " + std::to_string(c.releaseSeconds) + " s, snap " + std::to_string(c.snap));
        Settings settings;
        settings.releaseSeconds = c.releaseSeconds;
        settings.snap = c.snap;
        EnvelopeRun run(settings);
        // 200 blocks outlast the 83 of attack and decay, so the release starts from a settled
        // sustain level.
        run.noteOn(200);
        ASSERT_EQ(run.lastLevel(), settings.sustainLevel);
        const size_t releaseStart = run.levels.size();
        const double step = run.blockSeconds() / c.releaseSeconds;
        const int releaseBlocks = static_cast<int>(std::ceil(1.0 / step));
        run.noteOff(releaseBlocks + 50);

        // The ramp falls from 1 and is held at 0 should one block be longer than the whole
        // release. For 0.05 s at full snap it is 0.9855 after one block, which gives 0.5 *
        // 0.9855^3, about 0.4786.
        const double firstRamp = std::max(0.0, 1.0 - step);
        const double expectedFirst = settings.sustainLevel * (c.snap * std::pow(firstRamp, 3.0) + (1.0 - c.snap) * firstRamp);
        EXPECT_NEAR(run.levels[releaseStart], expectedFirst, 1e-5) << "the release starts from the held level";
        EXPECT_NEAR(run.countStage(release, releaseStart), releaseBlocks - 1, 1); // the last block already reads idle
        EXPECT_TRUE(fallsMonotonically(run.levels, releaseStart, run.levels.size()));
        EXPECT_EQ(run.lastLevel(), 0.0f);
        EXPECT_EQ(run.lastStage(), idle);
    }

    // The shortest release: the first block leaves the ramp at 1 - T / 0.001 s (about 0.274),
    // the second ends the envelope.
    Settings shortest;
    shortest.releaseSeconds = 0.001f;
    EnvelopeRun run(shortest);
    run.noteOn(200);
    run.noteOff(3);
    EXPECT_NEAR(run.levels[200], 0.5 * 0.274376, 1e-5);
    EXPECT_EQ(run.stages[200], release);
    EXPECT_EQ(run.levels[201], 0.0f);
    EXPECT_EQ(run.stages[201], idle);
}

TEST(AdsrEnvelope, ANewNoteStartsFromWhereTheEnvelopeIsAndKillSilencesAtOnce)
{
    Settings settings;
    settings.attackSeconds = 0.1f;
    settings.releaseSeconds = 0.5f;
    const int attackBlocks = 138; // 0.1 s of 64-sample blocks at 88.2 kHz

    {
        SCOPED_TRACE("new note during the release");
        EnvelopeRun run(settings);
        run.noteOn(400);
        run.noteOff(100);
        const float released = run.lastLevel();
        // The start must lie clearly above 0, or an attack from 0 could not be told from one that
        // carries on. Here 100 of the 689 release blocks leave about 0.427.
        ASSERT_GT(released, 0.1f);
        run.noteOn(1);
        const double step = run.blockSeconds() / settings.attackSeconds;
        // The ramp covers only the distance left to the peak: from 0.427, one step of 0.00726
        // leads to about 0.432.
        EXPECT_NEAR(run.lastLevel(), released + (1.0 - released) * step, 1e-5) << "no drop to 0: no click";
        run.gate(2.0f, attackBlocks);
        // Index 500 is the block of the second note, after 400 held and 100 released blocks, so
        // the first attack is not counted.
        EXPECT_NEAR(run.countStage(attack, 500), attackBlocks, 1) << "the attack lasts its full time from there";
    }
    {
        SCOPED_TRACE("new note during the attack");
        EnvelopeRun run(settings);
        run.noteOn(50);
        run.noteOn(1);
        run.gate(2.0f, attackBlocks + 10);
        EXPECT_NEAR(run.countStage(attack, 50), attackBlocks, 1) << "a full attack from the ramp reached";
        EXPECT_GT(run.levels[50], run.levels[49]) << "it carries on upward";
    }
    {
        SCOPED_TRACE("released during the attack");
        EnvelopeRun run(settings);
        run.noteOn(50);
        // About 0.36, well below the sustain level of 0.5, so a release that started from sustain
        // would show.
        const float reached = run.lastLevel();
        run.noteOff(1);
        EXPECT_NEAR(run.lastLevel(), reached * (1.0 - run.blockSeconds() / settings.releaseSeconds), 1e-5);
    }

    // Gate 4 drops to 0 in the same block from any stage, and a note after it attacks from 0.
    struct KillCase
    {
        std::string name;
        int heldBlocks;
        int releasedBlocks;
    };
    // The attack lasts 138 blocks, the decay 69 and the release 689, so 20, 400 and 400 + 20
    // blocks end inside the stage each case names.
    for (const KillCase& c : { KillCase { "attack", 20, 0 }, KillCase { "sustain", 400, 0 }, KillCase { "release", 400, 20 } })
    {
        SCOPED_TRACE("kill during " + c.name);
        EnvelopeRun run(settings);
        run.noteOn(c.heldBlocks);
        if (c.releasedBlocks > 0)
            run.noteOff(c.releasedBlocks);
        ASSERT_GT(run.lastLevel(), 0.0f);
        run.gate(4.0f, 3);
        EXPECT_EQ(run.lastLevel(), 0.0f);
        EXPECT_EQ(run.lastStage(), idle);
        EXPECT_EQ(run.levels[run.levels.size() - 3], 0.0f) << "in the block of the kill";
        run.noteOn(1);
        EXPECT_NEAR(run.lastLevel(), run.blockSeconds() / settings.attackSeconds, 1e-6);
    }
}

TEST(AdsrEnvelope, GateSumsThatAreNoStateChangeNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float gate : { 0.5f, 1.5f, 2.5f, 5.0f, -1.0f, nan })
    {
        SCOPED_TRACE("gate " + std::to_string(gate));
        EnvelopeRun run(Settings {});
        run.noteOn(10);
        const float level = run.lastLevel();
        run.gate(gate, 5);
        // The ramp stands still as well: ten blocks reach about 0.73 of a 14-block attack, and
        // five more would have passed the peak had it gone on.
        EXPECT_EQ(run.lastLevel(), level);
        EXPECT_EQ(run.lastStage(), attack);
    }

    // Gate 2 after the envelope ended and gate 0 during a held note leave it where it is.
    EnvelopeRun idleRun(Settings {});
    idleRun.noteOn(300);
    idleRun.noteOff(100);
    ASSERT_EQ(idleRun.lastStage(), idle);
    // A held gate without the 1 before it starts no note.
    idleRun.gate(2.0f, 5);
    EXPECT_EQ(idleRun.lastLevel(), 0.0f);
    EXPECT_EQ(idleRun.lastStage(), idle);
    EnvelopeRun heldRun(Settings {});
    heldRun.noteOn(300);
    // Gate 0 alone does not release a note; the release begins with gate 3.
    heldRun.gate(0.0f, 5);
    EXPECT_EQ(heldRun.lastLevel(), 0.5f);
    EXPECT_EQ(heldRun.lastStage(), sustain);
}

TEST(AdsrEnvelope, TimesAtOrBelowZeroFromPresetsPlayAsTheShortestTime)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Settings shortest;
    shortest.attackSeconds = shortest.decaySeconds = shortest.releaseSeconds = 0.001f;
    EnvelopeRun reference(shortest);
    // Each stage takes about two blocks at 0.001 s, so ten blocks held and ten released pass
    // through all of them.
    reference.noteOn(10);
    reference.noteOff(10);

    // NaN compares false with everything, so a plain "less than the shortest" test would let it
    // through. 1e-9 is above zero but still far too short.
    for (float time : { 0.0f, -1.0f, 1e-9f, nan, -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE("time " + std::to_string(time));
        Settings settings;
        settings.attackSeconds = settings.decaySeconds = settings.releaseSeconds = time;
        EnvelopeRun run(settings);
        run.noteOn(10);
        run.noteOff(10);
        EXPECT_TRUE(probes::allFinite(run.levels));
        EXPECT_EQ(run.levels, reference.levels);
        EXPECT_EQ(run.stages, reference.stages);
    }
}

TEST(AdsrEnvelope, SwitchedOnItContinuesAHeldNoteAtSustainAndStaysSilentWithoutOne)
{
    {
        SCOPED_TRACE("note held");
        EnvelopeRun run(Settings {});
        // Five blocks end in the attack at about 0.36, so the 0.5 expected after switching on
        // cannot be the old level carried on.
        run.noteOn(5);
        run.harness.module().setModuleOnOff(0);
        run.harness.module().serviceSwitchRequest(); // the voice's next block applies the switch
        EXPECT_EQ(run.harness.output(0)[0], 0.0f);
        run.harness.module().setModuleOnOff(1);
        // Only gate 2 is sent, as the note began before the switch, and the envelope must take up
        // sustain without a new attack.
        run.gate(2.0f, 1);
        EXPECT_EQ(run.lastLevel(), 0.5f);
        EXPECT_EQ(run.lastStage(), sustain);
    }
    {
        SCOPED_TRACE("no note");
        EnvelopeRun run(Settings {});
        run.harness.module().setModuleOnOff(1);
        run.gate(0.0f, 5);
        EXPECT_EQ(run.lastLevel(), 0.0f);
        // The silence before must not have used up the next note: gate 1 still starts an ordinary
        // attack.
        run.noteOn(1);
        EXPECT_EQ(run.lastStage(), attack);
        EXPECT_GT(run.lastLevel(), 0.0f);
    }
}
