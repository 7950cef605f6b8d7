#include "Common/Engine/Vemlo_NoteVoiceRenderer.h"

#include "Common/Engine/Vemlo_SynthesizerVoice.h"
#include "Misc/RenderEpoch.h"
#include "Modules/ModuleBase.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

void VemloNoteVoiceRenderer::runModules(const VoiceList& voices, int count) noexcept
{
    count = std::min(count, maximumVoices);
    std::fill(std::begin(ran), std::end(ran), nullptr);
    VemloSynthesizerVoice* playing[maximumVoices];
    int playingCount = 0;
    for (int v = 0; v < count; ++v)
    {
        // A voice's own render skips a free voice and one without a connection manager.
        if (voices[v]->getCurrentNote() < 0)
            continue;
        // The class is final: its type identifies it without a cast's search through the hierarchy.
        if (typeid(*voices[v]) != typeid(VemloSynthesizerVoice))
            continue;
        auto* voice = static_cast<VemloSynthesizerVoice*>(voices[v]);
        RenderEpoch* epoch = voice->getRenderEpoch();
        if (epoch == nullptr)
            continue;
        // The epochs' read-modify-writes below wait for every earlier load: the lines they and the
        // switches need are fetched here, for all voices at once.
        __builtin_prefetch(epoch, 1);
        voice->prefetchBlockSwitches();
        ran[v] = voice;
        playing[playingCount++] = voice;
    }

    // Each playing voice's cables stay put while any of its slots runs; its switches are taken
    // once, at the start.
    std::optional<RenderEpochScope> blocks[maximumVoices];
    std::uint64_t anyRunning = 0;
    for (int p = 0; p < playingCount; ++p)
    {
        blocks[p].emplace(*playing[p]->getRenderEpoch());
        anyRunning |= running[p] = playing[p]->beginBlockSwitches();
    }
    if (playingCount == 0)
        return;
    // Slots with a batch kernel run across the voices; the slots between two of them run voice by
    // voice, so that a voice's modules pass their blocks on while they are still in the cache.
    const std::uint64_t batchSlots = playing[0]->getBatchSlots();
    while (anyRunning != 0)
    {
        const std::uint64_t lowest = anyRunning & (~anyRunning + 1);
        if ((lowest & batchSlots) != 0)
        {
            runSlot(playing, playingCount, __builtin_ctzll(lowest));
            anyRunning &= ~lowest;
            continue;
        }
        // The run of slots up to the next batch slot (or the last slot).
        const std::uint64_t laterBatch = anyRunning & batchSlots;
        const std::uint64_t run = laterBatch != 0 ? anyRunning & ((laterBatch & (~laterBatch + 1)) - 1) : anyRunning;
        runVoiceByVoice(playing, playingCount, run);
        anyRunning &= ~run;
    }
}

void VemloNoteVoiceRenderer::runVoiceByVoice(VemloSynthesizerVoice* const* playing, int count, std::uint64_t slots) noexcept
{
    for (int p = 0; p < count; ++p)
    {
        // The next voice's modules are on their way to the cache while this one's run.
        if (p + 1 < count)
            for (std::uint64_t next = running[p + 1] & slots; next != 0; next &= next - 1)
                __builtin_prefetch(playing[p + 1]->getModuleAtSlot(__builtin_ctzll(next)));
        for (std::uint64_t own = running[p] & slots; own != 0; own &= own - 1)
            playing[p]->getModuleAtSlot(__builtin_ctzll(own))->processModule();
    }
}

void VemloNoteVoiceRenderer::runSlot(VemloSynthesizerVoice* const* playing, int count, int slot) noexcept
{
    int gatheredCount = 0;
    ModuleBatchKernel kernel = nullptr;
    bool oneKernel = true;
    for (int p = 0; p < count; ++p)
    {
        if (((running[p] >> slot) & 1u) == 0)
            continue;
        ModuleBase* module = playing[p]->getModuleAtSlot(slot);
        __builtin_prefetch(module);
        const ModuleBatchKernel own = playing[p]->getBatchKernel(slot);
        if (gatheredCount == 0)
            kernel = own;
        oneKernel = oneKernel && own == kernel;
        gathered[gatheredCount++] = module;
    }

    if (kernel != nullptr && oneKernel)
    {
        kernel(gathered, gatheredCount);
        return;
    }
    for (int i = 0; i < gatheredCount; ++i)
        gathered[i]->processModule();
}

void VemloNoteVoiceRenderer::deliver(const VoiceList& voices, int index, float** outputs, float** inputs) noexcept
{
    if (index < 0 || index >= voices.size())
        return;
    if (index < maximumVoices && ran[index] != nullptr && ran[index] == voices[index])
        ran[index]->finishBlock(outputs);
    else
        voices[index]->renderNextBlock(outputs, inputs);
}
