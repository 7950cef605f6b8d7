// The batch kernels render several modules of one kind side by side (the instrument's note voices
// slot by slot); each module must come out exactly, to the bit, as when it renders alone. Every
// case renders one set of modules one by one (the scalar twin) and a second, identical set through
// the kernel, and compares every output sample of every block. A fault in the lane bookkeeping
// (state written back to the wrong module, a lane reading another's input or settings, groups of
// mixed block length, a module left out) shows up as a differing bit. Every case runs at every kernel
// level the CPU runs.

#include "Configs/GeneratedConfigs/AnalogOscillatorConfig.h"
#include "Configs/GeneratedConfigs/DualFilterConfig.h"
#include "Configs/GeneratedConfigs/PhaserFilterConfig.h"
#include "Configs/GeneratedConfigs/SingleFilterConfig.h"
#include "Configs/GeneratedConfigs/WavetableOscillatorConfig.h"
#include "Modules/BatchKernels.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Modules/VectorKernels.h"
#include "Engine/InsertEffectCases.h"
#include "Engine/WavetableTestTables.h"
#include "Support/ModuleHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Walks tables of test cases through two renderings of the same modules and compares the results.
// A TEST hands its table to walk, which sets the kernel level and passes each case to
// expectBatchEqualsAlone. That function builds both sets of harnesses from the case's economy and
// setUp functions, repeats beforeBlock on both before a block, then renders and compares. The
// set-up functions compute settings from the lane number and signals from the sample number,
// without random or running state, so twins receive equal values. The kernel level is shared state
// and has to be set before a case starts.
constexpr int analogOscillatorKind = ModuleKind::analogOscillator;
constexpr int singleFilterKind = ModuleKind::singleFilter;
constexpr int dualFilterKind = ModuleKind::dualFilter;
constexpr int phaserFilterKind = ModuleKind::phaserFilter;
constexpr int wavetableOscillatorKind = ModuleKind::wavetableOscillator;
constexpr double nominalRate = 96000.0;
// Long enough for the one-off events in the cases: the latest switch comes before block 17, so 23
// blocks (17 to 39) still render after it. With fewer than 18 blocks that restart would silently
// drop out of the test.
constexpr int blocks = 40;
constexpr float infinity = std::numeric_limits<float>::infinity();

// One row of a test table, filled by position, so the order of the members matters to every table
// below. The functions are called once for the lone module and once for its batched twin and must
// give both the same result; a function that counted its calls would make the twins differ by
// itself.
struct Case
{
    const char* name;
    int kind;
    // At least 1, because the kernel is looked up from the first module.
    int lanes;
    /** Economy mode of each lane's module. */
    std::function<int(int lane)> economy;
    /** Parameters and inputs of each lane, set once. */
    std::function<void(ModuleHarness&, int lane)> setUp;
    /** Changes before block `block` (parameters moving, switches); may be empty. */
    std::function<void(ModuleHarness&, int lane, int block)> beforeBlock;
    // Outputs to compare. A pin left out is not checked, so modules with an audio and a sync
    // output list both.
    std::vector<int> outputPins;
};

// Economy function for cases where every lane runs with economy mode 0.
int normal(int)
{
    return 0;
}

/** A saw of its own pitch per lane, with a little offset so that no two lanes are alike. */
std::function<float(long long)> laneSignal(int lane)
{
    // The period is a whole number of samples, so the cast to an integer in the lambda loses
    // nothing: lane 0 repeats after 37 samples, lane 1 after 48.
    const float period = 37.0f + 11.0f * static_cast<float>(lane);
    // Captures by value, since the harness keeps calling the function after laneSignal has
    // returned. The result depends on n alone, so twins may read it independently and still get
    // the same samples.
    return [period, lane](long long n)
    {
        const float t = static_cast<float>(n % static_cast<long long>(period)) / period;
        // Spans -0.2 to just under 0.2 before the offset. Lane 3, with a period of 70, starts at
        // -0.2 + 0.03 = -0.17.
        return 0.4f * (t - 0.5f) + 0.01f * static_cast<float>(lane);
    };
}

