// The render path of the whole instrument: the half-band decimator, the 32-frame steps behind the
// output rings whatever the caller's block length, economy mode, the master-volume glide, the
// meters, fadeOut, the values the editor polls, what a non-finite voice output becomes, and a held
// note heard from MIDI-like note messages to both outputs and through its release.

#include "Configs/GeneratedConfigs/AdsrEnvelopeConfig.h"
#include "Configs/GeneratedConfigs/AnalogOscillatorConfig.h"
#include "Configs/GeneratedConfigs/MixerConfig.h"
#include "Configs/GeneratedConfigs/SynthesizerModuleConfig.h"
#include "Engine/WholeInstrument.h"
#include "Support/SoundProbes.h"
#include "Synthesizer/HalfBandDecimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace whole;

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

/** Renders both rigs with the same calls until the master-volume glide stops moving in float, so
    that later calls of different lengths scale the rings alike. Returns false if it never does. */
bool settleGlide(WholeInstrument& a, WholeInstrument& b)
{
    for (int call = 0; call < 20000; ++call)
    {
        const float before = a.synth().getMasterVolumeGain();
        a.render(32);
        b.render(32);
        if (a.synth().getMasterVolumeGain() == before)
            return true;
    }
    return false;
}

std::vector<float> concatenate(const std::vector<float>& head, const std::vector<float>& tail)
{
    std::vector<float> all(head);
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

/** The output of a held note, after the glide has brought the master volume most of the way. */
struct HeldNote
{
    explicit HeldNote(int note, bool economy = false)
    {
        rig.makePlayable();
        rig.set(synthesizerBlock, SynthesizerModuleConfig::econMode, economy ? 1.0f : 0.0f);
        rig.renderSeconds(3.0); // the master volume glides up; 0.998^4500 leaves 1e-4 of the way
        rig.noteOn(note);
        out = rig.renderSeconds(0.5);
    }
    WholeInstrument rig;
    Stereo out;
};
} // namespace

