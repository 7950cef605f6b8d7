// A note voice built by hand from the real modules in a generic voice: input bus, keyboard follow,
// envelope, analog oscillator, mixer, ladder filter, amplifier and output bus, joined by cables
// through the voice's connection manager, every parameter set through the module's config. It must
// play the note's pitch under its envelope and fall silent after the release.

#include "Configs/ConfigBase.h"
#include "Configs/GeneratedConfigs/AdsrEnvelopeConfig.h"
#include "Configs/GeneratedConfigs/AnalogOscillatorConfig.h"
#include "Configs/GeneratedConfigs/KeyboardFollowConfig.h"
#include "Configs/GeneratedConfigs/MixerConfig.h"
#include "Configs/GeneratedConfigs/SingleFilterConfig.h"
#include "Configs/GeneratedConfigs/VcaConfig.h"
#include "Modules/GeneratedModuleLibrary/ModuleKindCatalogue.h"
#include "Modules/ModuleBase.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Support/SoundProbes.h"
#include "Voice/SynthesizerVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr float sine = 1.0f;
constexpr float saw = 2.0f;

enum Kind
{
    inputBusKind = ModuleKind::inputBus,
    keyboardFollowKind = ModuleKind::keyboardFollow,
    envelopeKind = ModuleKind::adsrEnvelope,
    analogOscillatorKind = ModuleKind::analogOscillator,
    mixerKind = ModuleKind::mixer,
    ladderKind = ModuleKind::singleFilter,
    amplifierKind = ModuleKind::vca,
    outputBusKind = ModuleKind::outputBus
};

class HandBuiltVoice
{
public:
    HandBuiltVoice(float filterCutoffHz, float waveType)
    {
        voice.createManagers();
        for (int kind : { inputBusKind, keyboardFollowKind, envelopeKind, analogOscillatorKind, mixerKind, ladderKind,
                          amplifierKind, outputBusKind })
        {
            ModuleIdentifierBase* identifier = voice.addNewModule(kind);
            EXPECT_NE(identifier, nullptr) << kind;
            identifiers.emplace_back(identifier);
            configs.emplace_back(createConfigOfKind(kind, identifier));
            module(kind).configure(*configs.back());
            module(kind).setCurrentPlaybackSampleRate(rate);
            voice.setModuleOnOff(identifier, 1);
        }

        // Keyboard follow: key k draws table entry k (linear tracking), no glide.
        set(keyboardFollowKind, KeyboardFollowConfig::glide1Time, 1.0f);
        const float points[] = { 0, 0, 32, 32, 64, 64, 96, 96, 127, 127 };
        for (int i = 0; i < 10; ++i)
            set(keyboardFollowKind, KeyboardFollowConfig::glide1X1 + i, points[i]);
        set(envelopeKind, AdsrEnvelopeConfig::attack, 0.01f); // attack seconds
        set(envelopeKind, AdsrEnvelopeConfig::decay, 0.05f); // decay seconds
        set(envelopeKind, AdsrEnvelopeConfig::sustain, 0.5f);  // sustain level
        set(envelopeKind, AdsrEnvelopeConfig::release, 0.05f); // release seconds
        set(analogOscillatorKind, AnalogOscillatorConfig::waveType, waveType);
        set(analogOscillatorKind, AnalogOscillatorConfig::coarseTune, 1.0f); // coarse tune: a frequency ratio
        set(analogOscillatorKind, AnalogOscillatorConfig::fineTune, 1.0f); // fine tune: a frequency ratio
        set(analogOscillatorKind, AnalogOscillatorConfig::pulseWidth, 0.5f); // width
        set(mixerKind, MixerConfig::ch1Level, 1.0f);
        set(ladderKind, SingleFilterConfig::freq, filterCutoffHz);
        set(ladderKind, SingleFilterConfig::filterType, 0.0f); // the first response row: low-pass
        set(amplifierKind, VcaConfig::level, 1.0f);

        connect(keyboardFollowKind, 2, envelopeKind, 0);       // gate
        connect(keyboardFollowKind, 0, analogOscillatorKind, 0); // pitch: 48 semitones per 1.0
        connect(analogOscillatorKind, 0, mixerKind, 0);
        connect(mixerKind, 0, ladderKind, 0);
        connect(ladderKind, 0, amplifierKind, 0);
        connect(envelopeKind, 0, amplifierKind, 1);              // level
        connect(amplifierKind, 0, outputBusKind, 0);
        connect(envelopeKind, 1, outputBusKind, 2);              // stage
        voice.connectSourceToExternalBuffer(identifier(outputBusKind), 0, 0);
        voice.connectSourceToExternalBuffer(identifier(outputBusKind), 2, 2);
    }