// Has to return void, because ASSERT_NE leaves the function with a plain return. It stops at the
// first differing sample; walk then goes on with the next case.
void expectBatchEqualsAlone(const Case& c)
{
    std::vector<std::unique_ptr<ModuleHarness>> alone, batched;
    // Plain pointers into the harnesses of the batched set, which must stay alive as long as the
    // kernel uses them.
    std::vector<ModuleBase*> modules;
    // Both sets grow lane by lane, so the same index in alone, batched and modules means the same
    // lane. The comparison and the failure message rely on that.
    for (int lane = 0; lane < c.lanes; ++lane)
        for (auto* set : { &alone, &batched })
        {
            set->push_back(std::make_unique<ModuleHarness>(c.kind, nominalRate, c.economy(lane)));
            c.setUp(*set->back(), lane);
        }
    for (auto& h : batched)
        modules.push_back(&h->module());
    // The first module picks the kernel for the whole set, which works because a case has a single
    // kind. Economy mode and settings may still differ between lanes; sorting those into groups is
    // left to the kernel.
    const ModuleBatchKernel kernel = batchKernelFor(*modules[0]);
    ASSERT_NE(kernel, nullptr);

    for (int block = 0; block < blocks; ++block)
    {
        // Applies the changes to both twins before either renders, so they fall on the same block
        // boundary. The check is needed because calling an empty std::function throws.
        for (int lane = 0; lane < c.lanes; ++lane)
            if (c.beforeBlock)
                for (auto* set : { &alone, &batched })
                    c.beforeBlock(*(*set)[lane], lane, block);
        for (auto& h : alone)
            h->processBlock();
        // Splits the block into its stages: every batched harness begins before the kernel runs
        // once over the whole set, and none ends before it is done. The lone modules go through
        // processBlock one at a time instead.
        for (auto& h : batched)
            h->beginBlock();
        kernel(modules.data(), c.lanes);
        for (auto& h : batched)
            h->endBlock();

        for (int lane = 0; lane < c.lanes; ++lane)
            for (int pin : c.outputPins)
            {
                const float* expected = alone[lane]->output(pin);
                const float* actual = batched[lane]->output(pin);
                // Taken per lane, since lanes of different economy mode can differ in block
                // length.
                const int n = alone[lane]->blockSize();
                // Compares bytes rather than floats. With == a NaN would differ from an identical
                // NaN, failing the cases that feed NaN, and 0.0 would pass for -0.0.
                if (std::memcmp(expected, actual, sizeof(float) * static_cast<size_t>(n)) == 0)
                    continue;
                // Needs no bound: the comparison of the whole block has just found a difference,
                // so the search meets a differing sample within the block.
                int i = 0;
                while (std::memcmp(&expected[i], &actual[i], sizeof(float)) == 0)
                    ++i;
                ADD_FAILURE() << "lane " << lane << ", output " << pin << ", block " << block << ", sample " << i
                              << ": " << actual[i] << " instead of " << expected[i];
                // A wrong sample tends to spoil what follows through the module's state, so the
                // first one is reported and the rest left out.
                return;
            }
    }
}

/** Every case at every kernel level the CPU runs: each level has its own loops (VectorKernels.h). */
void walk(const std::vector<Case>& cases)
{
    // Counts through the levels as integers, from 0 up to and including the widest one, so the
    // KernelLevel values must be consecutive and ascending.
    for (int level = 0; level <= static_cast<int>(widestKernelLevel()); ++level)
        for (const Case& c : cases)
        {
            // The failure message inside names just lane, output, block and sample; this trace
            // adds which case and level it belongs to.
            SCOPED_TRACE(testing::Message() << c.name << ", kernel level " << level);
            // Set before the modules are built, so that construction, kernel lookup and both
            // renderings run under the same limit.
            limitKernelLevel(static_cast<KernelLevel>(level));
            expectBatchEqualsAlone(c);
        }
    // The limit outlasts this function, so it is left at the widest level for whatever runs next.
    limitKernelLevel(widestKernelLevel());
}

// ---- Single filter: 0 Freq (Hz), 1 Res, 2 FilterType; inputs 0 audio, 1 cutoff (semitones), 2 resonance.

void filterLane(ModuleHarness& h, int lane)
{
    // Cutoffs rise without repeating, from 300 Hz in lane 0 to 25500 Hz in lane 36, while
    // resonance repeats after eight lanes and response after six. Lanes 0 and 24 therefore share
    // both of those but differ in cutoff.
    h.setParameter(SingleFilterConfig::freq, 300.0f + 700.0f * static_cast<float>(lane));
    h.setParameter(SingleFilterConfig::res, 0.5f + 0.45f * static_cast<float>(lane % 8));
    h.setParameter(SingleFilterConfig::filterType, static_cast<float>(lane % 6));
    h.setInputSignal(0, laneSignal(lane));
    // Holds a value for 64 samples, then steps up a semitone, running from -12 to 11 before it
    // wraps. Lane 5 starts at -7.
    h.setInputSignal(1, [lane](long long n) { return static_cast<float>((n / 64 + lane) % 24) - 12.0f; });
    h.setInputValue(2, 0.1f * static_cast<float>(lane % 3));
}

