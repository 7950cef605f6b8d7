// Reference renders of the whole instrument.
//
// Why: the render path and the hot modules are tuned for speed (the order in which voices and
// modules run, kernels that advance several voices at once), and every such change must leave the
// sound as it was. These tests play the benchmark's sounds (Benchmarks/) through the whole
// instrument with a fixed pattern of notes, stealing and an economy-mode switch, at every kernel
// level the CPU runs (SSE2, AVX, AVX2, AVX-512: Modules/VectorKernels.h), and compare both outputs
// with the renders committed in Tests/Engine/ReferenceRenders/ (little-endian 32-bit floats, left
// and right interleaved, one second at 48 kHz).
//
// Tolerance: every sample within 1e-6 of the render's peak (-120 dB). The renders depend on the
// compiler's and the C library's rounding (exp, the tables' transforms), and on this toolchain they
// come out the same to the bit at every level (the saturators' tanh is the engine's own,
// VectorMath.h, the same bits at every level). A real change of the sound (a coefficient, a lost
// cable, a block out of order) moves samples by far more.
//
// Regenerate (only when a change of the sound is meant, and say why in the commit):
//   VEMLO_WRITE_REFERENCE_RENDERS=1 <build>/Tests/vemlo_engine_tests --gtest_filter='ReferenceRender*'
// rewrites the files in place; commit them with the change.

#include "../../Benchmarks/Vemlo_BenchmarkSounds.h"
#include "Engine/RepositoryFolder.h"
#include "Engine/ScopedSupportHome.h"
#include "Folders/Qorl_FolderListing.h"
#include "Modules/VectorKernels.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
using namespace benchmarkSounds;

constexpr int framesPerCall = 32;
constexpr int renderedFrames = 48000;
// Every sample within this share of the reference's peak (see the top of the file).
constexpr double relativeTolerance = 1e-6;

/** The note pattern: chords that overlap, releases, more notes than voices (stealing) and the
    switch to economy mode halfway, at fixed frames; velocities differ from note to note. */
enum class Action
{
    notesOn,
    notesOff,
    economyOn
};
struct Event
{
    int frame;
    Action action;
    int firstNote, lastNote;
};
constexpr Event pattern[] = {
    { 0, Action::notesOn, 36, 59 },        { 9600, Action::notesOff, 36, 43 }, { 14400, Action::notesOn, 60, 77 },
    { 28800, Action::economyOn, 0, 0 },    { 33600, Action::notesOff, 44, 59 }, { 38400, Action::notesOn, 40, 47 },
};

/** Interleaved left and right output of `sound` played with the pattern, in 32-frame calls. */
std::vector<float> play(void (*sound)(Instrument&), void (*perVoiceCutoff)(Instrument&))
{
    Instrument in;
    sound(in);
    perVoiceCutoff(in);
    in.set(synthesizerBlock, SynthesizerModuleConfig::voicePolyphony, 32.0f);
    float left[framesPerCall], right[framesPerCall];
    in.call(left, right, framesPerCall); // the arpeggiator's first run

    std::vector<float> out;
    out.reserve(2 * renderedFrames);
    size_t next = 0;
    for (int frame = 0; frame < renderedFrames; frame += framesPerCall)
    {
        for (; next < std::size(pattern) && pattern[next].frame <= frame; ++next)
        {
            const Event& e = pattern[next];
            for (int note = e.firstNote; note <= e.lastNote; ++note)
                if (e.action == Action::notesOn)
                    in.noteOn(note, 0.4f + 0.025f * static_cast<float>(note % 24));
                else if (e.action == Action::notesOff)
                    in.noteOff(note);
            if (e.action == Action::economyOn)
                in.set(synthesizerBlock, SynthesizerModuleConfig::econMode, 1.0f);
        }
        in.call(left, right, framesPerCall);
        for (int i = 0; i < framesPerCall; ++i)
        {
            out.push_back(left[i]);
            out.push_back(right[i]);
        }
    }
    return out;
}