TEST(RenderPath, TheHalfBandDecimatorPassesTheLowBandAtGainTwoAndRejectsTheTop)
{
    struct Case
    {
        const char* name;
        double frequencyHz; // at the input rate of 96 kHz
        double gainDb;      // relative to the gain of 2
        double toleranceDb;
    };
    const Case cases[] = {
        { "a constant settles at 2", 0.0, 0.0, 1e-5 },
        { "1 kHz passes", 1000.0, 0.0, 0.01 },
        { "20 kHz still passes within the ripple", 20000.0, 0.0, 0.5 },
        { "26 kHz, 2 kHz above the output Nyquist frequency, is rejected", 26000.0, -62.0, 3.0 },
        { "30 kHz is rejected", 30000.0, -99.0, 6.0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HalfBandDecimator decimator;
        decimator.clear();
        std::vector<float> out;
        for (int j = 0; j < 24000; ++j)
        {
            auto input = [&](int n) {
                return c.frequencyHz == 0.0 ? 1.0f
                                            : static_cast<float>(std::sin(2.0 * pi * c.frequencyHz * n / 96000.0));
            };
            out.push_back(decimator.process(input(2 * j), input(2 * j + 1)));
        }
        const double amplitude = c.frequencyHz == 0.0 ? out.back() : probes::peak(out, 12000);
        EXPECT_NEAR(probes::toDb(amplitude / 2.0), c.gainDb, c.toleranceDb);
    }
}

TEST(RenderPath, TheNoteVoicesToneAboveTheDeviceNyquistFrequencyDoesNotReachTheOutputs)
{
    // A sine at 261.62 Hz x 4 (coarse ratio) x 2^(58/12) = 29.8 kHz, rendered at 96 kHz, beside
    // the same sine two octaves below 24 kHz.
    struct Case
    {
        int note;
        double lowestDb;
        double highestDb;
    };
    // A full-scale sine is -3 dB RMS; the decimator leaves about -100 dB of the one above.
    const Case cases[] = { { 94, -3.5, -2.5 }, { 118, -300.0, -80.0 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.note);
        WholeInstrument rig;
        rig.makePlayable();
        rig.set(firstAnalogOscillator, AnalogOscillatorConfig::coarseTune, 4.0f);
        rig.renderSeconds(3.0);
        rig.noteOn(c.note);
        const Stereo out = rig.renderSeconds(0.25);
        const double levelDb = probes::toDb(probes::rms(out.left, 2400));
        EXPECT_GE(levelDb, c.lowestDb);
        EXPECT_LE(levelDb, c.highestDb);
    }
}

TEST(RenderPath, AHeldNoteSoundsAtItsPitchOnBothOutputsAndFadesAfterRelease)
{
    struct Case
    {
        int note;
        double frequencyHz;
    };
    // Equal temperament around the oscillator's 261.62 Hz at note 60: an octave doubles.
    const Case cases[] = { { 57, 220.0 }, { 69, 440.0 }, { 81, 880.0 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.note);
        HeldNote held(c.note);
        const Stereo& out = held.out;
        ASSERT_TRUE(probes::allFinite(out.left) && probes::allFinite(out.right));
        // 0.01 Hz of analog drift and the zero-crossing estimate's interpolation error.
        EXPECT_NEAR(probes::zeroCrossingFrequency(out.left, deviceRateHz, 2400), c.frequencyHz, 0.05);
        EXPECT_EQ(out.left, out.right) << "the mono voice reaches both outputs through the pass-throughs";
        // The sine of +-0.5 leaves the decimator at twice its level.
        EXPECT_NEAR(probes::rms(out.left, 2400), 1.0 / std::sqrt(2.0), 0.01);
        EXPECT_LT(probes::largestStep(out.left, 2400), 2.0 * 2.0 * pi * c.frequencyHz / deviceRateHz) << "no click";

        held.rig.noteOff(c.note);
        const Stereo tail = held.rig.renderSeconds(0.5);
        const size_t ms = static_cast<size_t>(deviceRateHz / 1000.0);
        // Release of 0.05 s: still sounding at first, falling, silent within a few release times.
        const float first = probes::rms(tail.left, 0, 10 * ms);
        const float later = probes::rms(tail.left, 30 * ms, 40 * ms);
        EXPECT_GT(first, 0.1f);
        EXPECT_LT(later, first);
        EXPECT_GT(later, 0.0f);
        EXPECT_EQ(probes::peak(tail.left, 300 * ms), 0.0f);
        EXPECT_EQ(probes::peak(tail.right, 300 * ms), 0.0f);
        EXPECT_EQ(held.rig.synth().getNoteVoices()[0]->getCurrentNote(), -1) << "the voice freed itself";
    }
}

TEST(RenderPath, TheFirstCallPlaysSilenceAndTheNextTheFirstStep)
{
    WholeInstrument rig(false);
    rig.makePlayable();
    rig.noteOn(69); // carried out by the arpeggiator's first run, inside the first step
    const Stereo first = rig.render(32);
    EXPECT_EQ(probes::peak(first.left), 0.0f);
    EXPECT_EQ(probes::peak(first.right), 0.0f);
    const Stereo second = rig.render(32);
    EXPECT_GT(probes::peak(second.left), 0.0f) << "the first step's note, at the first call's gain of 0.002";
}

TEST(RenderPath, AnyCuttingIntoCallsGivesTheSameStreamAsCallsOf32Frames)
{
    // The calls' lengths only decide when frames are copied out; the rings keep the 32-frame steps
    // one step ahead, also across the rings' wrap at 44,100 frames, which the settling passes.
    const std::vector<int> cuttings[] = {
        { 32, 32, 32, 4, 32, 28 },
        { 5, 27, 1, 31, 0, 32, 16, 16, 3 },
        { 64, 100, 1, 7 },
    };
    for (const auto& cutting : cuttings)
    {
        SCOPED_TRACE(cutting.size());
        WholeInstrument reference, cut;
        for (WholeInstrument* rig : { &reference, &cut })
        {
            rig->makePlayable(2.0f); // a saw: every harmonic up to the decimator's band
            rig->noteOn(57);
        }
        ASSERT_TRUE(settleGlide(reference, cut));

        Stereo got;
        int frames = 0;
        for (int repeat = 0; repeat < 40; ++repeat)
            for (int n : cutting)
            {
                const Stereo part = cut.call(n);
                got.left = concatenate(got.left, part.left);
                got.right = concatenate(got.right, part.right);
                frames += n;
            }
        const int whole = frames / 32 * 32;
        const Stereo expected = reference.render(whole);
        got.left.resize(static_cast<size_t>(whole));
        got.right.resize(static_cast<size_t>(whole));
        EXPECT_GT(probes::rms(expected.left), 0.1f);
        EXPECT_EQ(got.left, expected.left);
        EXPECT_EQ(got.right, expected.right);
    }
}

TEST(RenderPath, EconomyModeRendersTheNoteVoicesAtTheDeviceRateAndScalesInsteadOfDecimating)
{
    HeldNote normal(69);
    HeldNote economy(69, true);
    const VemloSynthesizer::VoiceList& voices = economy.rig.synth().getNoteVoices();
    ModuleBase* oscillator = economy.rig.module(firstAnalogOscillator);
    EXPECT_EQ(oscillator->samplesPerRender, 32);
    EXPECT_EQ(oscillator->sampleRate, deviceRateHz);
    EXPECT_EQ(economy.rig.module(noteKeyboard, 31)->samplesPerRender, 32) << "every note voice";
    EXPECT_EQ(economy.rig.module(noise)->sampleRate, deviceRateHz) << "the modulation voice too";
    EXPECT_EQ(economy.rig.module(master17Bypass)->sampleRate, deviceRateHz) << "the effect voice keeps its rate";
    EXPECT_EQ(economy.rig.module(master17Bypass)->samplesPerRender, 32);
    EXPECT_EQ(voices.size(), 32);

    EXPECT_NEAR(probes::zeroCrossingFrequency(economy.out.left, deviceRateHz, 2400), 440.0, 0.05);
    // 32 samples scaled by 1.3 instead of 64 decimated at a gain of 2.
    EXPECT_NEAR(probes::rms(economy.out.left, 2400) / probes::rms(normal.out.left, 2400), 1.3 / 2.0, 0.005);

    // Switching back takes effect at the next step, not before.
    economy.rig.set(synthesizerBlock, SynthesizerModuleConfig::econMode, 0.0f);
    EXPECT_EQ(oscillator->samplesPerRender, 32) << "nothing changes while a block could run";
    economy.rig.render(32);
    EXPECT_EQ(oscillator->samplesPerRender, 64);
    EXPECT_EQ(oscillator->sampleRate, 2.0 * deviceRateHz);
    const Stereo back = economy.rig.renderSeconds(0.25);
    EXPECT_NEAR(probes::zeroCrossingFrequency(back.left, deviceRateHz, 2400), 440.0, 0.05);
    EXPECT_NEAR(probes::rms(back.left, 2400), 1.0 / std::sqrt(2.0), 0.01);
}

TEST(RenderPath, TheMasterVolumeGlidesOnceACallWhateverItsLength)
{
    WholeInstrument rig(false);
    struct Case
    {
        int calls;
        int frames;
        float targetVolume;
    };
    // From 0 toward the target, 0.2 % of the remaining distance per call, also for calls that
    // render no step.
    const Case cases[] = { { 1, 32, 1.0f }, { 9, 5, 1.0f }, { 490, 32, 1.0f }, { 1, 0, 0.5f }, { 100, 32, 0.5f } };
    double expected = 0.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.calls);
        rig.set(synthesizerBlock, SynthesizerModuleConfig::masterVolume, c.targetVolume);
        for (int call = 0; call < c.calls; ++call)
        {
            rig.call(c.frames);
            expected += (c.targetVolume - expected) * 0.002;
        }
        // Each call rounds the gain to float: half an ulp of about 6e-8 per call at most.
        EXPECT_NEAR(rig.synth().getMasterVolumeGain(), expected, 6e-8 * 600);
    }
}