TEST(BatchKernel, SingleFiltersSideBySideRenderAsAlone)
{
    // The lane counts aim at full and partly filled groups. In octets, 37 lanes make four and
    // leave five, 13 make one and leave five, and 6 or 1 fill none. An empty beforeBlock ({})
    // leaves the settings alone during the run.
    walk({
        { "eight lanes, each its own cutoff, resonance, response and input", singleFilterKind, 8, normal, filterLane, {}, { 0 } },
        { "eleven lanes: more than one group", singleFilterKind, 11, normal, filterLane, {}, { 0 } },
        { "two full groups of two octets and a part of another", singleFilterKind, 37, normal, filterLane, {}, { 0 } },
        { "economy mode: a full octet and a part of another", singleFilterKind, 13, [](int) { return 1; }, filterLane,
          {}, { 0 } },
        { "one lane", singleFilterKind, 1, normal, filterLane, {}, { 0 } },
        { "economy mode: two steps per sample", singleFilterKind, 6, [](int) { return 1; }, filterLane, {}, { 0 } },
        { "economy and normal lanes mixed: groups of one block length", singleFilterKind, 7,
          [](int lane) { return lane % 2; }, filterLane, {}, { 0 } },
        { "infinite input in one lane, a NaN cutoff in another", singleFilterKind, 5, normal,
          [](ModuleHarness& h, int lane)
          {
              // Called first, because the special inputs and settings below replace what it set.
              // The unaffected lanes keep ordinary signals, so a bad value leaking across from
              // lane 1 or 3 would show in them.
              filterLane(h, lane);
              if (lane == 1)
                  h.setInputSignal(0, [](long long n) { return n % 50 == 7 ? infinity : 0.2f; });
              if (lane == 3)
                  h.setParameter(SingleFilterConfig::freq, std::nanf(""));
          },
          {}, { 0 } },
        { "a lane switched off and on restarts alone; cutoffs move", singleFilterKind, 6, normal, filterLane,
          [](ModuleHarness& h, int lane, int block)
          {
              // Off and on again between two blocks, so no block renders while the module is off.
              // The kernel has to pick up the restarted lane while its neighbours carry on.
              if (lane == 2 && block == 17)
              {
                  h.module().setModuleOnOff(0);
                  h.module().setModuleOnOff(1);
              }
              // Replaces the cutoff from filterLane before the first block and jumps between 200
              // and 4550 Hz. Lane 2 in block 5 gives (35 + 2) % 30 = 7, hence 1250 Hz.
              h.setParameter(SingleFilterConfig::freq, 200.0f + 150.0f * static_cast<float>((block * 7 + lane) % 30));
          },
          { 0 } },
    });
}

// ---- Dual filter: 0..2 and 3..5 Freq, Res, FilterType of filter 1 and 2, 6 SerialParallel (1
// parallel); inputs 0 audio, 1 and 2 cutoffs (semitones), 3 and 4 resonances.

std::function<void(ModuleHarness&, int)> dualFilterLanes(std::function<float(int lane)> arrangement)
{
    // Returns a set-up function holding its own copy of arrangement, so the same lane settings
    // serve the serial, parallel and mixed cases.
    return [arrangement](ModuleHarness& h, int lane)
    {
        h.setParameter(DualFilterConfig::filter1Freq, 400.0f + 500.0f * static_cast<float>(lane));
        h.setParameter(DualFilterConfig::filter1Res, 0.3f + 0.5f * static_cast<float>(lane % 8));
        h.setParameter(DualFilterConfig::filter1Type, static_cast<float>(lane % 6));
        // Filter 2 runs against filter 1: its cutoff and resonance fall where the other's rise,
        // and its type is three further on. In lane 3 both cutoffs meet at 1900 Hz, but types 3
        // and 0 and resonances 1.8 and 2.7 still tell the filters apart, so swapping them would
        // show.
        h.setParameter(DualFilterConfig::filter2Freq, 2500.0f - 200.0f * static_cast<float>(lane));
        h.setParameter(DualFilterConfig::filter2Res, 3.9f - 0.4f * static_cast<float>(lane % 8));
        h.setParameter(DualFilterConfig::filter2Type, static_cast<float>((lane + 3) % 6));
        h.setParameter(DualFilterConfig::serialParallel, arrangement(lane));
        h.setInputSignal(0, laneSignal(lane));
        h.setInputSignal(1, [lane](long long n) { return static_cast<float>((n / 64 + lane) % 12); });
        // Moves downwards and half as often as the first cutoff input, every 128 samples instead
        // of 64, so the two modulations do not run in step.
        h.setInputSignal(2, [lane](long long n) { return -static_cast<float>((n / 128 + 2 * lane) % 12); });
        h.setInputValue(3, 0.05f * static_cast<float>(lane));
        h.setInputValue(4, -0.05f * static_cast<float>(lane));
    };
}

