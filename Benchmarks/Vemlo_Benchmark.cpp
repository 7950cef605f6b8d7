// Measures how much of one core the whole instrument needs: it builds the instrument as the audio
// processor does (device rate 48 kHz, synthesizer rate 96 kHz), sets a sound through the
// synthesizer's own switch, cable and parameter operations, holds notes, renders 20 seconds in
// 32-frame calls of renderNextBlock and prints the real-time factor, seconds of audio per second of
// CPU time (user and system, from getrusage). A factor of 10 means a tenth of one core.
//
// Usage: vemlo_benchmark             a full sound (four oscillators, filter): 32 voices and 1
//                                    voice, in normal and in economy mode
//        vemlo_benchmark --heaviest  the heaviest sound the slots allow, 32 voices, both modes

#include "Common/Engine/Vemlo_Synthesizer.h"
#include "Folders/Qorl_FolderManager.h"
#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Synthesizer/WavetableManager.h"

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
constexpr double deviceRateHz = 48000.0;
constexpr double renderedSeconds = 20.0;
constexpr int framesPerCall = 32;
constexpr int synthesizerBlock = 82;

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t)
    { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/** The synthesizer with the operations a sound is made of. */
class Instrument
{
public:
    Instrument() : synth(std::make_unique<VemloSynthesizer>(nullptr))
    {
        synth->initalizeInternal();
        synth->setCurrentPlaybackSampleRate(2.0 * deviceRateHz);
    }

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
    void noteOn(int note)
    {
        QorlMessage m;
        m.messageCode = QorlMessageCode::noteOn;
        m.intValue1 = 1;
        m.intValue2 = note;
        m.floatValue1 = 0.8f;
        synth->handleQorlMessage(&m);
    }

    /** Renders `seconds` in 32-frame calls; returns the RMS of the first output. */
    double render(double seconds)
    {
        float left[framesPerCall], right[framesPerCall];
        float* outputs[2] = { left, right };
        double sum = 0.0;
        const long calls = std::lround(seconds * deviceRateHz / framesPerCall);
        for (long call = 0; call < calls; ++call)
        {
            synth->renderNextBlock(outputs, framesPerCall);
            for (float sample : left)
                sum += static_cast<double>(sample) * sample;
        }
        return calls > 0 ? std::sqrt(sum / static_cast<double>(calls * framesPerCall)) : 0.0;
    }

    std::unique_ptr<VemloSynthesizer> synth;
};

/** What every sound shares: the keyboard follows at the key at once, the four oscillators of one
    kind following the keyboard into the mixer, envelope 1 opening the amplifier, a master volume
    of 1 and a preset tempo. */
void commonVoice(Instrument& in, bool wavetableOscillators)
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
void fullSound(Instrument& in)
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
void heaviestSound(Instrument& in)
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
    in.set(reverb, 2, 0.7f); // diffusion
    in.set(reverb, 3, 0.8f); // size
    in.set(chorus, 1, 0.5f); // rate Hz
    in.set(chorus, 2, 0.5f);
    in.set(chorus, 6, 0.02f); // delay seconds
    in.set(pingPong, 1, 0.3f);
    in.set(pingPong, 2, 0.4f);
    in.set(pingPong, 3, 0.5f);
}

struct Figure
{
    double realTimeFactor;
    double rms;
};

Figure measure(void (*sound)(Instrument&), int voices, bool economy)
{
    Instrument in;
    sound(in);
    in.set(synthesizerBlock, 0, 32.0f);
    in.set(synthesizerBlock, 10, economy ? 1.0f : 0.0f);
    in.render(0.01); // the arpeggiator's first run
    for (int v = 0; v < voices; ++v)
        in.noteOn(36 + v);
    in.render(0.5); // every voice past its attack
    const double start = cpuSeconds();
    const double rms = in.render(renderedSeconds);
    const double cpu = cpuSeconds() - start;
    return { cpu > 0.0 ? renderedSeconds / cpu : 0.0, rms };
}

void report(const char* soundName, void (*sound)(Instrument&), int voices, bool economy)
{
    const Figure f = measure(sound, voices, economy);
    std::printf("%-14s %2d voice%s %-8s  real-time factor %7.2f  (%6.2f %% of one core)  output RMS %.3f\n", soundName,
                voices, voices == 1 ? " " : "s", economy ? "economy" : "normal", f.realTimeFactor,
                f.realTimeFactor > 0.0 ? 100.0 / f.realTimeFactor : 0.0, f.rms);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    const bool heaviest = argc > 1 && std::strcmp(argv[1], "--heaviest") == 0;
    if (argc > 1 && !heaviest)
    {
        std::fprintf(stderr, "usage: %s [--heaviest]\n", argv[0]);
        return 2;
    }
    // The wavetables come from the support folder, as in the application.
    FolderManager::setProductName("Vemlo");

    std::printf("Vemlo engine benchmark: device rate %.0f Hz (synthesizer %.0f Hz), %.0f s rendered per line in "
                "%d-frame calls; real-time factor = seconds of audio per CPU second\n",
                deviceRateHz, 2.0 * deviceRateHz, renderedSeconds, framesPerCall);
    if (heaviest)
    {
        WavetableManager wavetables;
        wavetables.loadWavetables();
        const int loaded = wavetables.getNumberOfWavetables();
        std::printf(
            "%d wavetables in %s%s\n", loaded,
            FolderManager::getInstance()->wavetablesFolder.getFullPathName().toRawUTF8(),
            loaded == 0
                ? " (none: the wavetable oscillators play silence and cost little; run scripts/install-wavetables.sh)"
                : "");
        report("heaviest sound", heaviestSound, 32, false);
        report("heaviest sound", heaviestSound, 32, true);
        return 0;
    }
    for (bool economy : { false, true })
        for (int voices : { 32, 1 })
            report("full sound", fullSound, voices, economy);
    return 0;
}
