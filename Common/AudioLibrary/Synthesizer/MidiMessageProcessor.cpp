#include "Synthesizer/MidiMessageProcessor.h"

#include "Folders/Qorl_FolderManager.h"
#include "Messaging/Qorl_InPlaceMessage.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "Synthesizer/ControllerMapFile.h"
#include "Utils/Qorl_Status.h"

namespace
{
// Room for the asynchronous messages of several blocks: one all-notes-off alone queues 128.
constexpr int asyncMessageCapacity = 4096;
constexpr int keyboardNoteCapacity = 256;
constexpr int globalRemovalCapacity = 256;
constexpr int pumpIntervalMilliseconds = 10;

bool isController(int controller) noexcept { return controller >= 0 && controller < MidiMessageProcessor::numControllers; }
bool isParameter(int index) noexcept { return index >= 0 && index < MidiMessageProcessor::numParameters; }
bool isUnitValue(float value) noexcept { return value >= 0.0f && value <= 1.0f; } // false for NaN too

void removeParameter(juce::Array<ParameterToMidiCC>& list, int parameterIndex)
{
    list.removeIf([parameterIndex](const ParameterToMidiCC& m) { return m.parameterIndex == parameterIndex; });
}
} // namespace

//==============================================================================
MidiMessageProcessor::MidiMessageProcessor(ParameterInfoBaseInterface* catalogueToUse)
    : MidiMessageProcessor(catalogueToUse, FolderManager::getInstance()->supportRoot)
{
}

MidiMessageProcessor::MidiMessageProcessor(ParameterInfoBaseInterface* catalogueToUse, const juce::File& folder)
    : catalogue(catalogueToUse),
      supportFolder(folder),
      asyncMessages(asyncMessageCapacity),
      keyboardNotes(keyboardNoteCapacity),
      globalRemovals(globalRemovalCapacity)
{
    LoadGlobalMapping();
    pump = std::make_unique<QorlMessageThreadPump>([this] { dispatchPendingMessages(); }, pumpIntervalMilliseconds);
}

MidiMessageProcessor::~MidiMessageProcessor()
{
    pump.reset();
}

//==============================================================================
// Posting

int MidiMessageProcessor::postFromAudioThread(int mode, int code, int intValue1, int intValue2, float floatValue1,
                                              float floatValue2, int intValue3) noexcept
{
    QorlMessage fields;
    fields.messageCode = code;
    fields.intValue1 = intValue1;
    fields.intValue2 = intValue2;
    fields.floatValue1 = floatValue1;
    fields.floatValue2 = floatValue2;
    fields.intValue3 = intValue3;
    int status = 0;
    if (mode == 0 || mode == 2)
        status = QorlInPlaceMessage::postSynchronously(*this, fields);
    if (mode == 1 || mode == 2)
        asyncMessages.post(fields); // a full queue counts the message; dispatchPendingMessages logs it
    return status;
}

int MidiMessageProcessor::postFromMessageThread(int code, int intValue1, int intValue2, float floatValue1,
                                                float floatValue2, int intValue3)
{
    auto* message = new QorlMessage();
    message->messageCode = code;
    message->intValue1 = intValue1;
    message->intValue2 = intValue2;
    message->floatValue1 = floatValue1;
    message->floatValue2 = floatValue2;
    message->intValue3 = intValue3;
    return postQorlMessage(message, 1);
}

//==============================================================================
// Dispatch [audio]

int MidiMessageProcessor::processMidiMessageBuffer(juce::MidiBuffer& buffer, int startSample, int numSamples, bool)
{
    const ActiveControllerMap::ReadScope scope(activeMappings);

    // Keyboard notes first: they were played before this block started. Bounded by the ring's size
    // so that a producer that keeps pushing cannot hold the block.
    KeyboardNote note {};
    for (int remaining = keyboardNotes.getCapacity(); remaining > 0 && keyboardNotes.pop(note); --remaining)
    {
        if (note.on)
            noteOnInternal(note.channel, note.note, note.velocity);
        else
            noteOffInternal(note.channel, note.note);
    }

    const int endSample = startSample + numSamples;
    for (auto it = buffer.findNextSamplePosition(startSample); it != buffer.cend(); ++it)
    {
        const juce::MidiMessageMetadata event = *it;
        if (event.samplePosition >= endSample)
            break; // left for the next sub-block
        // Channel messages have at most three bytes. Longer events (system exclusive, meta) are
        // ignored anyway, and building a MidiMessage for them would allocate.
        if (event.numBytes > 3)
            continue;
        processNextMidiEvent(event.getMessage());
    }
    return 0;
}

