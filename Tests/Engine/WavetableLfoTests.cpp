// The wavetable LFO, driven block by block: its shape tables, rates free and synced to tempo, the
// start delay and fade-in, retriggering by the keyboard follow's gate states (1 note started,
// 3 note released), and hostile settings.

#include "Configs/GeneratedConfigs/WavetableLfoConfig.h"
#include "Engine/HandWiredInput.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Modules/ModuleBase.h"
#include "Modules/WavetableLfoTables.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
constexpr int lfoKind = ModuleKind::wavetableLfo;
using LfoConfig = WavetableLfoConfig;
// Only the inputs these tests drive are listed, which is why the numbers jump from 2 to 5. The
// harness takes plain indices, so the values must follow the module's own input order.
enum Input
{
    gateInput = 0,
    ratePitchInput = 1,
    levelInput = 5,
    mixInput = 6
};
enum Output
{
    valueOutput = 0,
    phaseOutput = 1
};

constexpr double pi = 3.14159265358979323846;

// k counts entries, 256 to a cycle, and may go as far as 256 itself, the extra entry that repeats
// the first. Neither index is checked here.
float entry(int shape, int k)
{
    return wavetableLfoTables()[shape][k];
}

/** An LFO at full level, fading in within a few blocks, playing `shape` on both waves. */
struct Lfo
{
    // Both waves get the same shape, so as long as their phase offsets agree the blend between
    // them cannot change the value. The delay and fade of 1 ms are each little more than one block
    // of 64 samples at 88.2 kHz (0.73 ms). Tests override single parameters after construction and
    // before the first block.
    explicit Lfo(int shape = WavetableLfoShape::sine, double rate = 88200.0, int econ = 0) : harness(lfoKind, rate, econ)
    {
        harness.setParameter(LfoConfig::rate1, 1.0f);
        harness.setParameter(LfoConfig::level, 1.0f);
        harness.setParameter(LfoConfig::waveType1, static_cast<float>(shape));
        harness.setParameter(LfoConfig::waveType2, static_cast<float>(shape));
        harness.setParameter(LfoConfig::fadeInTime, 0.001f);
        harness.setParameter(LfoConfig::delayStartTime, 0.001f);
        harness.setParameter(LfoConfig::waveMix, 1.0f);
    }

    /** Seconds per block, the LFO's time step. */
    double blockSeconds() { return harness.blockSize() / harness.sampleRate(); }
    // Outputs are looked at once per block, so this is the sample rate of a rendered series of
    // values: 88200 / 64 = 1378.125 per second. Frequencies measured on such a series must use it
    // and not the audio rate.
    double blockRate() { return 1.0 / blockSeconds(); }

    /** Gate value per block index from `gate`; the value input reads the first sample of a block. */
    void setGate(std::function<float(long long block)> gate)
    {
        // The block size is copied into the lambda, which therefore needs no reference back to
        // this object. The integer division gives all samples of a block the same gate: with 64
        // samples, n = 6400 to 6463 all map to block 100.
        const long long blockSize = harness.blockSize();
        harness.setInputSignal(gateInput, [gate, blockSize](long long n) { return gate(n / blockSize); });
    }

    ModuleHarness harness;
};
} // namespace

