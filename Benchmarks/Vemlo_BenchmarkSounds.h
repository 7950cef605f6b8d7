#pragma once

// The sounds the benchmark measures, and the synthesizer operations they are made of. The
// reference-render test plays the same settings on a bare synthesizer, bit for bit; the benchmark
// lays them over the start sound of the real processor and plays them through its processBlock.

#include "Common/Engine/Vemlo_Synthesizer.h"
#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "Modules/ModuleIdentifierBase.h"

#include <memory>

namespace benchmarkSounds
{
constexpr double deviceRateHz = 48000.0;
constexpr int synthesizerBlock = 82;

/** The synthesizer with the operations a sound is made of: a bare one of its own, or the one a
    processor owns (borrowed; the processor must outlive the instrument). */
class Instrument
{
public:
    Instrument() : owned(std::make_unique<VemloSynthesizer>(nullptr)), synth(owned.get())
    {
        synth->initalizeInternal();
        synth->setCurrentPlaybackSampleRate(2.0 * deviceRateHz);
    }
    explicit Instrument(VemloSynthesizer& borrowed) : synth(&borrowed) {}

    void on(int position, int onOff = 1) { synth->setModuleOnOff(synth->getModuleIdentifier(position), onOff); }
    void set(int position, int parameter, float mapped)
    {
        const int layer = synth->getModuleIdentifier(position)->moduleType;
        synth->setParameter(position, parameter, 0.5f, mapped, layer);
    }
    void cable(int source, int sourcePin, int destination, int destinationPin, float amount)
    {
        const CableIdentifier made = synth->connectSourceToDestination(
            synth->getModuleIdentifier(source), sourcePin, synth->getModuleIdentifier(destination), destinationPin);
        synth->setSourceCableAmount(made, amount);
    }
    void noteOn(int note, float velocity = 0.8f) { post(QorlMessageCode::noteOn, note, velocity); }
    void noteOff(int note) { post(QorlMessageCode::noteOff, note, 0.0f); }