int MidiMessageProcessor::processNextMidiEvent(const juce::MidiMessage& message)
{
    if (message.isNoteOn(false))
        noteOnInternal(message.getChannel(), message.getNoteNumber(), message.getVelocity() / 127.0f);
    else if (message.isNoteOff(true))
        noteOffInternal(message.getChannel(), message.getNoteNumber());
    else if (message.isController() && message.getControllerNumber() != allNotesOffController)
    {
        const int controller = message.getControllerNumber();
        const int value = message.getControllerValue();
        controllerMessageInternal(message.getChannel(), controller, value);
        if (controller == bankSelectController)
            BankChangeReceived(value);
    }
    else if (message.isPitchWheel())
        pitchWheelMessageInternal(message.getChannel(), message.getPitchWheelValue());
    else if (message.isController())
    {
        // All notes off: a note-off for every note of the channel, whatever sounds.
        for (int n = 0; n < 128; ++n)
            noteOffInternal(message.getChannel(), n);
    }
    else if (message.isProgramChange())
        ProgramChangeReceived(message.getProgramChangeNumber());
    return 0;
}

int MidiMessageProcessor::noteOnInternal(int channel, int note, float velocity)
{
    return postFromAudioThread(2, QorlMessageCode::noteOn, channel, note, velocity);
}

int MidiMessageProcessor::noteOffInternal(int channel, int note)
{
    return postFromAudioThread(2, QorlMessageCode::noteOff, channel, note);
}

int MidiMessageProcessor::pitchWheelMessageInternal(int, int value)
{
    return postFromAudioThread(2, QorlMessageCode::pitchWheel, 0, value, 0.0f);
}

int MidiMessageProcessor::BankChangeReceived(int bank)
{
    return postFromAudioThread(1, QorlMessageCode::bankSelect, bank, 0);
}

int MidiMessageProcessor::ProgramChangeReceived(int program)
{
    return postFromAudioThread(1, QorlMessageCode::programChange, program, 0);
}

int MidiMessageProcessor::controllerMessageInternal(int, int controller, int value)
{
    const ActiveControllerMap::ReadScope scope(activeMappings);
    if (midiLearnOn.load(std::memory_order_relaxed))
        attachControllerToPararm(controller);
    if (!isController(controller))
        return 0;

    // Read after the learn step, so a controller that was just learned moves its parameter now.
    const ControllerMapSnapshot& map = activeMappings.current();
    const ParameterToMidiCC* list = map.getList(controller);
    const int size = map.getListSize(controller);
    const float position = static_cast<float>(value) * 0.0078125f; // 1/128: value 127 stays below max
    int status = 0;
    for (int i = 0; i < size; ++i)
    {
        const ParameterToMidiCC& mapping = list[i];
        const float mapped = mapping.min + (mapping.max - mapping.min) * position;
        status = postFromAudioThread(0, QorlMessageCode::learnedControllerValue, mapping.parameterIndex, 0, mapped);
    }
    return status;
}