TEST(BatchKernel, DualFiltersSideBySideRenderAsAlone)
{
    const auto parallel = [](int) { return 1.0f; };
    const auto serial = [](int) { return 0.0f; };
    // Lanes 0, 3, 6 and so on are parallel. Together with economy mode in the odd lanes this
    // yields all four combinations within the first four lanes: normal parallel, economy serial,
    // normal serial, economy parallel.
    const auto mixed = [](int lane) { return lane % 3 == 0 ? 1.0f : 0.0f; };
    walk({
        { "parallel: seven lanes", dualFilterKind, 7, normal, dualFilterLanes(parallel), {}, { 0 } },
        { "serial: eight lanes", dualFilterKind, 8, normal, dualFilterLanes(serial), {}, { 0 } },
        { "parallel: a full group of four octets and a part of another", dualFilterKind, 37, normal,
          dualFilterLanes(parallel), {}, { 0 } },
        { "economy mode, serial: eleven lanes", dualFilterKind, 11, [](int) { return 1; }, dualFilterLanes(serial), {}, { 0 } },
        { "serial and parallel lanes mixed: groups of one arrangement", dualFilterKind, 9, normal,
          dualFilterLanes(mixed), {}, { 0 } },
        { "economy mode, both arrangements", dualFilterKind, 6, [](int) { return 1; }, dualFilterLanes(mixed), {}, { 0 } },
        { "more lanes than one group, economy and normal mixed", dualFilterKind, 19, [](int lane) { return lane % 2; },
          dualFilterLanes(mixed), {}, { 0 } },
        { "infinite input in one lane; switches and moving cutoffs", dualFilterKind, 5, normal,
          [parallel](ModuleHarness& h, int lane)
          {
              // dualFilterLanes(parallel) builds the set-up function, which is called at once for
              // this lane. Lane 2 then has its input replaced by a constant with a negative
              // infinity every 70 samples.
              dualFilterLanes(parallel)(h, lane);
              if (lane == 2)
                  h.setInputSignal(0, [](long long n) { return n % 70 == 3 ? -infinity : 0.3f; });
          },
          [](ModuleHarness& h, int lane, int block)
          {
              if (lane == 4 && block == 9)
              {
                  h.module().setModuleOnOff(0);
                  h.module().setModuleOnOff(1);
              }
              // Moves filter 1 alone, between 300 and 3810 Hz; filter 2 keeps its set cutoff and
              // varies through its input. Lane 4 in block 1 gives index 9, hence 1110 Hz.
              h.setParameter(DualFilterConfig::filter1Freq,
                             300.0f + 90.0f * static_cast<float>((block * 5 + lane) % 40));
          },
          { 0 } },
    });
}

// ---- Phaser filter: 0 InputMix, 1 PhaserFreq (Hz), 2 Res, 4 OutVol; inputs 0 audio, 1 frequency
// (semitones).

void phaserLane(ModuleHarness& h, int lane)
{
    // Mix runs from 0.3 to 0.86 and resonance from 0.1 to 0.94, both repeating after eight lanes;
    // the frequency keeps rising by 450 Hz a lane, so no two lanes match.
    h.setParameter(PhaserFilterConfig::inputMix, 0.3f + 0.08f * static_cast<float>(lane % 8));
    h.setParameter(PhaserFilterConfig::phaserFreq, 200.0f + 450.0f * static_cast<float>(lane));
    h.setParameter(PhaserFilterConfig::res, 0.1f + 0.12f * static_cast<float>(lane % 8));
    h.setParameter(PhaserFilterConfig::numNotches, 4.0f);
    h.setParameter(PhaserFilterConfig::outVol, 1.0f);
    // Four times the lane signal swings between about -0.8 and 0.8 plus the lane's offset.
    // Building laneSignal anew for each sample does no harm, as it keeps no state.
    h.setInputSignal(0, [lane](long long n) { return 4.0f * laneSignal(lane)(n); }); // into the saturation
    h.setInputSignal(1, [lane](long long n) { return static_cast<float>((n / 64 + lane) % 24) - 12.0f; });
}