TEST(WavetableLfoShapes, PassThroughTheirLandmarks)
{
    using namespace WavetableLfoShape;
    struct Case
    {
        int shape;
        int k;
        float expected;
        float tolerance; // 1e-6 where the value is exact, wider where only "about" is known
    };
    // The bouncesine rows follow its humps: measured from the floor at -1 the peaks are 2, 1, 0.5,
    // 0.25 and 0.125 high, halving each time. The spike rows come in mirrored pairs around 128.5:
    // entries 96 and 161 both lie 32 entries outside the two peak entries 128 and 129, so they
    // must be equal.
    const Case cases[] = {
        { blep, 0, 0.0f, 1e-6f },          { blep, 25, 1.0f, 1e-6f },         { blep, 255, 0.833f, 0.002f },
        { bouncesine, 0, -1.0f, 1e-6f },   { bouncesine, 64, 1.0f, 1e-6f },   { bouncesine, 128, -1.0f, 1e-6f },
        { bouncesine, 160, 0.0f, 1e-6f },  { bouncesine, 208, -0.5f, 1e-6f }, { bouncesine, 232, -0.75f, 1e-6f },
        { bouncesine, 244, -0.875f, 1e-6f }, { expUp1, 0, 0.0f, 1e-6f },      { expUp1, 128, 0.019f, 1e-4f },
        { expUp1, 192, 0.159f, 1e-4f },    { expUp1, 255, 1.0f, 1e-6f },      { down_saw_2x, 0, 1.0f, 1e-6f },
        { down_saw_2x, 63, -1.0f, 1e-6f }, { down_saw_2x, 64, -1.0f, 1e-6f }, { up_saw_2x, 192, -1.0f, 1e-6f },
        { up_saw_2x, 255, 1.0f, 1e-6f },   { sharkfin, 0, -1.0f, 1e-6f },     { sharkfin, 126, 1.0f, 1e-6f },
        { sharkfin, 128, 0.75f, 0.01f },   { sharkfin, 253, -1.0f, 1e-6f },   { sharkfin, 255, -1.0f, 1e-6f },
        { spike, 128, 1.0f, 1e-6f },       { spike, 129, 1.0f, 1e-6f },       { spike, 96, 0.04f, 0.002f },
        { spike, 161, 0.04f, 0.002f },     { spike, 0, 0.0f, 1e-4f },         { down_exp, 0, -1.0f, 1e-6f },
        { down_exp, 126, 0.969f, 0.001f }, { down_exp, 127, -1.0f, 1e-6f },   { up_exp, 0, -1.0f, 1e-6f },
        { up_exp, 127, 1.0f, 1e-6f },      { up_exp, 128, -1.0f, 1e-6f },
    };
    for (const Case& c : cases)
    {
        // The expectations do not stop the loop, so this trace tells which row a failure belongs
        // to.
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " entry " << c.k);
        EXPECT_NEAR(entry(c.shape, c.k), c.expected, c.tolerance);
    }
}

TEST(WavetableLfoShapes, FormulaShapesMatchTheirFormulaAtEveryEntry)
{
    using namespace WavetableLfoShape;
    struct Case
    {
        int shape;
        std::function<double(int)> formula;
    };
    // The saws divide by 255 so that entry 255 lands exactly on the far extreme, while the sine
    // divides by 256 because its cycle closes one entry later. The stairs divide by the highest
    // step: for stairs8 entry 31 gives 0, entry 32 gives 1/7 and entry 255 gives 7/7 = 1.
    const Case cases[] = {
        { triangle, [](int k) { return k <= 64 ? k / 64.0 : k <= 192 ? 2.0 - k / 64.0 : k / 64.0 - 4.0; } },
        { sawdown, [](int k) { return 1.0 - 2.0 * k / 255.0; } },
        { sawup, [](int k) { return -1.0 + 2.0 * k / 255.0; } },
        { sine, [](int k) { return std::sin(2.0 * pi * k / 256.0); } },
        { squarewave, [](int k) { return k <= 126 ? 1.0 : k == 127 ? 0.0 : -1.0; } },
        { stairs8, [](int k) { return std::floor(k / 32.0) / 7.0; } },
        { stairs16, [](int k) { return std::floor(k / 16.0) / 15.0; } },
    };
    // The loop stops before entry 256, where the table repeats entry 0 and the formulas need not:
    // sawdown would give 1 - 512/255, about -1.008, where the table holds 1.
    for (const Case& c : cases)
        for (int k = 0; k < wavetableLfoCycleLength; ++k)
        {
            SCOPED_TRACE(testing::Message() << "shape " << c.shape << " entry " << k);
            EXPECT_NEAR(entry(c.shape, k), c.formula(k), 1e-6); // float rounding only
        }
}