TEST(RenderPath, TheMetersFollowTheEffectOutputTimesTheMasterVolume)
{
    WholeInstrument loud, quiet;
    float level1 = 1.0f, level2 = 1.0f;
    loud.synth().getMainOutputLevel(level1, level2);
    // Silence: (20 log10(0.00001) + 80) x 0.0123454649.
    EXPECT_NEAR(level1, -0.2469093, 1e-6);
    EXPECT_EQ(level1, level2);

    quiet.set(synthesizerBlock, SynthesizerModuleConfig::masterVolume, 0.5f);
    for (WholeInstrument* rig : { &loud, &quiet })
    {
        rig->makePlayable(2.0f);
        rig->noteOn(57);
        rig->render(32 * 50);
    }
    float loud1 = 0.0f, loud2 = 0.0f, quiet1 = 0.0f, quiet2 = 0.0f;
    loud.synth().getMainOutputLevel(loud1, loud2);
    quiet.synth().getMainOutputLevel(quiet1, quiet2);
    EXPECT_GT(loud1, 0.5f);
    EXPECT_EQ(loud1, loud2) << "mono through the pass-throughs";
    // Half the volume halves the mean: 20 log10(2) dB less, scaled; the 0.00001 floor moves it by
    // far less than the tolerance.
    EXPECT_NEAR(loud1 - quiet1, 20.0 * std::log10(2.0) * 0.0123454649, 1e-4);
}

