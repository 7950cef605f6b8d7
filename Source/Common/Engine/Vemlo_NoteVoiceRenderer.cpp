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

    // Each playing voice's cables stay put while any of its slots runs.
    std::optional<RenderEpochScope> blocks[maximumVoices];
    for (int p = 0; p < playingCount; ++p)
        blocks[p].emplace(*playing[p]->getRenderEpoch());
    for (int slot = 0; slot < VemloSynthesizerVoice::numberOfModuleSlots; ++slot)
        runSlot(playing, playingCount, slot);
}

void VemloNoteVoiceRenderer::runSlot(VemloSynthesizerVoice* const* playing, int count, int slot) noexcept
{
    int gatheredCount = 0;
    ModuleBatchKernel kernel = nullptr;
    bool oneKernel = true;
    for (int p = 0; p < count; ++p)
    {
        ModuleBase* module = playing[p]->getModuleAtSlot(slot);
        if (module == nullptr)
            continue;
        module->serviceSwitchRequest();
        if (module->getOnOffSwitch()->load(std::memory_order_relaxed) == 0)
            continue;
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