TEST(WavetableLfoShapes, StayInRangeCloseTheCycleAndAreSmoothWhereDescribedSmooth)
{
    using namespace WavetableLfoShape;
    for (int shape = 0; shape < wavetableLfoShapeCount; ++shape)
    {
        SCOPED_TRACE(shape);
        // These five shapes run from 0 to 1, the others from -1 to 1. A new unipolar shape has to
        // be added here, or a dip below 0 would go unnoticed.
        const bool unipolar = shape == blep || shape == expUp1 || shape == spike || shape == stairs8 || shape == stairs16;
        for (int k = 0; k < wavetableLfoTableLength; ++k)
        {
            EXPECT_LE(entry(shape, k), 1.0f);
            EXPECT_GE(entry(shape, k), unipolar ? 0.0f : -1.0f);
        }
        // The comparison is exact because the last entry must be a copy: interpolating at position
        // 255.5 then heads for the value the next cycle starts with.
        EXPECT_EQ(entry(shape, wavetableLfoCycleLength), entry(shape, 0)) << "entry 256 closes the cycle";
    }

    // Within the cycle, smooth shapes move by well under a tenth of their span between
    // neighbouring entries; a kink or a misplaced segment would jump by far more.
    for (int shape : { blep, bouncesine, expUp1, triangle, sine })
    {
        // For scale, the sine moves by at most 2 pi / 256 = 0.025 per entry and the triangle by
        // 1/64 = 0.016. The step from entry 255 to 256 is left out, since expUp1 falls from 1 to 0
        // there by design.
        SCOPED_TRACE(shape);
        float largest = 0.0f;
        for (int k = 1; k < wavetableLfoCycleLength; ++k)
            largest = std::max(largest, std::fabs(entry(shape, k) - entry(shape, k - 1)));
        EXPECT_LT(largest, 0.1f);
    }
}

TEST(WavetableLfo, FreeRateSetsThePitchOfItsValue)
{
    struct Case
    {
        const char* name;
        float rateHz;
        float pitchSemitones;
        int econ;
        double expectedHz;
    };
    const Case cases[] = {
        { "1 Hz", 1.0f, 0.0f, 0, 1.0 },
        { "7.5 Hz", 7.5f, 0.0f, 0, 7.5 },
        { "30 Hz", 30.0f, 0.0f, 0, 30.0 },
        { "an octave up doubles the rate", 5.0f, 12.0f, 0, 5.0 * 1.9999979 },
        { "an octave down halves it", 5.0f, -12.0f, 0, 2.5 },
        { "economy mode keeps the rate in Hz", 5.0f, 0.0f, 1, 5.0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Lfo lfo(WavetableLfoShape::sine, 88200.0, c.econ);
        lfo.harness.setParameter(LfoConfig::rate1, c.rateHz);
        lfo.harness.setInputValue(ratePitchInput, c.pitchSemitones);
        // The run length follows the expected rate so that slow and fast cases cover the same
        // number of cycles: 1 Hz takes 8278 blocks, 30 Hz only 285.
        const int blocks = static_cast<int>(lfo.blockRate() * 6.0 / c.expectedHz * 1.0) + 10; // six cycles
        const std::vector<float> values = lfo.harness.renderValues(valueOutput, blocks);
        ASSERT_TRUE(probes::allFinite(values));
        // Zero crossings interpolated between block values; 0.3 % covers the per-block sampling.
        EXPECT_NEAR(probes::zeroCrossingFrequency(values, lfo.blockRate(), 10), c.expectedHz, c.expectedHz * 0.003);
        // A crest can fall between two blocks. At 30 Hz a cycle has about 46 blocks, so the
        // nearest one is at most half a block away and still reads cos(pi / 46) = 0.998, inside
        // the tolerance.
        EXPECT_NEAR(probes::peak(values, 10), 1.0f, 0.01f);
    }
}

TEST(WavetableLfo, TempoSyncPicksNoteLengthsFromTheKnob)
{
    struct Case
    {
        double bpm;
        float normalisedRate;
        int econ;
        double expectedHz;
    };
    // The expected rate is the tempo in beats per second divided by the note length in beats: 120
    // bpm is 2 beats per second, so 1/8 beat gives 16 Hz and 64 beats give 1/32 Hz.
    const Case cases[] = {
        { 120.0, 1.0f, 0, 128.0 },      // 1/64 beat, the knob's top
        { 120.0, 0.5f, 0, 2.0 },        // one beat
        { 90.0, 0.5f, 0, 1.5 },         // one beat at another tempo
        { 120.0, 0.75f, 0, 16.0 },      // x = 0.25 picks 1/8 beat
        { 120.0, 0.5f, 1, 2.0 },        // economy mode
        { 120.0, 0.0f, 0, 1.0 / 32.0 }, // 64 beats: a 32-second cycle
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bpm << " bpm, knob " << c.normalisedRate << ", econ " << c.econ);
        Lfo lfo(WavetableLfoShape::sine, 88200.0, c.econ);
        lfo.harness.setParameter(LfoConfig::hostSync, 1.0f);
        // 29 Hz matches none of the expected rates, so an LFO that read the mapped value instead
        // of the knob position would fail every case.
        lfo.harness.setParameter(LfoConfig::rate1, 29.0f, c.normalisedRate); // the mapped rate must not count
        lfo.harness.module().setCurrentBpm(c.bpm);

        // The phase output advances 256 positions per cycle; unwrap it over two seconds.
        const int blocks = static_cast<int>(lfo.blockRate() * 2.0);
        // The phase is measured rather than zero crossings because the slowest case covers only 16
        // of its 256 positions in two seconds and would hardly cross zero.
        const std::vector<float> phases = lfo.harness.renderValues(phaseOutput, blocks);
        double travelled = 0.0;
        // Adding 256 before fmod turns a wrap into a forward step: from 250 to 10 gives 10 - 250 +
        // 256 = 16. This holds only while a block advances by less than a whole cycle; the fastest
        // case, 128 Hz, moves about 24 positions per block.
        for (size_t b = 1; b < phases.size(); ++b)
            travelled += std::fmod(phases[b] - phases[b - 1] + 256.0, 256.0);
        // n readings span n - 1 block intervals. Dividing by all 2756 blocks would put the result
        // off by 3.6e-4, more than the tolerance allows.
        const double measuredHz = travelled / 256.0 / ((blocks - 1) * lfo.blockSeconds());
        EXPECT_NEAR(measuredHz, c.expectedHz, c.expectedHz * 1e-4); // float phase accumulation
    }
}

