// The wavetable oscillator as a listener hears it: pitch from its frequency rules, the blend of the
// two mip levels around the pitch (and so no aliasing high up), the blend of its two wavetables,
// backwards cycles, hard sync, and silence, never garbage, for indices and values it cannot play.

#include "Configs/GeneratedConfigs/WavetableOscillatorConfig.h"
#include "Engine/HandWiredInput.h"
#include "Engine/WavetableTestTables.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Modules/WavetableOscillator.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr int wavetableOscillatorKind = ModuleKind::wavetableOscillator;
constexpr float middleCHz = 261.62f;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinite = std::numeric_limits<float>::infinity();
// The first block ramps up from the frequency of the block before (0 at creation).
constexpr size_t settled = 256;

/** Level of a steady sine of frequencyHz after the output's one-pole smoothing and gain. */
double outputGainAt(double frequencyHz, double rateHz)
{
    const double w = 2.0 * M_PI * frequencyHz / rateHz;
    return 1.2 * 0.2 / std::abs(1.0 - 0.8 * std::exp(std::complex<double>(0.0, -w)));
}

/** A wavetable oscillator in a harness with wavetables of its own; input 4 starts without cables,
    so the fader parameter decides the blend. Parameters start at note 60, both indices 0, only the
    first wavetable heard. */
class WavetablePlayer
{
public:
    explicit WavetablePlayer(double rateHz = 88200.0, int econ = 0) : harness(wavetableOscillatorKind, rateHz, econ), faderInput(harness, 4)
    {
        const float start[] = { 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f };
        for (int i = 0; i < 7; ++i)
            harness.setParameter(i, start[i]);
    }

    int add(std::unique_ptr<Wavetable> table)
    {
        EXPECT_EQ(config().addWavetable(table.get()), 0);
        tables.push_back(std::move(table));
        return static_cast<int>(tables.size()) - 1;
    }

    /** Sets the frequency factor input (frequency x (1 + value)) so that the oscillator plays
        frequencyHz at note 60. */
    void playFrequency(float frequencyHz) { harness.setInputValue(1, frequencyHz / middleCHz - 1.0f); }

    WavetableOscillatorConfig& config() { return static_cast<WavetableOscillatorConfig&>(harness.config()); }
    double rate() const { return harness.sampleRate(); }

    ModuleHarness harness;
    HandWiredInput faderInput;
    std::vector<std::unique_ptr<Wavetable>> tables;
};
} // namespace

TEST(WavetableOscillator, PlaysThePitchOfItsFrequencyRules)
{
    struct Case
    {
        const char* name;
        float pitchSemitones;
        std::vector<float> frequencyCables; // amounts of cables from a source holding 1
        float coarse, fine, sub;
        float seed, detune, tune;
        int econ;
        double expectedHz;
    };
    const Case cases[] = {
        { "note 60", 0, {}, 1, 1, 0, 0, 0, 1, 0, 261.62 },
        { "octave up", 12, {}, 1, 1, 0, 0, 0, 1, 0, 523.24 },
        { "coarse fifth", 0, {}, 1.4983071f, 1, 0, 0, 0, 1, 0, 391.996 },
        { "fine up", 0, {}, 1, 1.059f, 0, 0, 0, 1, 0, 277.056 },
        { "frequency input", 0, { 0.5f }, 1, 1, 0, 0, 0, 1, 0, 392.43 },
        { "sub", 0, {}, 1, 1, 1, 0, 0, 1, 0, 6.125 },
        { "detune spread", 0, {}, 1, 1, 0, 0.5f, 0.2f, 1, 0, 261.62 * 1.01 },
        { "master tune", 0, {}, 1, 1, 0, 0, 0, 0.5f, 0, 130.81 },
        { "economy mode", 0, {}, 1, 1, 0, 0, 0, 1, 1, 261.62 },
        // Two full negative cables give 1 + (-2) = -1: the same pitch played backwards.
        { "two negative cables", 0, { -1.0f, -1.0f }, 1, 1, 0, 0, 0, 1, 0, 261.62 },
        { "backwards an octave up", 0, { -1.5f, -1.5f }, 1, 1, 0, 0, 0, 1, 0, 523.24 },
    };
    const float one = 1.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WavetablePlayer player(88200.0, c.econ);
        player.add(wavetableTestTables::harmonic(1));
        HandWiredInput frequency(player.harness, 1);
        for (float amount : c.frequencyCables)
            frequency.addCable(&one, false, amount);
        player.harness.setInputValue(0, c.pitchSemitones);
        player.harness.setParameter(WavetableOscillatorConfig::coarseTune, c.coarse);
        player.harness.setParameter(WavetableOscillatorConfig::fineTune, c.fine);
        player.harness.setParameter(WavetableOscillatorConfig::subOn, c.sub);
        player.harness.module().seed = c.seed;
        player.harness.module().setDetuneAmount(c.detune);
        player.harness.module().setGlobalTune(c.tune);

        // Sub mode needs seconds for a dozen cycles.
        const int samples = static_cast<int>(player.rate() * (c.sub != 0 ? 2.0 : 0.5));
        const std::vector<float> sound = player.harness.render(0, samples);
        ASSERT_TRUE(probes::allFinite(sound));
        // Zero crossings over hundreds of cycles resolve far better than 0.1 %.
        EXPECT_NEAR(probes::zeroCrossingFrequency(sound, player.rate(), settled), c.expectedHz, c.expectedHz * 1e-3);
        EXPECT_GT(probes::rms(sound, settled), 0.3) << "a full sine of amplitude 0.5 x 1.2";
    }
}