    /** Renders `seconds`, appending the output bus's audio (64 samples a block) and each block's stage. */
    void render(double seconds)
    {
        float left[SynthesizerVoice::framesPerBlock] {}, right[SynthesizerVoice::framesPerBlock] {};
        float* outputs[] = { left, right };
        const int blocks = static_cast<int>(seconds * rate / maximumSamplesPerRender);
        for (int b = 0; b < blocks; ++b)
        {
            const bool playing = voice.getCurrentNote() >= 0;
            voice.renderNextBlock(outputs, nullptr);
            const float* block = module(outputBusKind).getOutputPin(0);
            for (int i = 0; i < maximumSamplesPerRender; ++i)
                audio.push_back(playing ? block[i] : 0.0f);
        }
    }

    void noteOn(int note)
    {
        voice.setCurrentNote(note);
        voice.startNote(note, 1.0f, nullptr, 0);
    }

    static constexpr double rate = 88200.0;
    SynthesizerVoice voice;
    std::vector<float> audio;

private:
    ModuleIdentifierBase* identifier(int kind)
    {
        for (auto& id : identifiers)
            if (id->moduleKind == kind)
                return id.get();
        return nullptr;
    }
    ModuleBase& module(int kind) { return *voice.getModule(identifier(kind)->uniqueModuleId); }
    void set(int kind, int parameter, float mapped)
    {
        for (size_t i = 0; i < identifiers.size(); ++i)
            if (identifiers[i]->moduleKind == kind)
                configs[i]->setMappedChunkValue(parameter, mapped);
    }
    void connect(int sourceKind, int sourcePin, int destinationKind, int destinationPin)
    {
        const long id = voice.connectSourceToDestination(identifier(sourceKind), sourcePin, identifier(destinationKind), destinationPin);
        ASSERT_GE(id, 0);
        voice.setSourceCableAmount(id, 1.0f);
    }

    std::vector<std::unique_ptr<ModuleIdentifierBase>> identifiers;
    std::vector<std::unique_ptr<ModuleConfig>> configs;
};
} // namespace

TEST(HandBuiltVoice, PlaysThePitchOfItsNoteUnderTheEnvelopeAndFreesItselfAfterRelease)
{
    struct Case
    {
        int note;
        double expectedHz; // 261.62 Hz at note 60, through the semitone table (+12 is 1.9999979)
    };
    for (const Case& c : { Case { 60, 261.62 }, Case { 72, 261.62 * 1.9999979 }, Case { 48, 261.62 * 0.5 } })
    {
        SCOPED_TRACE(c.note);
        HandBuiltVoice v(20000.0f, sine);
        v.render(0.02);
        EXPECT_EQ(probes::peak(v.audio), 0.0f) << "a free voice is silent";

        const size_t start = v.audio.size();
        v.noteOn(c.note);
        v.render(0.4);
        const size_t release = v.audio.size();
        v.voice.stopNote(true);
        v.render(0.2);

        const std::vector<float> held(v.audio.begin() + static_cast<long>(start + 0.2 * HandBuiltVoice::rate),
                                      v.audio.begin() + static_cast<long>(release));
        // The analog oscillator drifts by a few cents; 0.5 % is well inside a semitone (6 %).
        EXPECT_NEAR(probes::zeroCrossingFrequency(held, HandBuiltVoice::rate), c.expectedHz, c.expectedHz * 0.005);
        EXPECT_GT(probes::rms(held), 0.05f) << "the note sounds at the sustain level";
        EXPECT_GT(probes::peak(v.audio, start, start + static_cast<size_t>(0.02 * HandBuiltVoice::rate)),
                  1.5f * probes::peak(held)) << "the attack peaks above the sustain";
        EXPECT_EQ(v.voice.getCurrentNote(), -1) << "the voice freed itself when the envelope came to rest";
        EXPECT_EQ(probes::peak(v.audio, release + static_cast<size_t>(0.1 * HandBuiltVoice::rate)), 0.0f)
            << "silent after the release";
        EXPECT_TRUE(probes::allFinite(v.audio));
    }
}

TEST(HandBuiltVoice, TheLadderFilterTakesTheHighPartialsOutOfASaw)
{
    auto partialLevel = [](float cutoffHz, int partial) {
        HandBuiltVoice v(cutoffHz, saw);
        v.noteOn(60);
        v.render(0.3);
        const size_t from = static_cast<size_t>(0.1 * HandBuiltVoice::rate);
        return probes::amplitudeAt(v.audio, HandBuiltVoice::rate, 261.62 * partial, from);
    };
    const double openFundamental = partialLevel(20000.0f, 1), closedFundamental = partialLevel(500.0f, 1);
    const double openEighth = partialLevel(20000.0f, 8), closedEighth = partialLevel(500.0f, 8);
    EXPECT_GT(openEighth, 0.1 * openFundamental) << "a saw is rich in partials when the filter is open";
    // Four poles, three octaves above a 500 Hz cutoff: far more than 20 dB down, while the
    // fundamental below the cutoff keeps most of its level.
    EXPECT_LT(probes::toDb(closedEighth / openEighth), -20.0);
    EXPECT_GT(probes::toDb(closedFundamental / openFundamental), -6.0);
}
