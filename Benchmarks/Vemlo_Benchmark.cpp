// Measures how much of one core the whole instrument needs, per sound: it makes the real audio
// processor as the application does (createPluginFilter, prepareToPlay at a 48 kHz device rate, so
// the synthesizer runs at 96 kHz; the start sound of a fresh support folder, which is the built-in
// default sound), lays a sound over it, holds notes sent as MIDI and plays device blocks through
// processBlock. It prints, per sound and mode (normal, economy), the CPU seconds per second of audio
// (CPU time of the rendering thread) and the wall time of each processBlock call at the median,
// p99, p99.9 and longest, with the number of calls over their real-time budget (the block's
// duration), and the output's peak.
//
// Usage: vemlo_benchmark [--sound default|full|heaviest]... [--voices 1..32] [--block 32|256|512]
//                        [--seconds S] [--mode normal|economy|both] [--kernels sse2|avx|avx2|avx512]
//                        [--wavetables FOLDER]
// Without --sound every sound plays. The heaviest sound plays the factory wavetables, which the
// benchmark installs into its temporary support folder (from --wavetables, by default the
// repository's Resources/Wavetables); without them it refuses to run. --kernels limits the vector
// kernels to an older CPU's instruction set.

#include "Vemlo_BenchmarkSounds.h"
#include "Vemlo_CallTimes.h"

#include "Folders/Qorl_FolderListing.h"
#include "Folders/Qorl_FolderManager.h"
#include "Modules/VectorKernels.h"
#include "Standalone/Vemlo_AudioProcessor.h"
#include "Synthesizer/WavetableManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#ifndef VEMLO_FACTORY_WAVETABLES
#define VEMLO_FACTORY_WAVETABLES ""
#endif

namespace
{
using namespace benchmarkSounds;

/** A sound the benchmark plays: laid over the start sound (null: the start sound itself), with
    the master volume that keeps 32 voices of it within full scale (the work stays the same; only
    the level comes down). */
struct Sound
{
    const char* name;
    void (*setUp)(Instrument&);
    float masterVolume;
    bool needsWavetables;
};

const Sound sounds[] = {
    { "default", nullptr, 0.1f, false },
    { "full", fullSound, 0.06f, false },
    { "heaviest", heaviestSound, 0.012f, true },
};

const char* const levelNames[] = { "sse2", "avx", "avx2", "avx512" };

struct Options
{
    std::vector<const Sound*> chosen;
    int voices = 32;
    int block = 32;
    double seconds = 20.0;
    bool normal = true, economy = true;
    KernelLevel kernels = KernelLevel::avx512;
    std::string wavetables = VEMLO_FACTORY_WAVETABLES;
};

/** Which module positions a bare synthesizer has switched on: a sound laid over the start sound
    starts from these switches, as it does in the reference renders. */
struct BareSwitches
{
    static constexpr int positions = ModuleId::synthesizerModule;
    bool on[positions] {};

    BareSwitches()
    {
        Instrument bare;
        for (int id = 0; id < positions; ++id)
            on[id] = bare.synth->getModuleOnOff(bare.synth->getModuleIdentifier(id)) != 0;
    }