TEST(RenderPath, FadeOutRampsTheNext128FramesToPlayWhereverTheRingsStand)
{
    for (int block : { 32, 5 })
    {
        SCOPED_TRACE(block);
        WholeInstrument faded, plain;
        for (WholeInstrument* rig : { &faded, &plain })
        {
            rig->makePlayable();
            rig->noteOn(69);
        }
        ASSERT_TRUE(settleGlide(faded, plain));
        plain.render(7, 7); // the rings stand at a frame that is no step boundary
        faded.render(7, 7);

        faded.synth().fadeOut();
        EXPECT_EQ(faded.synth().getMasterVolumeGain(), plain.synth().getMasterVolumeGain());
        const Stereo a = faded.render(200, block);
        const Stereo b = plain.render(200, block);
        ASSERT_GT(probes::rms(b.left), 0.5f);
        for (size_t k = 0; k < 200; ++k)
        {
            const float gain = k < 128 ? 1.0f - static_cast<float>(k) / 128.0f : 1.0f;
            ASSERT_EQ(a.left[k], b.left[k] * gain) << k;
            ASSERT_EQ(a.right[k], b.right[k] * gain) << k;
        }
    }
}

TEST(RenderPath, TheEditorPollsTheVoicesEnvelopeValuesAndTheBuses)
{
    WholeInstrument rig;
    rig.makePlayable();
    rig.on(ModuleId::adsrEnvelope3);
    rig.set(ModuleId::adsrEnvelope3, AdsrEnvelopeConfig::attack, 0.5f); // attack seconds: still rising below
    rig.set(ModuleId::adsrEnvelope3, AdsrEnvelopeConfig::sustain, 1.0f);
    const int notes[] = { 60, 64, 67, 72 };
    for (int note : notes)
        rig.noteOn(note, 0.75f);
    rig.renderSeconds(0.1);

    for (int voice = 0; voice < 4; ++voice)
    {
        SCOPED_TRACE(voice);
        const float level = rig.module(ModuleId::adsrEnvelope3, voice)->getOutputPin(0)[0];
        EXPECT_GT(level, 0.0f);
        EXPECT_EQ(rig.synth().getOutputBusValue(33 + 10 * voice + 7, 0), level) << "the level of envelope 3";
        EXPECT_EQ(rig.synth().getOutputBusValue(33 + 10 * voice + 2, 0), 1.0f) << "envelope 3 attacks";
        EXPECT_EQ(rig.synth().getOutputBusValue(33 + 10 * voice + 0, 0), 3.0f) << "envelope 1 sustains";
    }
    EXPECT_EQ(rig.synth().getOutputBusValue(33 + 10 * 4 + 7, 0), rig.synth().getOutputBusValue(33 + 10 * 3 + 7, 0))
        << "a free voice's row repeats the voice before it";
    EXPECT_EQ(rig.synth().getOutputBusValue(22, 1), (72.0f - 60.0f) / 48.0f) << "the last note's pitch";
    EXPECT_EQ(rig.synth().getOutputBusValue(24, 1), 0.75f) << "its velocity";
    EXPECT_NE(rig.synth().getOutputBusValue(0, 2), 0.0f) << "the effect voice's first left sample";
    EXPECT_EQ(rig.synth().getOutputBusValue(0, 2), rig.synth().getOutputBusValue(1, 2));
    EXPECT_EQ(rig.synth().getOutputBusValue(33 + 10 * 32, 0), 0.0f) << "past the table";
    EXPECT_EQ(rig.synth().getOutputBusValue(0, 3), 0.0f);
}

