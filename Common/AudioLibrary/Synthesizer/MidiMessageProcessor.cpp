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
constexpr int pumpIntervalMilliseconds = 10;

/** The bytes a channel message with this status needs; 0 for a data byte or a system message. */
int channelMessageLength(juce::uint8 status) noexcept
{
    if (status < 0x80 || status >= 0xf0)
        return 0;
    const int kind = status & 0xf0;
    return kind == 0xc0 || kind == 0xd0 ? 2 : 3;
}

/** Makes `message` from the first bytes of `data` when they hold a whole channel message, its data
    bytes masked to 7 bits (a byte of 0x80 or above is no data byte, and would carry a value past
    the 0..127 every reader expects); false, reading nothing past `size`, otherwise. */
bool readChannelMessage(const juce::uint8* data, int size, juce::MidiMessage& message) noexcept
{
    if (data == nullptr || size < 1)
        return false;
    const int length = channelMessageLength(data[0]);
    if (length == 0 || size < length)
        return false;
    message = length == 2 ? juce::MidiMessage(data[0], data[1] & 0x7f) : juce::MidiMessage(data[0], data[1] & 0x7f, data[2] & 0x7f);
    return true;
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
      keyboardNotes(keyboardNoteCapacity)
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
        // ignored anyway, and building a MidiMessage for them would allocate; shorter ones than
        // their status needs would be read past their end.
        juce::MidiMessage message;
        if (event.numBytes > 3 || !readChannelMessage(event.data, event.numBytes, message))
            continue;
        processNextMidiEvent(message);
    }
    return 0;
}

int MidiMessageProcessor::processNextMidiEvent(const juce::MidiMessage& event)
{
    // Checked again: the step is also called with messages made elsewhere.
    juce::MidiMessage message;
    if (event.getRawDataSize() > 3 || !readChannelMessage(event.getRawData(), event.getRawDataSize(), message))
        return 0;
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

    // Read after the learn step, so a controller that was just learned moves its parameter now:
    // the steps the message thread has not applied yet lie over the map read here.
    const ControllerMapSnapshot& map = activeMappings.current();
    pendingLearnSteps.forgetStepsUpTo(map.learnedThrough);
    const float position = static_cast<float>(value) * 0.0078125f; // 1/128: value 127 stays below max
    int status = 0;
    pendingLearnSteps.forEachMapping(map, controller, [this, position, &status](const ParameterToMidiCC& mapping) {
        const float mapped = mapping.min + (mapping.max - mapping.min) * position;
        status = postFromAudioThread(0, QorlMessageCode::learnedControllerValue, mapping.parameterIndex, 0, mapped);
    });
    return status;
}

int MidiMessageProcessor::attachControllerToPararm(int controller)
{
    if (!isController(controller))
        return QorlStatus::controllerNumberAbove127;

    const int parameterIndex = focusParamId.load(std::memory_order_relaxed);
    if (!isParameter(parameterIndex))
        return 0;
    // Further values of a controller movement that was just learned change nothing.
    if (parameterIndex == lastLearnedParamId.load(std::memory_order_relaxed)
        && controller == lastLearnedCC.load(std::memory_order_relaxed))
        return 0;

    // The message thread changes the map, the global map and its file, and announces the step.
    if (!pendingLearnSteps.push(parameterIndex, controller))
        return 0; // no room: counted, and the next value of the controller tries again
    lastLearnedParamId.store(parameterIndex, std::memory_order_relaxed);
    lastLearnedCC.store(controller, std::memory_order_relaxed);
    return 0;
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
    applyLearnSteps();
    activeMappings.collect();
    asyncMessages.deliverPending(*this);
    reportRefusals();
}

void MidiMessageProcessor::reportRefusals()
{
    const std::uint64_t counts[3] = { keyboardNotes.getNumDropped(), pendingLearnSteps.getNumRefusedSteps(),
                                      activeMappings.getNumRefusedMappings() };
    const char* const what[3] = { "keyboard notes dropped (queue full)",
                                  "MIDI learn steps deferred to the next controller value (hand-over full)",
                                  "controller mappings refused (map full)" };
    for (int i = 0; i < 3; ++i)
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
