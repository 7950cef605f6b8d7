/*
 * Loads, saves and re-maps library presets against the running synthesizer. A load by index
 * finishes its checks and decoding before it touches the sound, then applies the document between
 * beginLoadSequence and endLoadSequence; the filtered list and MIDI program change lead into that
 * same load. Saves go through savePreset, whose status the callers test before they alter a
 * record. The current record is the shared state: a load or a save under a new name replaces it,
 * and controller messages edit its assignments. initialize has to run first, because it fills the
 * list and the slots the rest relies on.
 */
#include "Common/Presets/Vemlo_PresetManager.h"

#include "Common/Engine/Vemlo_Synthesizer.h"
#include "Folders/Qorl_FolderManager.h"
#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "Presets/Qorl_PresetComparator.h"
#include "Presets/Qorl_PresetManagerListener.h"
#include "Presets/Qorl_SafeFileWriter.h"
#include "Processor/Qorl_AudioProcessorInterface.h"
#include "Synthesizer/Arpeggiator.h"
#include "Synthesizer/MidiMessageProcessorInterface.h"
#include "Utils/Qorl_Status.h"
#include "Utils/Qorl_Utils.h"

namespace
{
// Results of loadPreset, a different set from the QorlStatus codes the saves return. noPreset
// covers several refusals: a bad index, no instrument, a missing or oversized file, and bytes that
// hold no document.
constexpr int loaded = 4;
constexpr int noPreset = 5;
constexpr int notReadable = 6;
constexpr int alreadyCurrent = 7;

VemloSynthesizer* instrumentOf(QorlAudioProcessorInterface* processor)
{
    // The cast yields null for a synthesizer of another type as well as for none, so one null test
    // of the member covers both cases.
    return processor != nullptr ? dynamic_cast<VemloSynthesizer*>(processor->getQorlSynthesizerInterface()) : nullptr;
}
} // namespace

VemloPresetManager::VemloPresetManager(QorlAudioProcessorInterface* owner)
    : QorlPresetManagerBase(owner), synthesizer(instrumentOf(owner)),
      subPresetsFolder(FolderManager::getInstance()->subPresetsFolder)
{
}

VemloPresetManager::~VemloPresetManager() = default;

void VemloPresetManager::initialize()
{
    initializeInternal();
    InitializeSubPresets();
    fullSearch();
    // Without the instrument the library is still scanned and listed, but no slot is built and no
    // sound is loaded.
    if (synthesizer == nullptr)
        return;
    buildSlots();
    loadPreset(0);
}

bool VemloPresetManager::PresetFilterIsOr(juce::String tag)
{
    // The match is exact and case-sensitive: "Fx Sounds" is found, "fx sounds" is not.
    static const juce::StringArray orTags { "1970", "1980", "1990", "2000", "2010", "Fx Sounds", "My Sounds" };
    return orTags.contains(tag);
}

// ---- Loading --------------------------------------------------------------------------------------

void VemloPresetManager::beginLoadSequence()
{
    // Uses the synthesizer without a null test, so callers check it first. The old user cables go
    // before the document is applied; otherwise they would remain beside the ones it makes.
    synthesizer->fadeOut();
    synthesizer->getArpeggiator().stopAllPlayingNotes(0);
    startPresetLoad();
    synthesizer->RemoveAllUserConnections();
}

void VemloPresetManager::endLoadSequence()
{
    // Each beginLoadSequence needs this call after it, or processing stays suspended and the
    // arpeggiator's notes stay stopped.
    endPresetLoad();
    synthesizer->getArpeggiator().startAllPlayingNotes(0);
}

int VemloPresetManager::loadPreset(int index)
{
    if (index < 0 || index >= presetList.size())
    {
        createNewPreset();
        return noPreset;
    }
    QorlPreset* record = presetList[index];
    // Records are compared by address. Choosing the current preset again therefore returns here
    // and keeps its unsaved edits.
    if (record == currentPreset)
        return alreadyCurrent;
    if (synthesizer == nullptr)
        return noPreset;

    const juce::File file = getPresetFile(*record);
    if (file == juce::File() || !file.existsAsFile())
        return noPreset;
    // The size is tested before reading, so an oversized file is never brought into memory.
    if (file.getSize() > maximumFileBytes())
        return noPreset;
    juce::MemoryBlock data;
    if (!file.loadFileAsData(data))
        return notReadable;
    auto document = QorlUtils::getXmlFromBinary(data.getData(), static_cast<int>(data.getSize()));
    if (document == nullptr)
        return noPreset;

    // Every refusal lies above this point, where the old sound is still intact. Below it there is
    // no early return, so the closing call is reached.
    beginLoadSequence();
    loadPreset(document.get());
    document.reset();
    setLibraryPresetCurrent(record);
    // The mark and the pending changes are cleared after the document is applied, so that changes
    // made by the load itself do not count as edits.
    record->modified = false;
    discardPendingChanges();
    LoadCCMapping(record);
    // Listeners run before processing resumes, with the new record and its controller map already
    // in place.
    notifyListeners(PresetManagerListener::currentPresetChanged, 0);
    notifyListeners(PresetManagerListener::presetLoaded, 0);
    endLoadSequence();
    return loaded;
}

int VemloPresetManager::loadPresetFromFilteredList(int position)
{
    // filteredList holds library indexes: with {4, 9}, position 1 loads library preset 9, while
    // position 2 makes a new preset.
    if (position >= 0 && position < filteredList.size())
        return loadPreset(filteredList[position]);
    createNewPreset();
    return noPreset;
}

