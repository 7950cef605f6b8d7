/*
 * Holds the identifiers of the module positions, the values polled by the editor, and the walk
 * that switches a module in its layer's voices. The publish methods store values as relaxed
 * atomics without taking the lock, and getOutputBusValue reads them back by layer and index. A
 * switch goes from the identifier's layer to that layer's published voice list, and from there to
 * each voice in turn.
 */
#include "Common/Engine/Vemlo_Synthesizer.h"

#include "Modules/ModuleIdentifierBase.h"

VemloSynthesizer::VemloSynthesizer(QorlAudioProcessor* owner) : QorlSynthesizer(owner) {}

VemloSynthesizer::~VemloSynthesizer() = default;

ModuleIdentifierBase* VemloSynthesizer::getModuleIdentifier(int uniqueModuleId)
{
    return uniqueModuleId >= 0 && uniqueModuleId < numberOfPositions ? moduleIdentifiers[uniqueModuleId].get() : nullptr;
}

void VemloSynthesizer::setModuleIdentifier(int uniqueModuleId, std::unique_ptr<ModuleIdentifierBase> identifier)
{
    if (uniqueModuleId >= 0 && uniqueModuleId < numberOfPositions)
        moduleIdentifiers[uniqueModuleId] = std::move(identifier);
}

float VemloSynthesizer::getOutputBusValue(int index, int layer)
{
    const juce::ScopedLock scope(lock);
    if (layer == 0)
    {
        const int entry = index - firstVoiceValueIndex;
        // Index 57 gives entry 24, so voice 2, value 4; the last valid index is 352. An index
        // below 33 makes the entry negative and falls through to 0.
        if (entry >= 0 && entry < numberOfNoteVoices * valuesPerVoice)
            return voiceValues[entry / valuesPerVoice][entry % valuesPerVoice].load(std::memory_order_relaxed);
    }
    else if ((layer == 1 || layer == 2) && index >= 0 && index < busChannels)
        return busValues[layer - 1][index].load(std::memory_order_relaxed);
    return 0.0f;
}

void VemloSynthesizer::publishVoiceValue(int voice, int k, float value) noexcept
{
    if (voice >= 0 && voice < numberOfNoteVoices && k >= 0 && k < valuesPerVoice)
        voiceValues[voice][k].store(value, std::memory_order_relaxed);
}

void VemloSynthesizer::publishBusValue(int layer, int channel, float value) noexcept
{
    // Layers 1 and 2 use rows 0 and 1; a value for another layer or channel is dropped.
    if ((layer == 1 || layer == 2) && channel >= 0 && channel < busChannels)
        busValues[layer - 1][channel].store(value, std::memory_order_relaxed);
}

template <typename Action>
void VemloSynthesizer::forEachVoiceOfLayer(const ModuleIdentifierBase* identifier, Action action)
{
    if (identifier == nullptr)
        return;
    PublishedList<VoiceBase>* list = getVoicesOfLayer(identifier->moduleType);
    if (list == nullptr)
        return;
    const VoiceList& voices = list->getPublished();
    // The graph holds 32 note voices; a smaller list is walked as far as it goes.
    const int count = identifier->moduleType == 0 ? juce::jmin(voices.size(), numberOfNoteVoices) : voices.size();
    for (int i = 0; i < count; ++i)
        action(*voices[i]);
}

int VemloSynthesizer::setModuleOnOff(ModuleIdentifierBase* identifier, int on)
{
    forEachVoiceOfLayer(identifier, [identifier, on](VoiceBase& voice) { voice.setModuleOnOff(identifier, on); });
    // The result is 0 even when a null identifier or a layer without a list left nothing to
    // switch.
    return 0;
}

int VemloSynthesizer::getModuleOnOff(ModuleIdentifierBase* identifier)
{
    // Stays the answer when the walk visits no voice.
    int on = 0;
    forEachVoiceOfLayer(identifier, [identifier, &on](VoiceBase& voice) { voice.getModuleOnOff(identifier, on); });
    return on;
}