TEST(WavetableLfo, WaveTypesPhasesMixAndLevelPickTheTableValues)
{
    using namespace WavetableLfoShape;
    struct Case
    {
        const char* name;
        float wave1, offset1, wave2, offset2;
        bool mixPlugged; // false: the WaveMix knob blends; true: input 6 does
        float mix;       // knob value, or input 6
        float levelModulation;
        float expected;
    };
    // Position 64.5 lies midway between entries 64 and 65, so linear interpolation must return
    // their mean.
    const float halfway = 0.5f * (entry(sine, 64) + entry(sine, 65));
    // An offset is a fraction of a cycle, so 0.25 reads entry 64. The triangle is 1 there and the
    // square is -1 at entry 192, so the sign tells which wave plays, and an even blend gives 0.
    // Offsets outside 0 to 1 wrap: -0.25 reads entry 192 and 1.25 reads entry 64.
    const Case cases[] = {
        { "entry 64 of the sine", sine, 0.25f, sine, 0.0f, false, 1.0f, 0.0f, 1.0f },
        { "WaveMix 1 plays wave 1 only", triangle, 0.25f, squarewave, 0.75f, false, 1.0f, 0.0f, 1.0f },
        { "WaveMix 0 plays wave 2 only", triangle, 0.25f, squarewave, 0.75f, false, 0.0f, 0.0f, -1.0f },
        { "an input-6 cable at -1 plays wave 2 only", triangle, 0.25f, squarewave, 0.75f, true, -1.0f, 0.0f, -1.0f },
        { "an input-6 cable at 0 blends half and half", triangle, 0.25f, squarewave, 0.75f, true, 0.0f, 0.0f, 0.0f },
        { "wave type 20 plays the last shape", 20.0f, 127.0f / 256.0f, sine, 0.0f, false, 1.0f, 0.0f, entry(up_exp, 127) },
        { "a negative wave type plays the first", -3.0f, 25.0f / 256.0f, sine, 0.0f, false, 1.0f, 0.0f, entry(blep, 25) },
        { "a fractional wave type is truncated", 2.7f, 192.0f / 256.0f, sine, 0.0f, false, 1.0f, 0.0f, entry(expUp1, 192) },
        { "positions between entries interpolate", sine, 64.5f / 256.0f, sine, 0.0f, false, 1.0f, 0.0f, halfway },
        { "a negative phase offset wraps into the table", sawup, -0.25f, sine, 0.0f, false, 1.0f, 0.0f, entry(sawup, 192) },
        { "an offset of a whole cycle wraps", sawup, 1.25f, sine, 0.0f, false, 1.0f, 0.0f, entry(sawup, 64) },
        { "level modulation is a factor (1 + input)", sine, 0.25f, sine, 0.0f, false, 1.0f, 0.5f, 1.5f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Lfo lfo;
        lfo.harness.setParameter(LfoConfig::rate1, 0.0f); // a standing phase: the offsets alone choose the entries
        lfo.harness.setParameter(LfoConfig::waveType1, c.wave1);
        lfo.harness.setParameter(LfoConfig::phase1, c.offset1);
        lfo.harness.setParameter(LfoConfig::waveType2, c.wave2);
        lfo.harness.setParameter(LfoConfig::phase2, c.offset2);
        lfo.harness.setInputValue(levelInput, c.levelModulation);
        // It is declared outside the branch so that it lasts through the rendering, and after lfo
        // so that it is destroyed first, while the harness it was made with still exists.
        std::unique_ptr<HandWiredInput> unplugged; // a connection without cables
        if (c.mixPlugged)
            lfo.harness.setInputValue(mixInput, c.mix);
        else
        {
            unplugged = std::make_unique<HandWiredInput>(lfo.harness, mixInput);
            lfo.harness.setParameter(LfoConfig::waveMix, c.mix);
        }
        const std::vector<float> values = lfo.harness.renderValues(valueOutput, 20); // past the fade-in
        EXPECT_NEAR(values.back(), c.expected, 1e-5f);
    }
}

TEST(WavetableLfo, StartDelayAndFadeInCountRealTime)
{
    struct Case
    {
        float fadeInSeconds;
        float delaySeconds;
        int econ;
    };
    const Case cases[] = {
        { 0.001f, 0.01f, 0 }, { 0.001f, 0.01f, 1 }, { 0.2f, 0.05f, 0 }, { 0.2f, 0.05f, 1 }, { 1.0f, 0.5f, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "fade " << c.fadeInSeconds << " s, delay " << c.delaySeconds << " s, econ " << c.econ);
        // The square's first half is 1 and the phase hardly moves: the value is the fade level.
        Lfo lfo(WavetableLfoShape::squarewave, 88200.0, c.econ);
        // Even the longest case, 1.5 seconds, moves the phase by only 0.01 * 1.5 * 256 = 3.84
        // entries, far from entry 127 where the square leaves 1.
        lfo.harness.setParameter(LfoConfig::rate1, 0.01f);
        lfo.harness.setParameter(LfoConfig::fadeInTime, c.fadeInSeconds);
        lfo.harness.setParameter(LfoConfig::delayStartTime, c.delaySeconds);
        const double T = lfo.blockSeconds();
        const int blocks = static_cast<int>((c.delaySeconds + c.fadeInSeconds) / T) + 20;
        const std::vector<float> values = lfo.harness.renderValues(valueOutput, blocks);

        // -1 means not found. A value of 1 or more also counts as sound, so firstFull is never set
        // without firstSound. If nothing sounds, the lower bounds below fail and the last loop
        // does not run, so values[-1] is never read.
        int firstSound = -1, firstFull = -1;
        for (int b = 0; b < blocks; ++b)
        {
            if (firstSound < 0 && values[b] > 0.0f)
                firstSound = b;
            if (firstFull < 0 && values[b] >= 1.0f)
                firstFull = b;
        }
        // Silent while the delay runs: the first block past it fades from 0, the next sounds.
        // The level then rises by one step per block until it reaches 1; where the delay and the
        // fade end within a block decides the last block of each range.
        const double eps = 1e-6;
        // In the first case the delay of 0.01 s is 13.78 blocks long. Block 14 is the first past
        // it and still reads 0, so block 15 must be the first to sound; it is the only block
        // inside these two bounds.
        EXPECT_GE(firstSound * T, c.delaySeconds + T - eps);
        EXPECT_LE(firstSound * T, c.delaySeconds + 2 * T + eps);
        EXPECT_GE(firstFull * T, c.delaySeconds + c.fadeInSeconds - eps);
        EXPECT_LE(firstFull * T, c.delaySeconds + c.fadeInSeconds + 2 * T + eps);
        EXPECT_FLOAT_EQ(values.back(), 1.0f);
        // Only blocks strictly between the first sound and full level are compared, so the cap at
        // 1 cannot disturb the constant step. For a fade of 0.2 s that step is 0.000726 / 0.2 =
        // 0.0036; with the 1 ms fade no block may be left to compare.
        for (int b = firstSound + 1; b < firstFull; ++b)
            EXPECT_NEAR(values[b] - values[b - 1], T / c.fadeInSeconds, 1e-4) << "block " << b;
    }
}

TEST(WavetableLfo, TheShortestFadeStepsThroughItsOvershootBeforeCapping)
{
    Lfo lfo(WavetableLfoShape::squarewave);
    lfo.harness.setParameter(LfoConfig::rate1, 0.01f);
    lfo.harness.setParameter(LfoConfig::delayStartTime, 0.0f);
    const std::vector<float> values = lfo.harness.renderValues(valueOutput, 6);
    // One block is 0.726 ms, so a fade of 1 ms rises by 0.726 per block. The second step reaches
    // 1.451, and the cap to 1 shows only in the block after it.
    const float step = static_cast<float>(64.0 / 88200.0 / 0.001);
    // Block 0 sees no time passed yet, so the fade starts with block 1.
    const float expected[] = { 0.0f, 0.0f, step, 2.0f * step, 1.0f, 1.0f };
    for (int b = 0; b < 6; ++b)
        EXPECT_NEAR(values[b], expected[b], 1e-4f) << "block " << b;
}

TEST(WavetableLfo, NoteStartsRestartPhaseAndFadeAsTheRetriggerSwitchSays)
{
    // Notes start at blocks 100 and 150 and are released at 200 and 250; a third starts at 300. A
    // restart of the fade shows as silence for the 0.02 s start delay (about 28 blocks).
    const auto gates = [](long long block) {
        // Starts and releases last a single block. Between them the gate reads 2 while a note is
        // held, including blocks 201 to 249 after the first release, and it falls to 0 only once
        // both notes are gone.
        switch (block)
        {
            case 100: case 150: case 300: return 1.0f;
            case 200: case 250: return 3.0f;
            default: return block > 100 && block < 250 ? 2.0f : 0.0f;
        }
    };
    struct Case
    {
        float retrigger;
        bool restartsAt150;
        bool phaseRestarts;
    };
    // Even with the switch off, the starts at 100 and 300 restart the fade because no other note
    // is held then; only the start at 150, with a note still down, depends on the switch.
    for (const Case& c : { Case { 1.0f, true, true }, Case { 0.0f, false, false } })
    {
        SCOPED_TRACE(testing::Message() << "Retrigg " << c.retrigger);
        Lfo lfo(WavetableLfoShape::squarewave);
        // In 340 blocks this rate moves the phase by about 32 entries, so the square stays at 1
        // throughout and a zero can only come from the fade level.
        lfo.harness.setParameter(LfoConfig::rate1, 0.5f);
        lfo.harness.setParameter(LfoConfig::delayStartTime, 0.02f);
        lfo.harness.setParameter(LfoConfig::retrigg, c.retrigger);
        lfo.setGate(gates);
        std::vector<float> values, phases;
        // Both outputs have to come from the same blocks, so the blocks are stepped by hand and
        // each output is read after every one.
        for (int b = 0; b < 340; ++b)
        {
            lfo.harness.processBlock();
            values.push_back(lfo.harness.output(valueOutput)[0]);
            phases.push_back(lfo.harness.output(phaseOutput)[0]);
        }
        const float increment = static_cast<float>(64.0 * 0.5 / 88200.0 * 256.0);
        // Ten blocks after a restart lie well inside the 28 silent ones. The fade started at block
        // 100 is also complete before block 150, so silence at 160 must come from a second
        // restart.
        const auto silentAfter = [&](int block) { return values[block + 10] == 0.0f; };
        EXPECT_GT(values[99], 0.0f) << "faded in after creation, before any note";
        EXPECT_TRUE(silentAfter(100)) << "the first note restarts the fade";
        EXPECT_EQ(silentAfter(150), c.restartsAt150);
        EXPECT_TRUE(silentAfter(300)) << "all notes released: the next one restarts again";
        // The phase output is read after the block's advance: a restart at block 100 leaves one
        // increment, 0.093, while a free-running phase has gathered 101 of them, 9.38.
        if (c.phaseRestarts)
            EXPECT_NEAR(phases[100], increment, 1e-5f);
        else
            EXPECT_NEAR(phases[100], 101 * increment, 1e-3f) << "the phase runs on";
    }
}

TEST(WavetableLfo, HostileRatesAndTimesStayFiniteAndBounded)
{
    struct Case
    {
        const char* name;
        float rateHz;
        float sync;
        double bpm;
        float fadeInSeconds;
        float offset;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        { "NaN rate", nan, 0.0f, 120.0, 0.001f, 0.0f },
        { "infinite rate", inf, 0.0f, 120.0, 0.001f, 0.0f },
        { "negative rate", -7.0f, 0.0f, 120.0, 0.001f, 0.0f },
        { "synced at tempo 0", 1.0f, 1.0f, 0.0, 0.001f, 0.0f },
        { "synced at a NaN tempo", 1.0f, 1.0f, std::nan(""), 0.001f, 0.0f },
        { "fade-in time 0", 1.0f, 0.0f, 120.0, 0.0f, 0.0f },
        { "NaN fade-in time", 1.0f, 0.0f, 120.0, nan, 0.0f },
        { "NaN phase offset", 1.0f, 0.0f, 120.0, 0.001f, nan },
        { "huge negative phase offset", 1.0f, 0.0f, 120.0, 0.001f, -1.0e7f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Lfo lfo;
        // The third argument puts the knob at its middle for the synced cases, where the knob
        // position and the tempo decide the rate.
        lfo.harness.setParameter(LfoConfig::rate1, c.rateHz, 0.5f);
        lfo.harness.setParameter(LfoConfig::hostSync, c.sync);
        lfo.harness.setParameter(LfoConfig::fadeInTime, c.fadeInSeconds);
        lfo.harness.setParameter(LfoConfig::phase1, c.offset);
        lfo.harness.module().setCurrentBpm(c.bpm);
        std::vector<float> values, phases;
        // Many blocks are run because the phase and the fade level carry over from block to block,
        // so one bad step could show only later.
        for (int b = 0; b < 200; ++b)
        {
            lfo.harness.processBlock();
            values.push_back(lfo.harness.output(valueOutput)[0]);
            phases.push_back(lfo.harness.output(phaseOutput)[0]);
        }
        EXPECT_TRUE(probes::allFinite(values));
        // The fastest fade steps 0, 0.726, 1.451 before it is capped, which is where 1.46 comes
        // from.
        EXPECT_LE(probes::peak(values), 1.46f); // full level, plus the one-block overshoot of the fastest fade
        // A NaN fails both comparisons, so this catches it as well. 256 itself is excluded: a
        // phase that reaches it must already have wrapped to 0.
        for (float p : phases)
            ASSERT_TRUE(p >= 0.0f && p < 256.0f) << p;
    }
}
