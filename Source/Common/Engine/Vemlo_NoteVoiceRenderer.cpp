#include "Common/Engine/Vemlo_NoteVoiceRenderer.h"

#include "Common/Engine/Vemlo_SynthesizerVoice.h"
#include "Misc/RenderEpoch.h"
#include "Modules/ModuleBase.h"

#include <algorithm>
#include <optional>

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
        auto* voice = dynamic_cast<VemloSynthesizerVoice*>(voices[v]);
        if (voice == nullptr || voice->getRenderEpoch() == nullptr)
            continue;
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
    for (; anyRunning != 0; anyRunning &= anyRunning - 1)
        runSlot(playing, playingCount, __builtin_ctzll(anyRunning));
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