    /** One renderNextBlock call of `frames` frames into `left` and `right`. */
    void call(float* left, float* right, int frames)
    {
        float* outputs[2] = { left, right };
        synth->renderNextBlock(outputs, frames);
    }

private:
    std::unique_ptr<VemloSynthesizer> owned;

public:
    VemloSynthesizer* synth;

private:
    void post(int code, int note, float velocity)
    {
        QorlMessage m;
        m.messageCode = code;
        m.intValue1 = 1;
        m.intValue2 = note;
        m.floatValue1 = velocity;
        synth->handleQorlMessage(&m);
    }
};

/** What every sound shares: the keyboard follows at the key at once, the four oscillators of one
    kind following the keyboard into the mixer, envelope 1 opening the amplifier, a master volume
    of 1 and a preset tempo. */
inline void commonVoice(Instrument& in, bool wavetableOscillators)
{
    in.set(1, 0, 0.99999f); // keyboard glide: at the key's pitch within a block
    in.set(41, 0, 0.99999f);
    for (int k = 0; k < 4; ++k)
    {
        if (wavetableOscillators)
        {
            const int oscillator = 7 + k;
            in.on(oscillator);
            in.set(oscillator, 0, static_cast<float>(2 + k)); // two tables, blended
            in.set(oscillator, 1, static_cast<float>(7 + k));
            in.set(oscillator, 2, 0.5f);
            in.set(oscillator, 3, 1.0f); // coarse tune ratio
            in.set(oscillator, 4, 1.0f + 0.002f * k);
            in.cable(1, 0, oscillator, 0, 1.0f);
        }
        else
        {
            const int oscillator = 11 + k;
            in.on(oscillator);
            in.set(oscillator, 0, 2.0f); // saw
            in.set(oscillator, 1, 1.0f); // coarse tune ratio
            in.set(oscillator, 2, 1.0f + 0.002f * k);
            in.set(oscillator, 4, 0.5f);
            in.cable(1, 0, oscillator, 0, 1.0f);
        }
        in.set(15, k, 0.25f); // mixer channel level
    }
    in.on(2);
    in.set(2, 0, 0.01f); // attack seconds
    in.set(2, 1, 0.3f);
    in.set(2, 2, 0.7f);
    in.set(2, 3, 0.5f);
    in.cable(2, 0, 37, 1, 1.0f);
    in.set(37, 0, 0.8f);
    in.set(synthesizerBlock, 6, 120.0f); // PresetBpm; below 5 the tempo is handed out every call
    in.set(synthesizerBlock, 9, 1.0f);
}

/** Four analog saws into the single filter, the insert and master slots passed through. */
inline void fullSound(Instrument& in)
{
    commonVoice(in, false);
    in.on(25);
    in.set(25, 0, 1800.0f); // cutoff Hz
    in.set(25, 1, 1.5f);    // resonance
    in.set(25, 2, 3.0f);    // four-pole low-pass
    for (int bypass : { 24, 36, 62, 71, 80 })
        in.on(bypass);
}

/** Every slot on with its most expensive alternative, as measured with 32 voices: the wavetable
    oscillators (about three times an analog one), the phaser filter in both insert slots, the dual
    filter, noise, feedback, envelopes in all five modulation slots (per voice; an LFO or sequencer
    runs once), and reverb, chorus and ping-pong echo in the master slots. The arpeggiator stays off:
    it would play one note at a time. */
inline void heaviestSound(Instrument& in)
{
    commonVoice(in, true);
    in.on(26);
    in.set(26, 0, 1800.0f); // cutoffs Hz
    in.set(26, 1, 1.5f);
    in.set(26, 2, 3.0f);
    in.set(26, 3, 900.0f);
    in.set(26, 4, 1.0f);
    in.set(26, 5, 1.0f);
    in.set(26, 6, 1.0f); // parallel
    for (int insert : { 21, 33 })
    {
        in.on(insert);
        in.set(insert, 0, 0.7f);   // mix
        in.set(insert, 1, 800.0f); // Hz
        in.set(insert, 2, 0.5f);
        in.set(insert, 3, 4.0f); // notches
        in.set(insert, 4, 1.0f);
    }
    in.on(52); // noise into mixer channel 5
    in.set(52, 2, 3000.0f);
    in.set(15, 4, 0.1f);
    in.on(38); // feedback into mixer channel 6
    in.set(38, 0, 1.0f);
    in.set(38, 1, 0.3f);
    in.set(15, 5, 0.2f);
    for (int envelope = 3; envelope <= 6; ++envelope)
    {
        in.on(envelope);
        in.set(envelope, 0, 0.2f);
        in.set(envelope, 1, 0.5f);
        in.set(envelope, 2, 0.5f);
        in.set(envelope, 3, 1.0f);
    }
    const int reverb = 56, chorus = 69, pingPong = 77;
    for (int effect : { reverb, chorus, pingPong })
    {
        in.on(effect);
        in.set(effect, 0, 0.5f); // mix
    }
    in.set(reverb, 1, 0.02f);     // predelay seconds
    in.set(reverb, 2, 0.7f);      // diffusion
    in.set(reverb, 3, 0.8f);      // size
    in.set(reverb, 4, 100.0f);    // low cut Hz
    in.set(reverb, 5, 8000.0f);   // high cut Hz
    in.set(reverb, 6, 1.0f);      // output volume
    in.set(reverb, 7, 50.0f);     // input low cut Hz
    in.set(reverb, 8, 12000.0f);  // input high cut Hz
    in.set(chorus, 1, 0.5f);      // rate Hz
    in.set(chorus, 2, 0.5f);      // depth
    in.set(chorus, 6, 0.02f);     // delay seconds
    in.set(chorus, 7, 1.0f);      // spread
    in.set(chorus, 8, 1.0f);      // output volume
    in.set(pingPong, 1, 0.3f);    // pong time seconds
    in.set(pingPong, 2, 0.4f);    // ping time seconds
    in.set(pingPong, 3, 0.5f);    // feedback
    in.set(pingPong, 4, 100.0f);  // low cut Hz
    in.set(pingPong, 5, 8000.0f); // high cut Hz
    in.set(pingPong, 7, 1.0f);    // output volume
}
} // namespace benchmarkSounds
