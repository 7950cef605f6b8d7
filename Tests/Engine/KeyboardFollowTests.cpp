// The keyboard follow as the voices drive it: note calls through the NoteFollower interface, one
// block per processBlock, the five values read from its outputs.

#include "Configs/GeneratedConfigs/KeyboardFollowConfig.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Modules/KeyboardFollow.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr int keyboardFollowKind = ModuleKind::keyboardFollow;
constexpr int curve1Points = 2;
constexpr int curve2Points = 12;
constexpr int pitchWheelAmount = 22;
enum Output
{
    pitch1 = 0,
    pitch2 = 1,
    gate = 2,
    velocity = 3,
    wheel = 4
};

// Reaches the target to within 1e-5 of the distance per block.
constexpr float fastestGlide = 0.99999f;

using Points = std::array<float, 10>;
const Points diagonal { 0, 0, 32, 32, 64, 64, 96, 96, 127, 127 };
const Points flatAt63Point5 { 0, 63.5f, 32, 63.5f, 64, 63.5f, 96, 63.5f, 127, 63.5f };

/** The pitch of table index k: 48 per unit, 0 at 60. */
double pitchOf(int index)
{
    return (index - 60) / 48.0;
}

NoteFollower& follower(ModuleHarness& harness)
{
    // The way the voices reach it.
    return dynamic_cast<NoteFollower&>(harness.module());
}

void setCurve(ModuleHarness& harness, int firstParameter, const Points& points)
{
    for (int i = 0; i < 10; ++i)
        harness.setParameter(firstParameter + i, points[static_cast<size_t>(i)]);
}

void setGlides(ModuleHarness& harness, float coefficient)
{
    harness.setParameter(KeyboardFollowConfig::glide1Time, coefficient);
    harness.setParameter(KeyboardFollowConfig::glide2Time, coefficient);
}
} // namespace