int MidiMessageProcessor::attachControllerToPararm(int controller)
{
    if (!isController(controller))
        return QorlStatus::controllerNumberAbove127;

    const ActiveControllerMap::ReadScope scope(activeMappings);
    const int parameterIndex = focusParamId.load(std::memory_order_relaxed);
    if (!isParameter(parameterIndex))
        return 0;
    // Further values of a controller movement that was just learned change nothing.
    if (parameterIndex == lastLearnedParamId.load(std::memory_order_relaxed)
        && controller == lastLearnedCC.load(std::memory_order_relaxed))
        return 0;

    const ControllerMapSnapshot* replaced = activeMappings.publishLearnedMapping(parameterIndex, controller);
    if (replaced == nullptr)
        return 0; // deferred: the next value of the controller tries again

    // Report what left the previous controller; a global mapping also leaves the global list
    // and the file, which the message thread changes.
    const int previousController = replaced->paramToCC[parameterIndex];
    if (isController(previousController))
    {
        const ParameterToMidiCC* list = replaced->getList(previousController);
        for (int i = 0, size = replaced->getListSize(previousController); i < size; ++i)
        {
            if (list[i].parameterIndex != parameterIndex)
                continue;
            if (list[i].mappingKind == ParameterToMidiCC::globalMapping)
                globalRemovals.push({ parameterIndex, previousController });
            postFromAudioThread(1, QorlMessageCode::controllerRemoved, parameterIndex, previousController, 0.0f, 0.0f,
                                           list[i].mappingKind);
        }
    }

    lastLearnedParamId.store(parameterIndex, std::memory_order_relaxed);
    lastLearnedCC.store(controller, std::memory_order_relaxed);
    return postFromAudioThread(1, QorlMessageCode::controllerAssigned, parameterIndex, controller, 0.0f, 1.0f,
                                          ParameterToMidiCC::presetMapping);
}

//==============================================================================
// Keyboard entry points [message]

int MidiMessageProcessor::noteOnInternalLock(int channel, int note, float velocity)
{
    const juce::ScopedLock scopedLock(lock);
    keyboardNotes.push({ channel, note, velocity, true });
    return 0;
}

int MidiMessageProcessor::noteOffInternalLock(int channel, int note)
{
    const juce::ScopedLock scopedLock(lock);
    keyboardNotes.push({ channel, note, 0.0f, false });
    return 0;
}

//==============================================================================
// Hand-over work [message]

void MidiMessageProcessor::dispatchPendingMessages()
{
    activeMappings.collect();

    bool globalListsChanged = false;
    GlobalRemoval removal {};
    while (globalRemovals.pop(removal))
    {
        removeParameter(globalMappings[removal.controller], removal.parameterIndex);
        globalListsChanged = true;
    }
    if (globalListsChanged)
        SaveGlobalMapping();

    asyncMessages.deliverPending(*this);
    reportRefusals();
}

void MidiMessageProcessor::reportRefusals()
{
    const std::uint64_t counts[5] = { keyboardNotes.getNumDropped(), globalRemovals.getNumDropped(),
                                      activeMappings.getNumDeferredLearnSteps(), activeMappings.getNumLeakedSnapshots(),
                                      activeMappings.getNumRefusedMappings() };
    const char* const what[5] = { "keyboard notes dropped (queue full)",
                                  "global map removals dropped (queue full)",
                                  "MIDI learn steps deferred to the next controller value",
                                  "controller maps not freed (queue full)",
                                  "controller mappings refused (map full)" };
    for (int i = 0; i < 5; ++i)
    {
        if (counts[i] != reportedRefusals[i])
        {
            juce::Logger::writeToLog("MidiMessageProcessor: " + juce::String(counts[i] - reportedRefusals[i]) + " "
                                     + what[i]);
            reportedRefusals[i] = counts[i];
        }
    }
}

//==============================================================================
// Control operations [message]

int MidiMessageProcessor::setMidiLearn(bool on)
{
    const juce::ScopedLock scopedLock(lock);
    midiLearnOn.store(on, std::memory_order_relaxed);
    focusParamId.store(-1, std::memory_order_relaxed);
    return 0;
}

int MidiMessageProcessor::setCurrentFocusParamId(int parameterIndex)
{
    if (parameterIndex != -1 && !isParameter(parameterIndex))
        return QorlStatus::indexOutOfRange;
    const juce::ScopedLock scopedLock(lock);
    focusParamId.store(parameterIndex, std::memory_order_relaxed);
    return 0;
}

int MidiMessageProcessor::setMidiReceiveChannel(int channel)
{
    const juce::ScopedLock scopedLock(lock);
    receiveChannel.store(channel, std::memory_order_relaxed);
    return 0;
}