TEST(RenderPath, AVoiceThatOutputsNotANumberIsHeardAsSilenceAndLeavesTheInstrumentPlaying)
{
    WholeInstrument rig;
    rig.makePlayable();
    rig.renderSeconds(3.0); // the master volume glides up
    rig.noteOn(60);         // voice 0
    rig.noteOn(64);         // voice 1
    rig.renderSeconds(0.1);
    rig.noteOff(60);
    rig.renderSeconds(0.3); // voice 0 is free: only voice 1 will meet the bad level
    ASSERT_EQ(rig.synth().getNoteVoices()[0]->getCurrentNote(), -1);

    for (bool economy : { false, true })
    {
        SCOPED_TRACE(economy);
        rig.set(synthesizerBlock, SynthesizerModuleConfig::econMode, economy ? 1.0f : 0.0f);
        // The mixer's gain glide of the playing voice stays NaN from now on.
        rig.set(mixer, MixerConfig::ch1Level, notANumber);
        const Stereo bad = rig.renderSeconds(0.05);
        rig.set(mixer, MixerConfig::ch1Level, 1.0f);
        ASSERT_TRUE(probes::allFinite(bad.left) && probes::allFinite(bad.right));
        // Silent (-120 dB) once the decimator's allpass tail of the last good samples has died away.
        EXPECT_LT(probes::peak(bad.left, 1200), 1e-6f);
    }

    rig.noteOff(64);
    rig.renderSeconds(0.3);
    ASSERT_EQ(rig.synth().getNoteVoices()[1]->getCurrentNote(), -1);
    rig.set(synthesizerBlock, SynthesizerModuleConfig::econMode, 0.0f);
    rig.noteOn(69); // voice 0 again, which never met the bad level
    const Stereo good = rig.renderSeconds(0.25);
    EXPECT_NEAR(probes::zeroCrossingFrequency(good.left, deviceRateHz, 2400), 440.0, 0.05);
    EXPECT_NEAR(probes::rms(good.left, 2400), 1.0 / std::sqrt(2.0), 0.01) << "the decimator kept no NaN";
}

TEST(RenderPath, ASampleRateChangeReachesTheVoicesAtTheNextStep)
{
    WholeInstrument rig;
    rig.makePlayable();
    rig.noteOn(69);
    rig.render(32 * 4);
    rig.synth().setCurrentPlaybackSampleRate(88200.0);
    EXPECT_EQ(rig.module(firstAnalogOscillator)->sampleRate, 96000.0) << "nothing changes while a block could run";
    EXPECT_EQ(rig.synth().getSampleRate(), 96000.0);
    rig.render(32);
    EXPECT_EQ(rig.synth().getSampleRate(), 88200.0);
    EXPECT_EQ(rig.module(firstAnalogOscillator)->sampleRate, 88200.0);
    EXPECT_EQ(rig.module(noise)->sampleRate, 88200.0);
    EXPECT_EQ(rig.module(master17Bypass)->sampleRate, 44100.0) << "the effect voice runs at the device rate";
    EXPECT_EQ(rig.module(noteKeyboard)->getOutputPin(2)[0], 4.0f) << "the note was cut";
}