TEST(BatchKernel, PhaserFiltersSideBySideRenderAsAlone)
{
    walk({
        { "nine lanes, each its own corner, feedback and mix", phaserFilterKind, 9, normal, phaserLane, {}, { 0 } },
        { "a full group of four octets and a part of another", phaserFilterKind, 37, normal, phaserLane, {}, { 0 } },
        { "more lanes than one group, economy and normal mixed", phaserFilterKind, 21,
          [](int lane) { return lane % 2; }, phaserLane, {}, { 0 } },
        { "NaN input in one lane; a switch restarts one", phaserFilterKind, 4, normal,
          [](ModuleHarness& h, int lane)
          {
              phaserLane(h, lane);
              // The NaN comes back every 90 samples, first at sample 5, so the lane meets it in
              // many blocks and not just once.
              if (lane == 1)
                  h.setInputSignal(0, [](long long n) { return n % 90 == 5 ? std::nanf("") : 0.5f; });
          },
          [](ModuleHarness& h, int lane, int block)
          {
              if (lane == 2 && block == 13)
              {
                  h.module().setModuleOnOff(0);
                  h.module().setModuleOnOff(1);
              }
          },
          { 0 } },
    });
}

// ---- Analog oscillator: 0 WaveType, 1 CoarseTune, 2 FineTune, 3 SubOn, 4 PulseWidth, 5 SyncOn;
// inputs 0 pitch (semitones), 1 frequency, 2 width, 3 sync; outputs 0 audio, 1 sync.

void oscillatorLane(ModuleHarness& h, int lane)
{
    h.setParameter(AnalogOscillatorConfig::waveType, 2.0f); // saw
    h.setParameter(AnalogOscillatorConfig::coarseTune, 1.0f);
    h.setParameter(AnalogOscillatorConfig::fineTune, 1.0f + 0.003f * static_cast<float>(lane));
    h.setParameter(AnalogOscillatorConfig::pulseWidth, 0.5f);
    // Steps through 0, 1 and 2 semitones above the lane's base, 640 samples each. Lane 2 plays
    // -14, -13, -12 and then -14 again.
    h.setInputSignal(0, [lane](long long n) { return -24.0f + 5.0f * static_cast<float>(lane) + static_cast<float>(n / 640 % 3); });
}

