// Measures how much of one core the whole instrument needs: it makes the real audio processor as
// the application does (device rate 48 kHz, synthesizer rate 96 kHz, the start sound loaded), lays
// a sound over it through the synthesizer's own switch, cable and parameter operations, holds notes
// sent as MIDI, renders 20 seconds in 32-frame calls of processBlock and prints the real-time
// factor, seconds of audio per second of CPU time (user and system, from getrusage). A factor of 10
// means a tenth of one core.
//
// Usage: vemlo_benchmark             a full sound (four oscillators, filter): 32 voices and 1
//                                    voice, in normal and in economy mode
//        vemlo_benchmark --heaviest  the heaviest sound the slots allow, 32 voices, both modes

#include "Vemlo_BenchmarkSounds.h"

#include "Folders/Qorl_FolderManager.h"
#include "Standalone/Vemlo_AudioProcessor.h"
#include "Synthesizer/WavetableManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
using namespace benchmarkSounds;

constexpr double renderedSeconds = 20.0;
constexpr int framesPerCall = 32;

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t)
    { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/** Renders `seconds` in 32-frame calls of processBlock, the first with `midi`; returns the RMS of
    the first channel. */
double render(VemloAudioProcessor& processor, double seconds, juce::MidiBuffer& midi)
{
    juce::AudioBuffer<float> buffer(2, framesPerCall);
    juce::MidiBuffer none;
    double sum = 0.0;
    const long calls = std::lround(seconds * deviceRateHz / framesPerCall);
    for (long call = 0; call < calls; ++call)
    {
        buffer.clear();
        processor.processBlock(buffer, call == 0 ? midi : none);
        const float* first = buffer.getReadPointer(0);
        for (int i = 0; i < framesPerCall; ++i)
            sum += static_cast<double>(first[i]) * first[i];
    }
    return calls > 0 ? std::sqrt(sum / static_cast<double>(calls * framesPerCall)) : 0.0;
}

struct Figure
{
    double realTimeFactor;
    double rms;
};

Figure measure(void (*sound)(Instrument&), int voices, bool economy)
{
    std::unique_ptr<VemloAudioProcessor> processor(static_cast<VemloAudioProcessor*>(createPluginFilter()));
    processor->prepareToPlay(deviceRateHz, framesPerCall);
    Instrument in(*processor->getSynthesizer());
    sound(in);
    in.set(synthesizerBlock, SynthesizerModuleConfig::voicePolyphony, 32.0f);
    in.set(synthesizerBlock, SynthesizerModuleConfig::econMode, economy ? 1.0f : 0.0f);
    juce::MidiBuffer none, notes;
    render(*processor, 0.01, none); // the arpeggiator's first run
    for (int v = 0; v < voices; ++v)
        notes.addEvent(juce::MidiMessage::noteOn(1, 36 + v, 0.8f), 0);
    render(*processor, 0.5, notes); // every voice past its attack
    const double start = cpuSeconds();
    const double rms = render(*processor, renderedSeconds, none);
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
    // The engine's objects post through JUCE's message queue, as in the application.
    struct MessageManagerScope
    {
        MessageManagerScope() { juce::MessageManager::getInstance(); }
        ~MessageManagerScope()
        {
            juce::DeletedAtShutdown::deleteAll();
            juce::MessageManager::deleteInstance();
        }
    } messageManager;
    // The wavetables and the start sound come from the support folder, as in the application.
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