TEST(KeyboardFollow, GatePublishesStartAndReleaseForOneBlockAndHoldsAKill)
{
    using Call = std::function<void(NoteFollower&)>;
    const Call none = [](NoteFollower&) {};
    const Call start = [](NoteFollower& f) { f.setNoteOn(60, 0.7f, 1); };
    const Call legato = [](NoteFollower& f) { f.setNoteOn(64, 0.7f, 2); };
    const Call release = [](NoteFollower& f) { f.setNoteOff(); };
    const Call kill = [](NoteFollower& f) { f.killVoice(); };
    const Call startThenRelease = [](NoteFollower& f) {
        f.setNoteOn(60, 0.7f, 1);
        f.setNoteOff();
    };
    struct Step
    {
        Call call;
        float expectedGate;
    };
    struct Case
    {
        std::string name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases {
        { "start, then held", { { start, 1 }, { none, 2 }, { none, 2 } } },
        { "legato change publishes held without a start", { { start, 1 }, { none, 2 }, { legato, 2 }, { none, 2 } } },
        { "retrigger while held starts again", { { start, 1 }, { none, 2 }, { start, 1 }, { none, 2 } } },
        { "release for one block, then no note", { { start, 1 }, { none, 2 }, { release, 3 }, { none, 0 }, { none, 0 } } },
        { "kill holds until the next note", { { start, 1 }, { kill, 4 }, { none, 4 }, { none, 4 }, { start, 1 }, { none, 2 } } },
        { "calls between two blocks: the last one wins", { { startThenRelease, 3 }, { none, 0 } } },
        { "no note at all", { { none, 0 }, { none, 0 } } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModuleHarness harness(keyboardFollowKind);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            SCOPED_TRACE("block " + std::to_string(i));
            c.steps[i].call(follower(harness));
            harness.processBlock();
            EXPECT_EQ(harness.output(gate)[0], c.steps[i].expectedGate);
        }
    }

    ModuleHarness harness(keyboardFollowKind);
    follower(harness).setNoteOn(60, 0.7f, 1);
    harness.processBlock();
    EXPECT_EQ(harness.output(velocity)[0], 0.7f) << "velocity is published as handed over";
}

TEST(KeyboardFollow, PitchFollowsTheKeyThroughBothCurves)
{
    struct Case
    {
        std::string name;
        Points curve1;
        Points curve2;
        int note;
        double expected1;
        double expected2;
    };
    const Points unset {}; // every point at key 0: no segment draws, the default table stays
    const std::vector<Case> cases {
        { "diagonal, an octave above 60", diagonal, flatAt63Point5, 72, 0.25, pitchOf(63) },
        { "diagonal at 60", diagonal, flatAt63Point5, 60, 0.0, pitchOf(63) },
        { "lowest key", diagonal, flatAt63Point5, 0, -1.25, pitchOf(63) },
        { "highest key", diagonal, flatAt63Point5, 127, pitchOf(127), pitchOf(63) },
        { "a note below 0 plays key 0", diagonal, diagonal, -5, -1.25, -1.25 },
        { "a note above 127 plays key 127", diagonal, diagonal, 300, pitchOf(127), pitchOf(127) },
        { "unset points keep the default table", unset, unset, 72, 0.25, 0.25 },
        // Points 2 and 3 share key 40: that segment draws nothing, its neighbours still do, and
        // the later segment owns the shared key.
        { "same-key neighbours, below", { 0, 0, 40, 40, 40, 90, 90, 90, 127, 127 }, diagonal, 20, pitchOf(20), pitchOf(20) },
        { "same-key neighbours, shared key", { 0, 0, 40, 40, 40, 90, 90, 90, 127, 127 }, diagonal, 40, pitchOf(90), pitchOf(40) },
        { "same-key neighbours, above", { 0, 0, 40, 40, 40, 90, 90, 90, 127, 127 }, diagonal, 70, pitchOf(90), pitchOf(70) },
        { "same-key last points leave the end key drawn", { 0, 0, 32, 32, 64, 64, 127, 127, 127, 127 }, diagonal, 127, pitchOf(127), pitchOf(127) },
        // A curve that starts above key 0 leaves the keys below as they were.
        { "keys below the first point", diagonal, { 64, 0, 80, 0, 96, 0, 112, 0, 127, 0 }, 30, pitchOf(30), pitchOf(30) },
        { "keys from the first point", diagonal, { 64, 0, 80, 0, 96, 0, 112, 0, 127, 0 }, 100, pitchOf(100), -1.25 },
        // A falling curve, then a segment running backwards (drawn not at all).
        { "falling curve", { 0, 127, 127, 0, 10, 0, 10, 0, 10, 0 }, diagonal, 72, pitchOf(127 - 72), 0.25 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModuleHarness harness(keyboardFollowKind);
        setGlides(harness, fastestGlide);
        setCurve(harness, curve1Points, c.curve1);
        setCurve(harness, curve2Points, c.curve2);
        follower(harness).setNoteOn(c.note, 1.0f, 1);
        const std::vector<float> out1 = harness.renderValues(pitch1, 4);
        // The fastest glide leaves 1e-5 of the distance after one block; float rounding adds 1e-7.
        EXPECT_NEAR(out1.back(), c.expected1, 1e-5);
        EXPECT_NEAR(harness.output(pitch2)[0], c.expected2, 1e-5);
    }
}

TEST(KeyboardFollow, GlideMovesItsCoefficientOfTheDistancePerBlockAtAnyBlockLength)
{
    struct Case
    {
        std::string name;
        float coefficient;
        int econ;
    };
    const std::vector<Case> cases {
        { "half per block", 0.5f, 0 },
        { "half per block, economy mode", 0.5f, 1 },
        { "a tenth per block", 0.1f, 0 },
        { "frozen", 0.0f, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModuleHarness harness(keyboardFollowKind, 88200.0, c.econ);
        setGlides(harness, c.coefficient);
        follower(harness).setNoteOn(72, 1.0f, 1);
        const std::vector<float> out = harness.renderValues(pitch1, 6);
        for (size_t b = 0; b < out.size(); ++b)
        {
            const double expected = 0.25 * (1.0 - std::pow(1.0 - c.coefficient, static_cast<double>(b + 1)));
            EXPECT_NEAR(out[b], expected, 1e-6) << "block " << b; // float steps from 0 to 0.25
        }
    }

    // A coefficient of 0 freezes the pitch where it is, whatever note comes next.
    ModuleHarness harness(keyboardFollowKind);
    setGlides(harness, fastestGlide);
    follower(harness).setNoteOn(72, 1.0f, 1);
    harness.renderValues(pitch1, 3);
    setGlides(harness, 0.0f);
    follower(harness).setNoteOn(48, 1.0f, 1);
    const std::vector<float> frozen = harness.renderValues(pitch1, 3);
    EXPECT_NEAR(frozen.back(), 0.25, 1e-5);
}

TEST(KeyboardFollow, PitchWheelBendsBothCurvesByTheRangeAndIsPublishedUnscaled)
{
    struct Case
    {
        int wheelValue;
        float rangeSemitones;
    };
    const std::vector<Case> cases { { 16383, 12.0f }, { 0, 12.0f }, { 8192, 12.0f }, { 0, -12.0f }, { 16383, 0.0f }, { 4096, 2.0f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("wheel " + std::to_string(c.wheelValue) + ", range " + std::to_string(c.rangeSemitones));
        ModuleHarness harness(keyboardFollowKind);
        setGlides(harness, fastestGlide);
        harness.setParameter(pitchWheelAmount, c.rangeSemitones);
        follower(harness).setNoteOn(60, 1.0f, 1);
        follower(harness).pitchWheelHasMoved(c.wheelValue);
        harness.renderValues(pitch1, 4);
        const double position = (c.wheelValue / 8192.0 - 1.0) / 48.0;
        // Float arithmetic on values below 0.26: a few ulps, well inside 1e-5.
        EXPECT_NEAR(harness.output(wheel)[0], position, 1e-6);
        EXPECT_NEAR(harness.output(pitch1)[0], c.rangeSemitones * position, 1e-5);
        EXPECT_NEAR(harness.output(pitch2)[0], c.rangeSemitones * position, 1e-5);
    }
}

TEST(KeyboardFollow, SwitchingZeroesEveryOutputButTheWheelAndKeepsTheNote)
{
    ModuleHarness harness(keyboardFollowKind);
    setGlides(harness, fastestGlide);
    follower(harness).setNoteOn(72, 0.8f, 1);
    follower(harness).pitchWheelHasMoved(16383);
    harness.renderValues(pitch1, 3);
    const float wheelPosition = harness.output(wheel)[0];
    ASSERT_NE(wheelPosition, 0.0f);

    for (int onOff : { 0, 1 })
    {
        SCOPED_TRACE(onOff == 1 ? "switched on" : "switched off");
        harness.module().setModuleOnOff(onOff);
        harness.module().serviceSwitchRequest(); // the voice's next block applies the switch
        for (int pin : { pitch1, pitch2, gate, velocity })
            EXPECT_EQ(harness.output(pin)[0], 0.0f) << "output " << pin;
        EXPECT_EQ(harness.output(wheel)[0], wheelPosition);
    }

    // A slow glide shows the memory: kept, the pitch stays at 0.25; reset, it would be 0.125.
    setGlides(harness, 0.5f);
    harness.processBlock();
    EXPECT_EQ(harness.output(gate)[0], 2.0f) << "the held note survives the switch";
    EXPECT_EQ(harness.output(velocity)[0], 0.8f);
    EXPECT_NEAR(harness.output(pitch1)[0], 0.25, 1e-5);
}

TEST(KeyboardFollow, CurvePointsFromPresetsThatNoEditorSendsFinishTheBlockAndSpareTheSaneSegments)
{
    // Points 1..4 stay on the diagonal; the last point (or the first) comes from a damaged preset.
    // Key 48 lies in a sane segment and must keep its diagonal value.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        std::string name;
        int point; // 0 first, 4 last
        float key;
        float index;
    };
    const std::vector<Case> cases {
        { "last key a billion", 4, 1e9f, 127.0f },
        { "last key the largest float", 4, 3.4e38f, 127.0f },
        { "last index a billion", 4, 127.0f, 1e9f },
        { "last key infinite", 4, inf, 127.0f },
        { "last index NaN", 4, 127.0f, nan },
        { "first key minus a billion", 0, -1e9f, 0.0f },
        { "first key minus the largest float", 0, -3.4e38f, -3.4e38f },
        { "first key NaN", 0, nan, 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModuleHarness harness(keyboardFollowKind);
        setGlides(harness, fastestGlide);
        Points points = diagonal;
        points[static_cast<size_t>(2 * c.point)] = c.key;
        points[static_cast<size_t>(2 * c.point + 1)] = c.index;
        setCurve(harness, curve1Points, points);
        follower(harness).setNoteOn(48, 1.0f, 1);
        const std::vector<float> out = harness.renderValues(pitch1, 4);
        EXPECT_TRUE(probes::allFinite(out));
        EXPECT_NEAR(out.back(), pitchOf(48), 1e-5);
    }

    // Far points draw what a step-by-step walk would: every key past 127 lands on key 127 and
    // the last step (at the far point) wins it.
    ModuleHarness harness(keyboardFollowKind);
    setGlides(harness, fastestGlide);
    // 2^20 keys from key 96 to the far point: slope 31 / 2^20 is exact, so the far step reads 127.
    setCurve(harness, curve1Points, { 0, 0, 32, 32, 64, 64, 96, 96, 96 + 1048576, 127 });
    follower(harness).setNoteOn(127, 1.0f, 1);
    EXPECT_NEAR(harness.renderValues(pitch1, 4).back(), pitchOf(127), 1e-5);
    follower(harness).setNoteOn(120, 1.0f, 1);
    EXPECT_NEAR(harness.renderValues(pitch1, 4).back(), pitchOf(96), 1e-5) << "the steps inside the keyboard keep index 96";
}