int MidiMessageProcessor::removeParamToMidiCCMapping(int controller, int parameterIndex)
{
    if (!isController(controller))
        return QorlStatus::controllerNumberAbove127;
    if (!isParameter(parameterIndex))
        return QorlStatus::indexOutOfRange;

    const juce::ScopedLock scopedLock(lock);
    int removedKind = -1;
    const bool removed = activeMappings.change([&](ControllerMapSnapshot::Lists& active) {
        auto& list = active.lists[controller];
        for (int i = 0; i < list.size(); ++i)
        {
            if (list.getReference(i).parameterIndex == parameterIndex)
            {
                removedKind = list.getReference(i).mappingKind;
                list.remove(i);
                active.paramToCC[parameterIndex] = -1;
                return true;
            }
        }
        return false;
    });
    if (!removed)
        return 0;

    lastLearnedCC.store(-1, std::memory_order_relaxed);
    if (removedKind == ParameterToMidiCC::globalMapping)
    {
        removeParameter(globalMappings[controller], parameterIndex);
        SaveGlobalMapping();
    }
    return postFromMessageThread(QorlMessageCode::controllerRemoved, parameterIndex, controller, 0.0f, 0.0f, removedKind);
}

int MidiMessageProcessor::setMidiCCToParamMappingRange(int controller, int parameterIndex, float min, float max)
{
    if (!isUnitValue(max) || !isUnitValue(min))
        return QorlStatus::controllerRangeOutsideUnit;
    if (!isController(controller))
        return QorlStatus::controllerNumberAbove127;

    const juce::ScopedLock scopedLock(lock);
    juce::Array<int> changedKinds;
    activeMappings.change([&](ControllerMapSnapshot::Lists& active) {
        changedKinds.clearQuick();
        for (auto& mapping : active.lists[controller])
        {
            if (mapping.parameterIndex != parameterIndex)
                continue;
            mapping.min = min;
            mapping.max = max;
            changedKinds.add(mapping.mappingKind);
        }
        return !changedKinds.isEmpty();
    });

    int status = 0;
    bool globalListChanged = false;
    for (const int kind : changedKinds)
    {
        if (kind != ParameterToMidiCC::globalMapping)
        {
            status = postFromMessageThread(QorlMessageCode::controllerRangeChanged, parameterIndex, controller, min, max, kind);
            continue;
        }
        for (auto& mapping : globalMappings[controller])
        {
            if (mapping.parameterIndex == parameterIndex)
            {
                mapping.min = min;
                mapping.max = max;
            }
        }
        globalListChanged = true;
    }
    if (globalListChanged)
        SaveGlobalMapping();
    return status;
}

int MidiMessageProcessor::setMidiMappingType(int controller, int parameterIndex, float min, float max, int kind)
{
    if (!isController(controller))
        return QorlStatus::controllerNumberAbove127;

    const juce::ScopedLock scopedLock(lock);
    bool found = false;
    ParameterToMidiCC changed;
    activeMappings.change([&](ControllerMapSnapshot::Lists& active) {
        found = false;
        for (auto& mapping : active.lists[controller])
        {
            if (mapping.parameterIndex != parameterIndex)
                continue;
            mapping.mappingKind = kind;
            changed = mapping;
            found = true;
        }
        return found;
    });

    if (kind == ParameterToMidiCC::globalMapping && found)
        globalMappings[controller].add(changed); // with its own range, not the arguments
    else if (kind == ParameterToMidiCC::presetMapping)
        removeParameter(globalMappings[controller], parameterIndex);

    const int status = postFromMessageThread(QorlMessageCode::mappingKindChanged, parameterIndex, controller, min, max, kind);
    SaveGlobalMapping();
    return status;
}