void compareWithReference(const std::vector<float>& rendered, const char* fileName)
{
    float loudest = 0.0f;
    for (float sample : rendered)
        loudest = std::max(loudest, std::abs(sample));
    ASSERT_GT(loudest, 0.1f) << "a silent render guards nothing";

    const juce::File folder = repositoryFolder("Tests/Engine/ReferenceRenders");
    ASSERT_NE(folder, juce::File()) << "the repository is not above the working directory or the test binary";
    const juce::File file = folder.getChildFile(fileName);
    if (std::getenv("VEMLO_WRITE_REFERENCE_RENDERS") != nullptr)
    {
        ASSERT_TRUE(folder.createDirectory());
        ASSERT_TRUE(file.replaceWithData(rendered.data(), rendered.size() * sizeof(float)));
        std::printf("wrote %s\n", file.getFullPathName().toRawUTF8());
        return;
    }
    juce::MemoryBlock stored;
    ASSERT_TRUE(file.loadFileAsData(stored)) << "no reference render " << file.getFullPathName();
    ASSERT_EQ(stored.getSize(), rendered.size() * sizeof(float)) << file.getFullPathName();

    std::vector<float> expected(rendered.size());
    std::memcpy(expected.data(), stored.getData(), stored.getSize());
    double peak = 0.0;
    for (float sample : expected)
        peak = std::max(peak, static_cast<double>(std::abs(sample)));
    const double tolerance = relativeTolerance * peak;

    size_t differing = 0, outside = 0, first = 0;
    double largestDifference = 0.0;
    for (size_t i = 0; i < rendered.size(); ++i)
    {
        std::uint32_t a, b;
        std::memcpy(&a, &rendered[i], sizeof a);
        std::memcpy(&b, &expected[i], sizeof b);
        if (a == b)
            continue;
        ++differing;
        // A NaN differs by NaN, which no tolerance admits.
        const double difference = std::abs(static_cast<double>(rendered[i]) - expected[i]);
        if (!(difference <= tolerance) && outside++ == 0)
            first = i;
        largestDifference = std::max(largestDifference, difference);
    }
    EXPECT_EQ(outside, 0u) << "first sample past the tolerance: frame " << first / 2
                           << (first % 2 == 0 ? " left" : " right") << ", rendered " << rendered[first]
                           << " instead of " << expected[first] << "; " << differing << " samples differ, by at most "
                           << largestDifference << " (tolerance " << tolerance << ")";
}

/** Every kernel level this CPU runs, narrowest first: each renders the same sound. */
std::vector<KernelLevel> levelsToRender()
{
    std::vector<KernelLevel> levels;
    for (int level = 0; level <= static_cast<int>(widestKernelLevel()); ++level)
        levels.push_back(static_cast<KernelLevel>(level));
    return levels;
}

/** Renders `sound` at every kernel level and compares each render with the reference. */
void compareAtEveryLevel(void (*sound)(Instrument&), void (*perVoiceCutoff)(Instrument&), const char* fileName,
                         std::vector<float>* widest = nullptr)
{
    for (KernelLevel level : levelsToRender())
    {
        SCOPED_TRACE(testing::Message() << "kernel level " << static_cast<int>(level));
        limitKernelLevel(level);
        const std::vector<float> out = play(sound, perVoiceCutoff);
        limitKernelLevel(widestKernelLevel());
        compareWithReference(out, fileName);
        if (widest != nullptr)
            *widest = out;
    }
}

// The envelope on the cutoff gives every voice its own filter settings, block by block.
void envelopeOnSingleFilter(Instrument& in)
{
    in.cable(ModuleId::adsrEnvelope1, 0, ModuleId::singleFilter, 1, 0.3f);
}
void envelopeOnDualFilter(Instrument& in)
{
    in.cable(ModuleId::adsrEnvelope2, 0, ModuleId::dualFilter, 1, 0.3f);
    in.cable(ModuleId::adsrEnvelope1, 0, ModuleId::dualFilter, 2, -0.2f);
}
} // namespace

TEST(ReferenceRender, BypassedSoundMatchesItsReference)
{
    compareAtEveryLevel(bypassedSound, envelopeOnSingleFilter, "BypassedSound.f32");
}

TEST(ReferenceRender, FullSoundMatchesItsReference)
{
    compareAtEveryLevel(fullSound, envelopeOnSingleFilter, "FullSound.f32");
}

TEST(ReferenceRender, HeaviestSoundMatchesItsReference)
{
    // The factory wavetables, as the benchmark plays them, from a private support folder.
    ScopedSupportHome home;
    const juce::File folder = FolderManager::getInstance()->wavetablesFolder;
    ASSERT_TRUE(folder.createDirectory());
    const juce::File factory = repositoryFolder("Resources/Wavetables");
    ASSERT_NE(factory, juce::File()) << "the repository is not above the working directory or the test binary";
    juce::Array<juce::File> tables;
    QorlFolderListing::list(factory, QorlFolderListing::Kind::files, ".wdf", tables);
    ASSERT_GE(tables.size(), 12) << "the factory wavetables in " << factory.getFullPathName();
    for (const juce::File& table : tables)
        ASSERT_TRUE(table.copyFileTo(folder.getChildFile(table.getFileName())));

    std::vector<float> out;
    compareAtEveryLevel(heaviestSound, envelopeOnDualFilter, "HeaviestSound.f32", &out);
    // The master effects turn the mono voice sum into stereo; identical sides would mean the effect
    // chain guards nothing of what it does.
    float largestSideDifference = 0.0f;
    for (size_t i = 0; i + 1 < out.size(); i += 2)
        largestSideDifference = std::max(largestSideDifference, std::abs(out[i] - out[i + 1]));
    EXPECT_GT(largestSideDifference, 0.01f) << "left and right differ";
}