    /** The start sound's cables removed and every position switched as in a bare synthesizer. */
    void apply(Instrument& in) const
    {
        in.synth->RemoveAllUserConnections();
        for (int id = 0; id < positions; ++id)
            in.on(id, on[id] ? 1 : 0);
    }
};

struct Run
{
    double cpuPerAudioSecond;
    CallFigures calls;
    float peak;
};

/** Plays `calls` device blocks through the processor, `firstEvents` in the first; records each
    call's wall time into `times` when given, and the largest output sample into `peak`. */
void play(VemloAudioProcessor& processor, juce::AudioBuffer<float>& buffer, long calls, juce::MidiBuffer& firstEvents,
          std::vector<double>* times, float& peak)
{
    juce::MidiBuffer none;
    const int frames = buffer.getNumSamples();
    for (long call = 0; call < calls; ++call)
    {
        juce::MidiBuffer& events = call == 0 ? firstEvents : none;
        const double start = secondsOn(CLOCK_MONOTONIC);
        processor.processBlock(buffer, events);
        if (times != nullptr)
            (*times)[static_cast<size_t>(call)] = secondsOn(CLOCK_MONOTONIC) - start;
        for (int channel = 0; channel < 2; ++channel)
        {
            const float* samples = buffer.getReadPointer(channel);
            for (int i = 0; i < frames; ++i)
                peak = std::max(peak, std::abs(samples[i]));
        }
    }
}

Run measure(const Sound& sound, const Options& options, const BareSwitches& bare, bool economy)
{
    std::unique_ptr<VemloAudioProcessor> processor(static_cast<VemloAudioProcessor*>(createPluginFilter()));
    processor->prepareToPlay(deviceRateHz, options.block);
    Instrument in(*processor->getSynthesizer());
    if (sound.setUp != nullptr)
    {
        bare.apply(in);
        sound.setUp(in);
    }
    in.set(synthesizerBlock, SynthesizerModuleConfig::masterVolume, sound.masterVolume);
    in.set(synthesizerBlock, SynthesizerModuleConfig::voicePolyphony, 32.0f);
    in.set(synthesizerBlock, SynthesizerModuleConfig::econMode, economy ? 1.0f : 0.0f);

    juce::AudioBuffer<float> buffer(2, options.block);
    juce::MidiBuffer none, notes;
    float peak = 0.0f;
    const auto callsIn = [&options](double seconds)
    { return std::max(1L, std::lround(seconds * deviceRateHz / options.block)); };
    play(*processor, buffer, 1, none, nullptr, peak); // the arpeggiator's first run
    for (int v = 0; v < options.voices; ++v)
        notes.addEvent(juce::MidiMessage::noteOn(1, 36 + v, 0.8f), 0);
    play(*processor, buffer, callsIn(0.5), notes, nullptr, peak); // every voice past its attack

    peak = 0.0f;
    const long calls = callsIn(options.seconds);
    std::vector<double> times(static_cast<size_t>(calls));
    const double start = secondsOn(CLOCK_THREAD_CPUTIME_ID);
    play(*processor, buffer, calls, none, &times, peak);
    const double cpu = secondsOn(CLOCK_THREAD_CPUTIME_ID) - start;
    const double audioSeconds = static_cast<double>(calls) * options.block / deviceRateHz;
    return { cpu / audioSeconds, figuresOf(times, options.block / deviceRateHz), peak };
}

void report(const Sound& sound, const Options& options, const BareSwitches& bare, bool economy)
{
    const Run r = measure(sound, options, bare, economy);
    const double ms = 1e3;
    std::printf("%-9s %-8s %8.4f %9.4f %9.4f %9.4f %9.4f %7ld %7.3f\n", sound.name, economy ? "economy" : "normal",
                r.cpuPerAudioSecond, ms * r.calls.median, ms * r.calls.p99, ms * r.calls.p999, ms * r.calls.longest,
                r.calls.overBudget, static_cast<double>(r.peak));
    std::fflush(stdout);
}

/** Copies the factory wavetables into the support folder, which must hold none yet; returns the
    number the engine loads from it afterwards (0 when there were none to copy). */
int installWavetables(const std::string& factoryFolder)
{
    const juce::File factory(juce::String(factoryFolder.c_str()));
    juce::Array<juce::File> tables;
    if (factoryFolder.empty() || !factory.isDirectory() ||
        QorlFolderListing::list(factory, QorlFolderListing::Kind::files, ".wdf", tables) <= 0)
        return 0;
    const juce::File target = FolderManager::getInstance()->wavetablesFolder;
    if (!target.createDirectory())
        return 0;
    for (const juce::File& table : tables)
        if (!table.copyFileTo(target.getChildFile(table.getFileName())))
            return 0;
    WavetableManager wavetables;
    wavetables.loadWavetables();
    return wavetables.getNumberOfWavetables();
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (value == nullptr)
            return false;
        ++i;
        if (std::strcmp(option, "--sound") == 0)
        {
            const Sound* found = nullptr;
            for (const Sound& s : sounds)
                if (std::strcmp(s.name, value) == 0)
                    found = &s;
            if (found == nullptr)
                return false;
            options.chosen.push_back(found);
        }
        else if (std::strcmp(option, "--voices") == 0)
            options.voices = std::atoi(value);
        else if (std::strcmp(option, "--block") == 0)
            options.block = std::atoi(value);
        else if (std::strcmp(option, "--seconds") == 0)
            options.seconds = std::atof(value);
        else if (std::strcmp(option, "--mode") == 0)
        {
            const bool both = std::strcmp(value, "both") == 0;
            options.normal = both || std::strcmp(value, "normal") == 0;
            options.economy = both || std::strcmp(value, "economy") == 0;
            if (!options.normal && !options.economy)
                return false;
        }
        else if (std::strcmp(option, "--kernels") == 0)
        {
            const auto named = std::find_if(std::begin(levelNames), std::end(levelNames),
                                            [value](const char* name) { return std::strcmp(name, value) == 0; });
            if (named == std::end(levelNames))
                return false;
            options.kernels = static_cast<KernelLevel>(named - std::begin(levelNames));
        }
        else if (std::strcmp(option, "--wavetables") == 0)
            options.wavetables = value;
        else
            return false;
    }
    if (options.chosen.empty())
        for (const Sound& s : sounds)
            options.chosen.push_back(&s);
    const bool knownBlock = options.block == 32 || options.block == 256 || options.block == 512;
    return options.voices >= 1 && options.voices <= 32 && knownBlock && options.seconds > 0.0 && options.seconds <= 600.0;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: %s [--sound default|full|heaviest]... [--voices 1..32] [--block 32|256|512]\n"
                     "       [--seconds S] [--mode normal|economy|both] [--kernels sse2|avx|avx2|avx512]\n"
                     "       [--wavetables FOLDER]\n",
                     argv[0]);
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

    // A support folder of its own: the wavetables the heaviest sound plays are the factory set,
    // whatever the player's folder holds.
    const juce::File home = juce::File::createTempFile("vemlo-benchmark");
    if (!home.createDirectory())
        return 1;
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    FolderManager::setProductName("Vemlo");
    struct FolderScope
    {
        juce::File folder;
        ~FolderScope()
        {
            FolderManager::deleteInstance();
            folder.deleteRecursively();
        }
    } removeHome { home };

    const bool wanted = std::any_of(options.chosen.begin(), options.chosen.end(),
                                    [](const Sound* s) { return s->needsWavetables; });
    if (wanted && installWavetables(options.wavetables) == 0)
    {
        std::fprintf(stderr,
                     "the heaviest sound plays the factory wavetables, and none were found in \"%s\"; "
                     "name their folder with --wavetables\n",
                     options.wavetables.c_str());
        return 1;
    }

    const KernelLevel level = limitKernelLevel(options.kernels);
    const BareSwitches bare;
    std::printf("Vemlo benchmark: the audio processor, %d voices, device rate %.0f Hz, %d-frame calls (budget %.3f "
                "ms), %.0f s per line, %s kernels\n",
                options.voices, deviceRateHz, options.block, 1e3 * options.block / deviceRateHz, options.seconds,
                levelNames[static_cast<int>(level)]);
    std::printf("%-9s %-8s %8s %9s %9s %9s %9s %7s %7s\n", "sound", "mode", "CPU s/s", "median ms", "p99 ms",
                "p99.9 ms", "max ms", "over", "peak");
    for (const Sound* sound : options.chosen)
        for (bool economy : { false, true })
            if (economy ? options.economy : options.normal)
                report(*sound, options, bare, economy);
    return 0;
}
