// The randomizer against the real engine: groups, amounts, what it keeps, the draw order and the
// choice parameters.

#include "Engine/PresetRig.h"
#include "Presets/Qorl_SlotListener.h"
#include "Synthesizer/WavetableManager.h"

#include <gtest/gtest.h>

using namespace presets;

namespace
{
// Runs the randomizer on a PresetRig and compares the engine's values before and after, by global
// parameter index. Tests either randomize the whole sound with randomize, governed by the shared
// settings, or one module with randomizeModule, governed by its arguments. Seeded sources make
// runs repeatable, and the last two tests replay the same seed beside the engine to predict each
// value, so they depend on the exact order of draws. SlotCount tallies the slot reports that a run
// sends.
struct SlotCount : SlotListener
{
    void SlotStateChanged(int, int, bool) override { ++calls; }
    int calls = 0;
};

// Global indices of the oscillators' coarse and fine tune, sub and sync switches.
const int tuneIndices[] = { 31, 32, 38, 39, 45, 46, 52, 53, 57, 58, 63, 64, 69, 70, 75, 76 };
// The first four pairs sit at offsets 5 and 6 of blocks of seven that start at 28, so the second
// block, at 35, gives 40 and 41. The later pairs repeat every six: 59 and 61, then 65 and 67.
const int switchIndices[] = { 33, 34, 40, 41, 47, 48, 54, 55, 59, 61, 65, 67, 71, 73, 77, 79 };
} // namespace

TEST(Randomizer, WithEveryGroupOffChangesNothing)
{
    PresetRig rig;
    rig.manager.initialize();
    SlotCount slots;
    rig.manager.addSlotListener(&slots);
    VemloRandomizeSettings& s = rig.manager.getRandomizeSettings();
    // All four groups have to be off, since each one left on would let randomize change its own
    // modules.
    s.randomizeSources = s.randomizeModifiers = s.randomizeModulations = s.randomizeMasterEffects = false;
    const std::vector<float> before = rig.allValues();
    rig.manager.randomize();
    EXPECT_EQ(rig.allValues(), before);
    // Equal values are not enough: a slot reloaded with the same contents would still send a
    // report.
    EXPECT_EQ(slots.calls, 0);
}

TEST(Randomizer, KeepsTuningAndSwitchesAndStaysInRange)
{
    PresetRig rig;
    rig.manager.initialize();
    VemloRandomizeSettings& s = rig.manager.getRandomizeSettings();
    // At full range, a value that stays put was held by a keep rule and not by a small amount. The
    // keep settings themselves are left at their defaults until later in this test.
    s.rangeSources = s.rangeModifiers = s.rangeModulations = s.rangeMasterEffects = 1.0f;
    SlotCount slots;
    rig.manager.addSlotListener(&slots);
    // Starting close to the top puts the upper limit to work: 0.98 plus a draw of 0.05 would be
    // 1.03 and has to end at 1.
    for (int index = 0; index < 600; ++index)
        rig.set(index, 0.98f);
    // Set after the loop because this parameter is not held to 0..1 like the rest.
    rig.set(588, 120.0f);
    // Read back from the engine, so the comparison does not assume that each value was stored
    // exactly as set.
    const std::vector<float> before = rig.allValues();

    juce::Random seeded(7);
    rig.manager.setRandomSource(seeded);
    rig.manager.randomize();
    const std::vector<float> after = rig.allValues();
    for (const int index : tuneIndices)
        EXPECT_EQ(after[index], before[index]) << index;
    for (const int index : switchIndices)
        EXPECT_EQ(after[index], before[index]) << index;
    EXPECT_EQ(after[85], before[85]);   // mixer levels are kept
    EXPECT_EQ(after[177], before[177]); // and the amplifier's
    EXPECT_EQ(after[5], before[5]);     // envelope 1's sustain
    EXPECT_EQ(after[185], before[185]); // LFO 1's level
    int changed = 0;
    for (int index = 0; index < 600; ++index)
    {
        EXPECT_GE(after[index], 0.0f) << index;
        EXPECT_LE(after[index], index == 588 ? 120.0f : 1.0f) << index;
        changed += after[index] != before[index] ? 1 : 0;
    }
    // Without this, a run that changed nothing would pass all the checks above.
    EXPECT_GT(changed, 50);
    EXPECT_EQ(slots.calls, 4); // the oscillator slots
    // Never touched: keyboard follows, arpeggiator, synthesizer blocks.
    for (const int index : { 0, 2, 180, 518, 583, 588, 594 })
        EXPECT_EQ(after[index], before[index]) << index;

    // Keeping nothing: tuning moves, the switches still do not.
    s.preserveTune = s.preserveLevelsModifiers = false;
    // Goes on from the values and the random stream that the first run left, so tuning is compared
    // with after, while the switches must still match before.
    rig.manager.randomize();
    const std::vector<float> loose = rig.allValues();
    int tunesMoved = 0;
    for (const int index : tuneIndices)
        tunesMoved += loose[index] != after[index] ? 1 : 0;
    EXPECT_GT(tunesMoved, 0);
    for (const int index : switchIndices)
        EXPECT_EQ(loose[index], before[index]) << index;
    EXPECT_NE(loose[85], before[85]);
}

