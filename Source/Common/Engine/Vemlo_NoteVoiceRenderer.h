#pragma once

#include "Synthesizer/PublishedList.h"

#include <cstdint>

class ModuleBase;
class VemloSynthesizerVoice;
class VoiceBase;

/** Runs the playing note voices' modules slot by slot instead of voice by voice, so that modules
    with a batch kernel (Modules/BatchKernels.h) render the same slot of every playing voice
    together and the CPU overlaps their latency-bound loops.

    Slots without a batch kernel between two that have one run voice by voice (each voice's run of
    them in slot order), which keeps a voice's blocks in the cache from one module to the next.

    Why the order may change: within one render step a note voice reads only its own modules and
    the modulation voice's bus, which does not change while the note voices run; no note voice
    reads another's output. Each voice's modules still run in slot order, after the voice applied
    its switch changes (VemloFixedSlotVoice::beginBlockSwitches), so every voice computes exactly
    what it computed alone. Slots that run in no playing voice are not visited. What the step
    writes outside the voices (the note bus sum, its value channels, the per-voice table) is
    written afterwards by deliver(), voice by voice in list order, as before.

    Owned by the synthesizer; audio thread only. Holds no voice: both calls take the published
    voice list of the current step. No allocation, no lock. */
class VemloNoteVoiceRenderer
{
public:
    using VoiceList = PublishedList<VoiceBase>::Snapshot;
    static constexpr int maximumVoices = 32;

    /** Runs the modules of every playing instrument note voice among the first `count` (at most 32)
        of `voices`, slot by slot, with every such voice's render epoch held across the run. Other
        voices are left for deliver(). [audio] */
    void runModules(const VoiceList& voices, int count) noexcept;

    /** Voice `index` of the same list finishes its block into `outputs`: after runModules ran its
        modules, it frees itself at rest and delivers its block and values; any other voice renders
        its whole block through renderNextBlock(outputs, inputs). [audio] */
    void deliver(const VoiceList& voices, int index, float** outputs, float** inputs) noexcept;

private:
    /** Runs the switched-on modules of slot `slot` of the `count` voices in `playing`. */
    void runSlot(VemloSynthesizerVoice* const* playing, int count, int slot) noexcept;
    /** Runs the switched-on modules of `slots` of the `count` voices in `playing`, voice by voice. */
    void runVoiceByVoice(VemloSynthesizerVoice* const* playing, int count, std::uint64_t slots) noexcept;

    // Voice i of the last runModules when it ran that voice's modules, else null.
    VemloSynthesizerVoice* ran[maximumVoices] {};
    ModuleBase* gathered[maximumVoices] {};
    // The slots that run in playing voice p of the current run (bit = slot).
    std::uint64_t running[maximumVoices] {};
};