TEST(BatchKernel, AnalogOscillatorsSideBySideRenderAsAlone)
{
    // The counts leave remainders on purpose: 45 is five octets, a quad and one, and 10 is an
    // octet and two.
    walk({
        { "saws of eight pitches", analogOscillatorKind, 8, normal, oscillatorLane, {}, { 0, 1 } },
        { "ten saws: more than one group", analogOscillatorKind, 10, normal, oscillatorLane, {}, { 0, 1 } },
        { "forty-five saws: runs of octets and of quads, two groups, one saw alone", analogOscillatorKind, 45, normal,
          oscillatorLane, {}, { 0, 1 } },
        { "every wave type side by side, the saws among them batched", analogOscillatorKind, 7, normal,
          [](ModuleHarness& h, int lane)
          {
              oscillatorLane(h, lane);
              // Indexed by lane, so it needs an entry for each of the seven lanes. The saws sit in
              // lanes 1, 5 and 6, not side by side, so the kernel has to gather them from between
              // other wave types and write each back to its own module.
              const float waves[] = { 1.0f, 2.0f, 3.0f, 5.0f, 4.0f, 2.0f, 2.0f };
              h.setParameter(AnalogOscillatorConfig::waveType, waves[lane]);
              h.setInputValue(2, 0.2f * static_cast<float>(lane) - 0.5f);
          },
          {}, { 0, 1 } },
        { "saws synced by a pulse of their own rate", analogOscillatorKind, 5, normal,
          [](ModuleHarness& h, int lane)
          {
              oscillatorLane(h, lane);
              h.setParameter(AnalogOscillatorConfig::syncOn, 1.0f);
              // Periods of 200 to 320 samples, so after the shared pulse at sample 0 the lanes
              // soon restart their cycles at different samples.
              const long long period = 200 + 30 * lane;
              h.setInputSignal(3, [period](long long n) { return n % period == 0 ? 0.25f + 1e-20f : 0.0f; });
          },
          {}, { 0, 1 } },
        { "thirteen saws, some synced: an octet, a quad and one alone", analogOscillatorKind, 13, normal,
          [](ModuleHarness& h, int lane)
          {
              oscillatorLane(h, lane);
              // Lanes 1, 4, 7 and 10 are synced, with periods of 193, 262, 331 and 400 samples;
              // the other nine run free.
              if (lane % 3 != 1)
                  return;
              h.setParameter(AnalogOscillatorConfig::syncOn, 1.0f);
              const long long period = 170 + 23 * lane;
              h.setInputSignal(3, [period](long long n) { return n % period == 0 ? 0.5f + 1e-20f : 0.0f; });
          },
          {}, { 0, 1 } },
        { "economy and normal lanes mixed", analogOscillatorKind, 6, [](int lane) { return lane % 3 == 0 ? 1 : 0; },
          oscillatorLane, {}, { 0, 1 } },
        { "a NaN pitch silences one lane only; a switch restarts one", analogOscillatorKind, 4, normal,
          [](ModuleHarness& h, int lane)
          {
              oscillatorLane(h, lane);
              if (lane == 1)
                  h.setInputSignal(0, [](long long n) { return n / 64 % 4 == 2 ? std::nanf("") : 0.0f; });
          },
          [](ModuleHarness& h, int lane, int block)
          {
              if (lane == 3 && block == 11)
              {
                  h.module().setModuleOnOff(0);
                  h.module().setModuleOnOff(1);
              }
          },
          { 0, 1 } },
    });
}
// ---- Wavetable oscillator: 0, 1 table indices, 2 TableFader, 3 CoarseTune, 4 FineTune, 5 SubOn,
// 6 SyncOn; inputs 0 pitch (semitones), 1 frequency factor, 2 sync, 4 fader; outputs 0 audio, 1 sync.

/** Three tables of their own harmonic content, for every oscillator of the test. */
const std::vector<std::unique_ptr<Wavetable>>& testTables()
{
    // Built on the first call and kept until the program ends. The configs receive plain pointers
    // to these tables, so the tables must outlive every harness. Their order fixes the indices: 0
    // the saw, 1 harmonic(3), 2 harmonic(7, 0.3).
    static const auto tables = []
    {
        std::vector<std::unique_ptr<Wavetable>> made;
        made.push_back(wavetableTestTables::saw());
        made.push_back(wavetableTestTables::harmonic(3));
        made.push_back(wavetableTestTables::harmonic(7, 0.3));
        return made;
    }();
    return tables;
}

void wavetableLane(ModuleHarness& h, int lane)
{
    // The cast is unchecked, so this set-up function fits harnesses of the wavetable kind alone.
    auto& config = static_cast<WavetableOscillatorConfig&>(h.config());
    for (const auto& table : testTables())
        config.addWavetable(table.get());
    h.setParameter(WavetableOscillatorConfig::waveTableIndex1, static_cast<float>(lane % 3));
    // One further than the first index, wrapping round, so a lane blends two different tables:
    // lane 2 takes tables 2 and 0.
    h.setParameter(WavetableOscillatorConfig::waveTableIndex2, static_cast<float>((lane + 1) % 3));
    h.setParameter(WavetableOscillatorConfig::tableFader, 0.1f * static_cast<float>(lane % 10));
    h.setParameter(WavetableOscillatorConfig::coarseTune, 1.0f);
    h.setParameter(WavetableOscillatorConfig::fineTune, 1.0f + 0.003f * static_cast<float>(lane));
    // Pitches from deep to the top mip levels, changing every ten blocks (the increment ramps).
    h.setInputSignal(0, [lane](long long n) { return -30.0f + 4.5f * static_cast<float>(lane) + static_cast<float>(n / 640 % 3); });
}