int MidiMessageProcessor::loadPresetMapping(juce::Array<ParameterToMidiCC>* presetMap)
{
    if (presetMap == nullptr)
        return QorlStatus::nullArgument;

    const juce::ScopedLock scopedLock(lock);
    // Built aside and published whole: the dispatch sees the old map or the new one, never a mix.
    ControllerMapSnapshot::Lists lists;
    for (int controller = 0; controller < numControllers; ++controller)
    {
        auto& list = lists.lists[controller];
        for (const auto& mapping : *presetMap)
            if (mapping.ccNumber == controller && isParameter(mapping.parameterIndex))
                list.add(mapping);
        if (list.isEmpty())
            list.addArray(globalMappings[controller]);
        for (const auto& mapping : list)
            lists.paramToCC[mapping.parameterIndex] = controller;
    }
    activeMappings.replace(lists);
    return postFromMessageThread(QorlMessageCode::presetMappingLoaded, 0, 0, 0.0f, 0.0f, 0);
}

int MidiMessageProcessor::LoadGlobalMapping()
{
    const juce::ScopedLock scopedLock(lock);
    int skipped = 0;
    const int status = ControllerMapFile::read(supportFolder, globalMappings, skipped);
    if (skipped > 0)
        juce::Logger::writeToLog("MidiMessageProcessor: " + juce::String(skipped)
                                 + " damaged entries of the controller map file were skipped");
    if (status != 0)
        return status;

    activeMappings.change([this](ControllerMapSnapshot::Lists& active) {
        for (int controller = 0; controller < numControllers; ++controller)
        {
            for (const auto& mapping : globalMappings[controller])
            {
                active.paramToCC[mapping.parameterIndex] = controller;
                active.lists[controller].add(mapping);
            }
        }
        return true;
    });
    return 0;
}

int MidiMessageProcessor::SaveGlobalMapping()
{
    if (catalogue == nullptr)
        return QorlStatus::nullArgument;
    const juce::ScopedLock scopedLock(lock);
    return ControllerMapFile::write(supportFolder, globalMappings, *catalogue);
}

//==============================================================================
// Lookups [message]

juce::Array<ParameterToMidiCC>* MidiMessageProcessor::getStoreForCCNumber(int controller)
{
    if (!isController(controller))
        return nullptr;
    const juce::ScopedLock scopedLock(lock);
    const ControllerMapSnapshot* map = &activeMappings.current();
    auto& view = storeViews[controller];
    view.clearQuick();
    view.addArray(map->getList(controller), map->getListSize(controller));
    return &view;
}

const juce::Array<ParameterToMidiCC>* MidiMessageProcessor::getGlobalMappings(int controller) const noexcept
{
    return isController(controller) ? &globalMappings[controller] : nullptr;
}

int MidiMessageProcessor::getAttachedCCforParamId(int parameterIndex, int& controller)
{
    if (!isParameter(parameterIndex))
    {
        controller = -1;
        return QorlStatus::indexOutOfRange;
    }
    controller = activeMappings.current().paramToCC[parameterIndex];
    return 0;
}

int MidiMessageProcessor::getAttachedCCforParamId(int parameterIndex, int& controller, float& min, float& max,
                                                  int& kind)
{
    if (!isParameter(parameterIndex))
        return QorlStatus::indexOutOfRange;

    const juce::ScopedLock scopedLock(lock);
    const ControllerMapSnapshot& map = activeMappings.current();
    const int attached = map.paramToCC[parameterIndex];
    const ParameterToMidiCC* mapping = isController(attached) ? map.findMapping(attached, parameterIndex) : nullptr;
    if (mapping == nullptr)
        return QorlStatus::noControllerMapping;
    controller = attached;
    min = mapping->min;
    max = mapping->max;
    kind = mapping->mappingKind;
    return 0;
}

int MidiMessageProcessor::getAttachParamIdforCC(int controller, int& parameterIndex, float& min, float& max)
{
    if (!isController(controller))
        return QorlStatus::controllerNumberAbove127;

    const juce::ScopedLock scopedLock(lock);
    const ControllerMapSnapshot& map = activeMappings.current();
    for (int candidate = 0; candidate < numParameters; ++candidate)
    {
        if (map.paramToCC[candidate] != controller)
            continue;
        const ParameterToMidiCC* mapping = map.findMapping(controller, candidate);
        if (mapping == nullptr)
            return QorlStatus::noControllerMapping;
        parameterIndex = candidate;
        min = mapping->min;
        max = mapping->max;
        return 0;
    }
    return QorlStatus::noControllerMapping;
}