void VemloPresetManager::LoadCCMapping(QorlPreset* record)
{
    MidiMessageProcessorInterface* midi =
        processor != nullptr ? processor->getMidiMessageProcessorInterface() : nullptr;
    if (record != nullptr && midi != nullptr)
        midi->loadPresetMapping(&record->ccAssigns);
}

// ---- Saving ---------------------------------------------------------------------------------------

int VemloPresetManager::savePreset(QorlPreset* record)
{
    // An empty File stands for a null record as well as for one with no usable path. The modified
    // mark is left to the caller.
    const juce::File file = record != nullptr ? getPresetFile(*record) : juce::File();
    if (file == juce::File())
        return QorlStatus::fileNotWritable;
    juce::XmlElement document("Vemlo_Preset");
    getXmlForCurrentPreset(record, document);
    juce::MemoryBlock data;
    QorlUtils::copyXmlToBinary(document, data);
    const int result = QorlSafeFileWriter::write(file, data);
    if (result != QorlStatus::ok)
        juce::Logger::writeToLog("Preset: could not write " + file.getFullPathName());
    return result;
}

int VemloPresetManager::saveCurrentPreset()
{
    int result = QorlStatus::ok;
    if (currentPreset != nullptr)
    {
        result = savePreset(currentPreset);
        if (result == QorlStatus::ok)
            currentPreset->modified = false;
    }
    // Sent whether or not the write succeeded.
    notifyListeners(PresetManagerListener::currentPresetChanged, 0);
    return result;
}

int VemloPresetManager::saveAsCurrentPreset(juce::String name, juce::String bank)
{
    // With no current preset nothing is saved, and the caller must not take it for a save.
    if (currentPreset == nullptr)
        return QorlStatus::noSuchPreset;
    if (!isNewName(name) || getBankFolder(bank) == juce::File())
        return QorlStatus::nameRefused;

    // Written from a candidate first, so that a failed write leaves every record as it was.
    QorlPreset candidate(*currentPreset);
    candidate.name = name;
    candidate.bank = bank;
    // The copy needs an identifier of its own, since presets are also looked up by it.
    candidate.uid = juce::Uuid();
    candidate.modified = false;
    const int result = savePreset(&candidate);
    if (result != QorlStatus::ok)
        return result;

    auto target = std::make_unique<QorlPreset>(candidate);
    // The address is kept because release() gives the pointer away to the list.
    QorlPreset* added = target.get();
    static QorlPresetComparator comparator;
    presetList.addSorted(comparator, target.release());
    // Sorted insertion shifts later indexes: a preset inserted at 3 moves the old 3 to 4. The
    // filtered list and program numbers are therefore rebuilt before anything uses them.
    fullSearch();
    setPCNumbers();
    setLibraryPresetCurrent(added);
    notifyListeners(PresetManagerListener::currentPresetChanged, 0);
    return QorlStatus::ok;
}

// ---- Bus messages -----------------------------------------------------------------------------------

int VemloPresetManager::handleQorlMessage(const QorlMessage* message)
{
    if (message == nullptr)
        return 0;
    const bool perPreset = message->intValue3 == ParameterToMidiCC::presetMapping;
    switch (message->messageCode)
    {
    case QorlMessageCode::bankSelect:
        // Only stored; the sound changes at the next program change.
        bankSelect = message->intValue1;
        break;
    case QorlMessageCode::programChange:
    {
        // Bank 1 with program 5 gives 1 * 128 + 5 = 133. The 64-bit product cannot overflow, and
        // an index outside the library is dropped here because loadPreset would answer it with a
        // new preset.
        const juce::int64 index = static_cast<juce::int64>(bankSelect) * 128 + message->intValue1;
        if (index >= 0 && index < presetList.size())
            loadPreset(static_cast<int>(index));
        break;
    }
    case QorlMessageCode::controllerAssigned:
        if (currentPreset != nullptr && perPreset)
            currentPreset->addCCAssignIfNotAlreadyThere(message->intValue1, message->intValue2, message->floatValue1,
                                                        message->floatValue2);
        break;
    case QorlMessageCode::controllerRemoved:
        if (currentPreset != nullptr && perPreset)
            currentPreset->removeCCAssign(message->intValue1, message->intValue2);
        break;
    case QorlMessageCode::controllerRangeChanged:
        if (currentPreset != nullptr && perPreset)
            currentPreset->setCCAssignRange(message->intValue1, message->intValue2, message->floatValue1,
                                            message->floatValue2);
        break;
    // intValue3 carries the kind the assignment now has: global takes it out of the record,
    // per-preset puts it in.
    case QorlMessageCode::mappingKindChanged:
        if (currentPreset == nullptr)
            break;
        if (message->intValue3 == ParameterToMidiCC::globalMapping)
        {
            // The assignment left the preset: its file follows at once, but only a library
            // preset has a file of its own.
            if (currentPreset->removeCCAssign(message->intValue1, message->intValue2) && !currentPresetUnsaved)
                savePreset(currentPreset);
        }
        else if (perPreset)
            currentPreset->addCCAssignIfNotAlreadyThere(message->intValue1, message->intValue2, message->floatValue1,
                                                        message->floatValue2);
        break;
    default:
        break;
    }
    return 0;
}