TEST(BatchKernel, WavetableOscillatorsSideBySideRenderAsAlone)
{
    walk({
        { "eleven pitches, tables and blends: more than one octet", wavetableOscillatorKind, 11, normal, wavetableLane,
          {}, { 0, 1 } },
        { "twenty-one: more than one group of sixteen", wavetableOscillatorKind, 21, normal, wavetableLane, {}, { 0, 1 } },
        { "economy and normal lanes mixed", wavetableOscillatorKind, 9, [](int lane) { return lane % 2; },
          wavetableLane, {}, { 0, 1 } },
        { "backwards cycles, hard sync in some lanes, a NaN pitch and a table index out of range",
          wavetableOscillatorKind, 8, normal,
          [](ModuleHarness& h, int lane)
          {
              wavetableLane(h, lane);
              // The special conditions overlap by design: lanes 1, 4 and 7 run backwards and even
              // lanes are synced, so lane 4 does both.
              if (lane % 3 == 1)
                  h.setInputValue(1, -2.5f); // the frequency below zero
              if (lane % 2 == 0)
              {
                  h.setParameter(WavetableOscillatorConfig::syncOn, 1.0f);
                  const long long period = 150 + 40 * lane;
                  h.setInputSignal(2, [period](long long n) { return n % period == 0 ? 0.3f + 1e-20f : 0.0f; });
              }
              if (lane == 5)
                  h.setInputSignal(0, [](long long n) { return n / 64 % 4 == 2 ? std::nanf("") : 0.0f; });
              // Indices 0 to 2 exist. Both twins have to treat the missing table alike; what they
              // should output is not tested here.
              if (lane == 7)
                  h.setParameter(WavetableOscillatorConfig::waveTableIndex2, 9.0f);
          },
          [](ModuleHarness& h, int lane, int block)
          {
              if (lane == 3 && block == 17)
              {
                  h.module().setModuleOnOff(0);
                  h.module().setModuleOnOff(1);
              }
          },
          { 0, 1 } },
    });
}
// ---- Insert effects with batch kernels: the distortions and the equalisers, each lane with the
// effect's strong settings, its own mix, volume and signal; one lane meets a NaN, one switches.

std::vector<Case> insertEffectCases(const char* effectName)
{
    // effectName must match an entry of insertcases::effects() exactly, since the result is
    // dereferenced without a check. A new name in the test below needs its entry there first.
    const insertcases::Effect* found = nullptr;
    for (const insertcases::Effect& e : insertcases::effects())
        if (std::strcmp(e.name, effectName) == 0)
            found = &e;
    const insertcases::Effect effect = *found;
    // Carries its own copy of the effect, because the returned cases call it after this function
    // has ended. Lane 10 shares the value 0.3 with lane 0, but its next one is 1.0 instead of 0.5.
    const auto lane = [effect](ModuleHarness& h, int l)
    {
        insertcases::configure(h, effect, 0.3f + 0.07f * static_cast<float>(l % 10), 0.5f + 0.05f * static_cast<float>(l),
                               effect.strong);
        h.setInputSignal(0, [l](long long n) { return 3.0f * laneSignal(l)(n); }); // into the clip
        // Lanes 1, 4, 7 and 10 are modulated and their neighbours are not, so one octet mixes
        // both.
        if (l % 3 == 1)
            h.setInputValue(1, -0.4f); // the first modulation input
    };
    return {
        { "eleven lanes: more than one octet", effect.kind, 11, normal, lane, {}, { 0 } },
        { "economy and normal lanes mixed", effect.kind, 9, [](int l) { return l % 2; }, lane, {}, { 0 } },
        { "a NaN in one lane's input; a switch in another", effect.kind, 8, normal,
          [lane](ModuleHarness& h, int l)
          {
              // Lane 2 gets its full set-up before its signal is replaced. Lane 6, the one that
              // restarts, keeps its ordinary signal.
              lane(h, l);
              if (l == 2)
                  h.setInputSignal(0, [](long long n) { return n % 90 == 5 ? std::nanf("") : 0.5f; });
          },
          [](ModuleHarness& h, int l, int block)
          {
              if (l == 6 && block == 9)
              {
                  h.module().setModuleOnOff(0);
                  h.module().setModuleOnOff(1);
              }
          },
          { 0 } },
    };
}

TEST(BatchKernel, DistortionsAndEqualisersSideBySideRenderAsAlone)
{
    for (const char* effect : { "OverDrive", "FuzzDistortion", "ParamEq", "ShelvingEq" })
    {
        // The four effects share the same case names, so without this trace a failure would not
        // tell which effect it came from.
        SCOPED_TRACE(effect);
        walk(insertEffectCases(effect));
    }
}
} // namespace