TEST(WavetableOscillator, BlendsTheTwoMipLevelsAroundThePitch)
{
    // Level k holds one sine at amplitude 0.04 (k + 1): the level of the sound shows which levels
    // play and in what share. Thresholds are rate x 2^(k - 11); between thresholds k and k + 1 the
    // share of level k + 1 is 2f / threshold(k + 1) - 1, and it goes negative below threshold 0.
    struct Case
    {
        const char* name;
        int econ;
        float frequencyHz;
        int lowerLevel;
        double upperShare;
    };
    const Case cases[] = {
        { "below threshold 0", 0, 30.0f, 0, 60.0 / 86.1328125 - 1.0 },
        { "note 60 between thresholds 2 and 3", 0, 261.62f, 2, 523.24 / 344.53125 - 1.0 },
        { "1 kHz", 0, 1000.0f, 4, 2000.0 / 1378.125 - 1.0 },
        { "4 kHz", 0, 4000.0f, 6, 8000.0 / 5512.5 - 1.0 },
        // Economy mode halves the running rate, and with it every threshold.
        { "note 60 in economy mode", 1, 261.62f, 3, 523.24 / 344.53125 - 1.0 },
        // A cycle played backwards takes the levels of its forward twin.
        { "note 60 backwards", 0, -261.62f, 2, 523.24 / 344.53125 - 1.0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WavetablePlayer player(88200.0, c.econ);
        player.add(wavetableTestTables::make([](int k, int h) { return h == 1 && k < 10 ? 0.04 * (k + 1) : 0.0; }));
        player.playFrequency(c.frequencyHz);
        const std::vector<float> sound = player.harness.render(0, static_cast<int>(player.rate()));

        const double levelAmplitude = 0.04 * (c.lowerLevel + 1) * (1.0 - c.upperShare) + 0.04 * (c.lowerLevel + 2) * c.upperShare;
        const double heardHz = std::abs(c.frequencyHz);
        const double expected = levelAmplitude * outputGainAt(heardHz, player.rate());
        // 1 %: cubic interpolation of a 16-value cycle and the window's estimate stay well inside.
        EXPECT_NEAR(probes::amplitudeAt(sound, player.rate(), heardHz, settled), expected, expected * 0.01);
    }
}

TEST(WavetableOscillator, HighNotesDoNotAlias)
{
    // A band-limited saw: any harmonic above half the rate would fold back to |h f - m rate|.
    // Those frequencies must stay near silent where a listener hears them: below the device's
    // half rate, which is a quarter of the module's rate in normal mode (the decimator removes
    // the rest) and half of it in economy mode.
    struct Case
    {
        const char* name;
        int econ;
        float frequencyHz;
    };
    const Case cases[] = {
        { "3 kHz", 0, 3000.0f },
        { "7 kHz", 0, 7000.0f },
        { "11 kHz", 0, 11000.0f },
        { "16 kHz", 0, 16000.0f },
        { "5 kHz in economy mode", 1, 5000.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WavetablePlayer player(88200.0, c.econ);
        player.add(wavetableTestTables::saw());
        player.playFrequency(c.frequencyHz);
        const double rate = player.rate();
        const double audibleHz = c.econ == 1 ? rate / 2 : rate / 4;
        const std::vector<float> sound = player.harness.render(0, 32768);
        const double fundamental = probes::amplitudeAt(sound, rate, c.frequencyHz, settled);
        ASSERT_GT(fundamental, 0.1);

        double worstAliasDb = -300.0;
        for (int h = 2; h <= 60; ++h)
        {
            const double harmonicHz = h * static_cast<double>(c.frequencyHz);
            if (harmonicHz < rate / 2)
                continue;
            const double foldedHz = std::abs(harmonicHz - rate * std::round(harmonicHz / rate));
            // A fold that lands on a real harmonic cannot be told apart from it.
            const double toHarmonic = std::abs(foldedHz - c.frequencyHz * std::round(foldedHz / c.frequencyHz));
            if (toHarmonic < 300.0 || foldedHz < 300.0 || foldedHz > audibleHz)
                continue;
            worstAliasDb = std::max(worstAliasDb, probes::toDb(probes::amplitudeAt(sound, rate, foldedHz, settled) / fundamental));
        }
        // Reading the largest level at every pitch folds the saw back at about -10 dB, a level one
        // step too rich at about -26 dB at 16 kHz. What remains with the right levels is the cubic
        // interpolation's error on the levels of 4 to 16 values: -34 dB at 16 kHz, far less below.
        EXPECT_LT(worstAliasDb, -30.0);
    }
}

TEST(WavetableOscillator, BlendsItsTwoWavetablesByFaderOrCable)
{
    // Wavetable A holds the fundamental, B the third harmonic: their levels show the blend.
    struct Case
    {
        const char* name;
        float faderParameter;
        std::vector<float> cableValues; // one cable per value (amount 1)
        std::vector<int> cableSwitches;
        double shareOfA;
    };
    const Case cases[] = {
        { "fader 1 plays the first", 1.0f, {}, {}, 1.0 },
        { "fader 0 plays the second", 0.0f, {}, {}, 0.0 },
        { "fader a quarter", 0.25f, {}, {}, 0.25 },
        { "fader beyond 1 is limited", 1.5f, {}, {}, 1.0 },
        { "cable at -1 plays the second", 1.0f, { -1.0f }, { 1 }, 0.0 },
        { "cable at +1 plays the first", 0.0f, { 1.0f }, { 1 }, 1.0 },
        { "cable at 0 blends halfway", 1.0f, { 0.0f }, { 1 }, 0.5 },
        { "cable from a switched-off source leaves the fader", 0.25f, { -1.0f }, { 0 }, 0.25 },
        { "the last cable decides", 1.0f, { 0.5f, -1.0f }, { 0, 1 }, 0.0 },
        { "a last cable that is off leaves the fader", 0.0f, { -1.0f, 0.0f }, { 1, 0 }, 0.0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WavetablePlayer player;
        player.add(wavetableTestTables::harmonic(1));
        player.add(wavetableTestTables::harmonic(3));
        player.harness.setParameter(WavetableOscillatorConfig::waveTableIndex2, 1.0f);
        player.harness.setParameter(WavetableOscillatorConfig::tableFader, c.faderParameter);
        for (size_t i = 0; i < c.cableValues.size(); ++i)
            player.faderInput.addCable(&c.cableValues[i], false, 1.0f).store(c.cableSwitches[i]);

        const double rate = player.rate();
        const std::vector<float> sound = player.harness.render(0, 32768);
        const double heardA = probes::amplitudeAt(sound, rate, middleCHz, settled) / (0.5 * outputGainAt(middleCHz, rate));
        const double heardB = probes::amplitudeAt(sound, rate, 3 * middleCHz, settled) / (0.5 * outputGainAt(3 * middleCHz, rate));
        EXPECT_NEAR(heardA, c.shareOfA, 0.01);
        EXPECT_NEAR(heardB, 1.0 - c.shareOfA, 0.01);
    }
}

TEST(WavetableOscillator, IndicesItCannotPlayGiveSilenceAndPlayingResumes)
{
    struct Case
    {
        const char* name;
        int tables;
        float index1, index2;
    };
    const Case cases[] = {
        { "no wavetables", 0, 0, 0 },
        { "first index at the count", 2, 2, 0 },
        { "second index at the count", 2, 0, 2 },
        { "largest index", 2, 8192, 1 },
        { "negative index", 2, -1, 0 },
        { "NaN index", 2, notANumber, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WavetablePlayer player;
        for (int i = 0; i < c.tables; ++i)
            player.add(wavetableTestTables::saw());
        if (c.tables > 0)
        {
            EXPECT_GT(probes::peak(player.harness.render(0, 1024), settled), 0.1) << "plays while the indices are good";
        }

        player.harness.setParameter(WavetableOscillatorConfig::waveTableIndex1, c.index1);
        player.harness.setParameter(WavetableOscillatorConfig::waveTableIndex2, c.index2);
        std::vector<float> sync;
        std::vector<float> sound;
        player.harness.renderStereo(0, 1, 1024, sound, sync);
        // Exactly silent: a buffer kept from before would repeat as a buzz at the block rate.
        EXPECT_EQ(probes::peak(sound), 0.0f);
        EXPECT_EQ(probes::peak(sync), 0.0f);

        if (c.tables > 0)
        {
            player.harness.setParameter(WavetableOscillatorConfig::waveTableIndex1, 1.0f);
            player.harness.setParameter(WavetableOscillatorConfig::waveTableIndex2, 0.0f);
            EXPECT_GT(probes::peak(player.harness.render(0, 2048), settled), 0.1) << "plays again";
        }
    }
}

TEST(WavetableOscillator, PublishesItsCycleStartsAndFollowsHardSync)
{
    const double rate = 88200.0;
    // Free running, forwards and backwards: one sync pulse per cycle, each the time in samples
    // (0..1) since the cycle restarted.
    for (float factor : { 0.0f, -2.0f })
    {
        SCOPED_TRACE(factor);
        WavetablePlayer player;
        player.add(wavetableTestTables::harmonic(1));
        player.harness.setInputValue(1, factor);
        const std::vector<float> sync = player.harness.render(1, static_cast<int>(rate));
        int pulses = 0;
        for (float s : sync)
            if (s != 0.0f)
            {
                ++pulses;
                EXPECT_GT(s, 0.0f);
                EXPECT_LE(s, 1.0f);
            }
        EXPECT_NEAR(pulses, 262, 1) << "one per cycle of 261.62 Hz over a second";
    }

    // A master restarting every 300 samples, half a sample before each pulse, drags a slave of
    // 261.62 Hz (a cycle of 337 samples) to its own period; the pulses pass on unchanged.
    const int period = 300;
    const float pulse = 0.5f + 1e-20f;
    for (float syncOn : { 1.0f, 0.0f })
    {
        SCOPED_TRACE(syncOn);
        WavetablePlayer player;
        player.add(wavetableTestTables::harmonic(1));
        player.harness.setParameter(WavetableOscillatorConfig::syncOn, syncOn);
        player.harness.setInputSignal(2, [=](long long n) { return n % period == period - 1 ? pulse : 0.0f; });
        std::vector<float> sound, sync;
        player.harness.renderStereo(0, 1, static_cast<int>(rate / 2), sound, sync);
        const double heardHz = probes::zeroCrossingFrequency(sound, rate, settled);
        if (syncOn != 0.0f)
        {
            EXPECT_NEAR(heardHz, rate / period, 0.5);
            for (size_t n = 0; n < sync.size(); ++n)
                ASSERT_EQ(sync[n], n % period == period - 1 ? pulse : 0.0f) << "sample " << n;
        }
        else
        {
            EXPECT_NEAR(heardHz, middleCHz, 0.5) << "without the switch the sync input is ignored";
        }
    }
}

TEST(WavetableOscillator, ValuesItCannotPlayNeverGiveGarbage)
{
    struct Case
    {
        const char* name;
        int pin;
        float value;
        float syncOn;
        bool silent;
    };
    const Case cases[] = {
        { "NaN frequency factor", 1, notANumber, 0, true },
        { "infinite frequency factor", 1, infinite, 0, false },
        { "minus infinite frequency factor", 1, -infinite, 0, false },
        { "huge backwards frequency", 1, -1.0e6f, 0, false },
        { "NaN pitch", 0, notANumber, 0, false },
        { "huge sync value", 2, 1.0e9f, 1, false },
        { "negative sync value", 2, -5.0f, 1, false },
        { "infinite sync value", 2, infinite, 1, false },
        { "NaN sync value", 2, notANumber, 1, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WavetablePlayer player;
        player.add(wavetableTestTables::saw());
        player.harness.setParameter(WavetableOscillatorConfig::syncOn, c.syncOn);
        player.harness.render(0, 1024);
        player.harness.setInputValue(c.pin, c.value);
        std::vector<float> sound, sync;
        player.harness.renderStereo(0, 1, 8192, sound, sync);
        ASSERT_TRUE(probes::allFinite(sound));
        // The saw peaks at 0.5; with Gibbs ripple and gain 1.2 it stays inside 1.
        EXPECT_LT(probes::peak(sound), 1.0f);
        if (c.silent)
        {
            EXPECT_EQ(probes::peak(sound), 0.0f);
        }

        player.harness.setInputValue(c.pin, 0.0f);
        const std::vector<float> recovered = player.harness.render(0, 4096);
        ASSERT_TRUE(probes::allFinite(recovered));
        EXPECT_NEAR(probes::zeroCrossingFrequency(recovered, player.rate(), settled), middleCHz, 1.0) << "plays on afterwards";
    }
}