TEST(Randomizer, AnAmountOfZeroKeepsEveryValueAndEveryChoice)
{
    PresetRig rig(5);
    rig.manager.initialize();
    // The choices on their lists: wavetables of the four oscillators, wave shapes of the five LFOs.
    for (int n = 0; n < 4; ++n)
    {
        // A choice is stored as its list index over 8191. With five tables the last index is 4,
        // which the fourth oscillator's second choice reaches: parameter 50 holds 4 / 8191. An
        // index beyond the list could be pulled back onto it and fail the test even at amount
        // zero.
        rig.set(28 + 7 * n, static_cast<float>(n) / 8191.0f);
        rig.set(29 + 7 * n, static_cast<float>(n + 1) / 8191.0f);
    }
    for (int n = 0; n < 5; ++n)
    {
        rig.set(188 + 12 * n, 9.0f / 8191.0f);
        rig.set(189 + 12 * n, 15.0f / 8191.0f);
    }
    rig.set(184, 0.37f);
    VemloRandomizeSettings& s = rig.manager.getRandomizeSettings();
    s.rangeSources = s.rangeModifiers = s.rangeModulations = s.rangeMasterEffects = 0.0f;
    s.randomizeSources = false; // the oscillator types would change
    const std::vector<float> before = rig.allValues();
    // The sources group is off above, so the oscillator modules 7 and 42 are randomized directly,
    // one before and one after the full run.
    rig.manager.randomizeModule(7, 0.0f, true, true, true, true);
    rig.manager.randomize();
    rig.manager.randomizeModule(42, 0.0f, true, true, true, true);
    EXPECT_EQ(rig.allValues(), before);
}

TEST(Randomizer, DrawsInItsFixedOrderAndHoldsChoicesToTheirLists)
{
    PresetRig rig(30);
    rig.manager.initialize();
    // The replay below draws its steps with nextInt(30), so another table count would put the two
    // streams out of step.
    ASSERT_EQ(rig.engine.synth().getWavetableManager()->getNumberOfWavetables(), 30);
    // Index 28 is one below the last table, so nearly every upward step runs into the limit.
    rig.set(28, 28.0f / 8191.0f);
    rig.set(29, 28.0f / 8191.0f);
    for (int index = 30; index <= 34; ++index)
        rig.set(index, 0.5f);
    const std::vector<float> before = rig.allValues();

    // The same seed replayed: per parameter a float and a sign, then a step for the choices.
    const juce::int64 seed = 1234;
    juce::Random seeded(seed);
    rig.manager.setRandomSource(seeded);
    // The first flag is false, so the tuning parameters 31 and 32 are expected to move like the
    // other continuous ones.
    rig.manager.randomizeModule(7, 1.0f, false, true, true, true);
    juce::Random replay(seed);
    for (int i = 0; i < 7; ++i)
    {
        // Both draws happen for each parameter, even for sub and sync, which discard them;
        // skipping them there would shift the draws of whatever is randomized next.
        const float r = replay.nextFloat();
        const float sign = replay.nextBool() ? -1.0f : 1.0f;
        const int index = 28 + i;
        float expected = before[index];
        if (i < 2)
        {
            // The step is a third draw that only the two choices take. They use it with the sign
            // and ignore r.
            const float step = std::nearbyint(static_cast<float>(replay.nextInt(30)) * 1.0f);
            // A step of 5 downward gives 23 / 8191; the same step upward gives 33, which is held
            // to 29.
            expected = static_cast<float>(std::clamp(static_cast<int>(sign * step + 28.0f), 0, 29)) / 8191.0f;
        }
        else if (i != 5 && i != 6) // sub and sync are kept
            expected = std::clamp(before[index] + r * sign, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(rig.value(index), expected) << "parameter " << i;
        EXPECT_LE(rig.value(index), i < 2 ? 29.0f / 8191.0f : 1.0f);
    }
}

TEST(Randomizer, WithoutWavetablesLeavesTheTableChoiceAndDrawsTheRestAsBefore)
{
    PresetRig rig; // no wavetables
    rig.manager.initialize();
    for (int index = 28; index <= 34; ++index)
        rig.set(index, 0.5f);
    const juce::int64 seed = 99;
    juce::Random seeded(seed);
    rig.manager.setRandomSource(seeded);
    // The amount scales the draw: 0.6 with a minus sign gives 0.5 - 0.6 * 0.5 = 0.2.
    rig.manager.randomizeModule(7, 0.5f, false, true, true, true);
    juce::Random replay(seed);
    for (int i = 0; i < 7; ++i)
    {
        // No step is drawn for the two table choices here, so parameter 30 takes the fifth and
        // sixth draws; one extra draw would upset the rest.
        const float r = replay.nextFloat();
        const float sign = replay.nextBool() ? -1.0f : 1.0f;
        const bool continuous = i >= 2 && i != 5 && i != 6;
        EXPECT_FLOAT_EQ(rig.value(28 + i), continuous ? std::clamp(0.5f + r * 0.5f * sign, 0.0f, 1.0f) : 0.5f) << i;
    }
}
