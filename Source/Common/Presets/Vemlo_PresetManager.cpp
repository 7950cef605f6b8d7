#include "Common/Presets/Vemlo_PresetManager.h"

#include "Common/Engine/Vemlo_Synthesizer.h"
#include "Processor/Qorl_AudioProcessorInterface.h"
#include "Utils/Qorl_Status.h"

namespace
{
VemloSynthesizer* instrumentOf(QorlAudioProcessorInterface* processor)
{
    return processor != nullptr ? dynamic_cast<VemloSynthesizer*>(processor->getQorlSynthesizerInterface()) : nullptr;
}
} // namespace

VemloPresetManager::VemloPresetManager(QorlAudioProcessorInterface* owner)
    : QorlPresetManagerBase(owner), synthesizer(instrumentOf(owner))
{
}

VemloPresetManager::~VemloPresetManager() = default;

void VemloPresetManager::initialize()
{
    initializeInternal();
    fullSearch();
    if (synthesizer != nullptr)
        buildSlots();
}

bool VemloPresetManager::PresetFilterIsOr(juce::String tag)
{
    static const juce::StringArray orTags { "1970", "1980", "1990", "2000", "2010", "Fx Sounds", "My Sounds" };
    return orTags.contains(tag);
}

// Loading and saving the sound come with the preset application; until then a load finds no
// preset document and a save writes nothing.
int VemloPresetManager::loadPreset(int)
{
    return 5;
}

int VemloPresetManager::loadPresetFromFilteredList(int position)
{
    return position >= 0 && position < getFilteredListSize() ? loadPreset(filteredList[position]) : 5;
}

int VemloPresetManager::saveCurrentPreset()
{
    return QorlStatus::fileNotWritable;
}

int VemloPresetManager::saveAsCurrentPreset(juce::String, juce::String)
{
    return QorlStatus::fileNotWritable;
}

bool VemloPresetManager::getCurrentPresetXml(juce::XmlElement& element, bool& unsaved)
{
    if (currentPreset == nullptr || synthesizer == nullptr)
        return false;
    getXmlForCurrentPreset(currentPreset, element);
    unsaved = currentPresetUnsaved;
    return true;
}

void VemloPresetManager::loadPresetFromXml(juce::XmlElement*, bool) {}
