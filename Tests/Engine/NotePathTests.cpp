// A note's path through a voice, wired by hand from the real modules: a tone enters through the
// input bus, passes the mixer and the amplifier, whose level an ADSR envelope opens from the
// keyboard follow's gate, and leaves through the output bus. Modules run in that order each
// block, as a voice runs its slots.

#include "Configs/GeneratedConfigs/AdsrEnvelopeConfig.h"
#include "Configs/GeneratedConfigs/KeyboardFollowConfig.h"
#include "Configs/GeneratedConfigs/MixerConfig.h"
#include "Configs/GeneratedConfigs/VcaConfig.h"
#include "Engine/HandWiredInput.h"
#include "Modules/NoteFollower.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

class NotePath
{
public:
    NotePath()
        : inputBus(7), keyboard(5), envelope(15), mixer(9), amplifier(31), outputBus(8),
          envelopeGate(envelope, 0), mixerInput(mixer, 0), amplifierAudio(amplifier, 0), amplifierLevel(amplifier, 1),
          outputAudio(outputBus, 0), outputStage(outputBus, 2)
    {
        inputBus.module().setInputBusChannel(tone[0], 0);
        keyboard.setParameter(KeyboardFollowConfig::glide1Time, 0.99999f);
        envelope.setParameter(AdsrEnvelopeConfig::attack, 0.01f);  // attack seconds
        envelope.setParameter(AdsrEnvelopeConfig::decay, 0.1f);   // decay seconds
        envelope.setParameter(AdsrEnvelopeConfig::sustain, 0.5f);   // sustain
        envelope.setParameter(AdsrEnvelopeConfig::release, 0.05f);  // release seconds
        mixer.setParameter(MixerConfig::ch1Level, 1.0f);
        amplifier.setParameter(VcaConfig::level, 1.0f);

        envelopeGate.addCableFrom(keyboard, 2, 1.0f);
        mixerInput.addCableFrom(inputBus, 0, 1.0f);
        amplifierAudio.addCableFrom(mixer, 0, 1.0f);
        amplifierLevel.addCableFrom(envelope, 0, 1.0f);
        outputAudio.addCableFrom(amplifier, 0, 1.0f);
        outputStage.addCableFrom(envelope, 1, 1.0f);
    }

    NoteFollower& note() { return dynamic_cast<NoteFollower&>(keyboard.module()); }

    /** Renders `seconds` of output-bus audio, appending it to `audio`. */
    void render(double seconds)
    {
        const int blocks = static_cast<int>(seconds * rate / maximumSamplesPerRender);
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < maximumSamplesPerRender; ++i)
                tone[i] = 0.8f * static_cast<float>(std::sin(2.0 * pi * 440.0 * static_cast<double>(sample + i) / rate));
            sample += maximumSamplesPerRender;
            for (ModuleHarness* module : { &inputBus, &keyboard, &envelope, &mixer, &amplifier, &outputBus })
                module->processBlock();
            audio.insert(audio.end(), outputBus.output(0), outputBus.output(0) + maximumSamplesPerRender);
            stages.push_back(outputBus.output(2)[0]);
        }
    }

    static constexpr double rate = 88200.0;
    std::vector<float> audio;
    std::vector<float> stages;

private:
    ModuleHarness inputBus, keyboard, envelope, mixer, amplifier, outputBus;
    HandWiredInput envelopeGate, mixerInput, amplifierAudio, amplifierLevel, outputAudio, outputStage;
    float tone[maximumSamplesPerRender] {};
    long long sample = 0;
};
} // namespace

TEST(NotePath, ANotePlaysItsToneThroughTheEnvelopeAndFallsSilentAfterRelease)
{
    NotePath path;
    path.render(0.05);
    EXPECT_EQ(probes::peak(path.audio), 0.0f) << "silent before the note";

    const size_t noteStart = path.audio.size();
    path.note().setNoteOn(69, 1.0f, 1);
    path.render(0.5);
    const size_t release = path.audio.size();
    path.note().setNoteOff();
    path.render(0.2);
    const std::vector<float>& out = path.audio;
    const auto rate = NotePath::rate;

    // Attack to the peak within 10 ms, then the decay settles at sustain 0.5 of the 0.8 tone.
    const size_t attackEnd = noteStart + static_cast<size_t>(0.012 * rate);
    EXPECT_NEAR(probes::peak(out, attackEnd - 200, attackEnd + 200), 0.8, 0.02) << "peak level at the attack's end";
    const size_t heldFrom = noteStart + static_cast<size_t>(0.3 * rate);
    EXPECT_NEAR(probes::rms(out, heldFrom, release), 0.4 / std::sqrt(2.0), 2e-3); // 0.4 sine, whole periods near enough
    std::vector<float> held(out.begin() + static_cast<long>(heldFrom), out.begin() + static_cast<long>(release));
    EXPECT_NEAR(probes::zeroCrossingFrequency(held, rate), 440.0, 0.5) << "note 69's tone passes unchanged in pitch";

    // Release of 50 ms: silent after it, exactly (the amplifier closes to gain 0).
    const size_t releaseEnd = release + static_cast<size_t>(0.06 * rate);
    EXPECT_GT(probes::peak(out, release, release + 441), 0.3f) << "the release starts from the held level";
    EXPECT_EQ(probes::peak(out, releaseEnd), 0.0f);
    EXPECT_EQ(path.stages.back(), 0.0f) << "the stage reaches idle, which frees a voice";

    // No clicks: a 0.8 sine at 440 Hz moves at most 0.025 per sample; the gain ramps add little.
    EXPECT_LT(probes::largestStep(out), 0.03f);
    EXPECT_TRUE(probes::allFinite(out));
}
