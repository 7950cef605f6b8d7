/*
 * Routes traffic between the widgets and the engine on the message thread. Writes, reads and
 * gestures go out through the processor's services, the framework's processor or the host. Changes
 * come back as bus messages, which handleQorlMessage turns into calls on the parameter registry,
 * while cable messages go straight to the connection manager. MIDI learn spans both directions:
 * the overlay that waits for a controller and the parameter focused in the MIDI processor are set
 * together. The constructor joins three message sources and the destructor must leave the same
 * three.
 */
#include "Editor/Qorl_AudioProcessorEditor.h"

#include "Editor/Qorl_EditorHostInterface.h"
#include "GUI/Widgets/Qorl_MidiLearnToggleButton.h"
#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageBroadcaster.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "Parameters/ParameterManagerBaseInterface.h"
#include "Processor/Qorl_AudioProcessorInterface.h"
#include "Synthesizer/MidiMessageProcessorInterface.h"
#include "Synthesizer/Qorl_SynthesizerInterface.h"
#include "Utils/Qorl_Status.h"

// The framework's index-based parameter calls are deprecated in JUCE 7 but are what the processor
// implements (it registers no parameter objects).
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

QorlAudioProcessorEditor::QorlAudioProcessorEditor(juce::AudioProcessor& processor,
                                                   QorlAudioProcessorInterface& processorServices,
                                                   QorlEditorHostInterface& editorHost)
    : juce::AudioProcessorEditor(processor), services(processorServices), host(editorHost)
{
    // The MIDI processor and the synthesizer carry their bus sides beside their interfaces.
    joinedParameterManager = services.getParameterManagerInterface();
    if (joinedParameterManager != nullptr)
        joinedParameterManager->addASyncListener(this);
    // A cross-cast from the service interface to the broadcaster side of the same object. It gives
    // null when the service is null or has no such side, and then nothing is registered here or
    // removed in the destructor.
    joinedMidiProcessor = dynamic_cast<QorlMessageBroadcaster*>(services.getMidiMessageProcessorInterface());
    if (joinedMidiProcessor != nullptr)
        joinedMidiProcessor->addQorlASyncListener(this);
    // The connection manager is registered itself, so cable messages don't pass through
    // handleQorlMessage below. They carry a pointer to the cable's record, which has to exist
    // while the handler reads it.
    joinedSynthesizer = dynamic_cast<QorlMessageBroadcaster*>(services.getQorlSynthesizerInterface());
    if (joinedSynthesizer != nullptr)
        joinedSynthesizer->addQorlSyncListener(&connectionManager);
}

QorlAudioProcessorEditor::~QorlAudioProcessorEditor()
{
    // The destructor body runs before the members are destroyed, so the connection manager still
    // exists when the synthesizer drops it. The stored pointers are used again here, so those
    // sources must still be alive.
    if (joinedParameterManager != nullptr)
        joinedParameterManager->removeASyncListener(this);
    if (joinedMidiProcessor != nullptr)
        joinedMidiProcessor->removeQorlASyncListener(this);
    if (joinedSynthesizer != nullptr)
        joinedSynthesizer->removeQorlSyncListener(&connectionManager);
}

void QorlAudioProcessorEditor::SetParameterFromEditor(int index, float value)
{
    services.SetParameterFromEditor(index, value);
}

void QorlAudioProcessorEditor::setParameterEchoFromEditor(int index, float value)
{
    services.setParameterEchoFromEditor(index, value);
}

void QorlAudioProcessorEditor::SetParameterFromFilter(int index, float value, float mappedValue)
{
    // Only informs the widgets and writes nothing to the processor, so a change reported by the
    // engine isn't sent back from here.
    parameterListeners.SetParameterFromFilter(index, value, mappedValue);
}

float QorlAudioProcessorEditor::GetParameterFromFilter(int index)
{
    return services.GetParameterInFilter(index);
}

void QorlAudioProcessorEditor::AddParameterListener(int index, QorlGUIParameterListener* listener)
{
    parameterListeners.AddListener(index, listener);
}

void QorlAudioProcessorEditor::RemoveParameterListener(int index, QorlGUIParameterListener* listener)
{
    parameterListeners.RemoveListener(index, listener);
}

void QorlAudioProcessorEditor::AddConnectionListener(QorlGUIConnectionListener* listener)
{
    connectionManager.addListener(listener);
}

void QorlAudioProcessorEditor::RemoveConnectionListener(QorlGUIConnectionListener* listener)
{
    connectionManager.removeListener(listener);
}

float QorlAudioProcessorEditor::GetCPU()
{
    return services.GetCPU();
}

QorlPresetManagerInterface* QorlAudioProcessorEditor::GetPresetManagerInterface()
{
    return services.getPresetManagerInterface();
}

void QorlAudioProcessorEditor::setMidiLearn(bool on)
{
    host.setMidiLearn(on);
    // The registrations are told after the host has taken the new mode. Switching off also forgets
    // the waiting overlay, so the next one chosen has no predecessor to deselect.
    parameterListeners.SetMidiLearnMode(on);
    if (!on)
        waitingLearnButton = nullptr;
}

bool QorlAudioProcessorEditor::isMidiLearnActive()
{
    return host.isMidiLearnActive();
}

void QorlAudioProcessorEditor::setParamIndexWaitingForMidiLearn(juce::Button* button, int index)
{
    // Choosing the waiting overlay again changes nothing, not even the focused parameter. A null
    // button also returns here when no overlay waits or the last one was deleted, as the safe
    // pointer then reads null.
    if (button == waitingLearnButton.getComponent())
        return;
    // Gives null when there is no previous overlay or it is a button of another type; then there
    // is nothing to deselect.
    if (auto* previous = dynamic_cast<MidiLearnToggleButton*>(waitingLearnButton.getComponent()))
        previous->deselect();
    if (auto* midi = services.getMidiMessageProcessorInterface())
        midi->setCurrentFocusParamId(index);
    // Stored last, so the old overlay still counts as the waiting one while its deselect() runs.
    waitingLearnButton = button;
}

void QorlAudioProcessorEditor::setCurrentMidiChannel(int channel)
{
    if (auto* midi = services.getMidiMessageProcessorInterface())
        midi->setMidiReceiveChannel(channel);
}

MidiMessageProcessorInterface* QorlAudioProcessorEditor::getMidiMessageProcessorInterface()
{
    return services.getMidiMessageProcessorInterface();
}

juce::String QorlAudioProcessorEditor::getParameterText(int index)
{
    // Goes to the framework's processor held by the base class, not to the services; the same
    // holds for names and gestures.
    return processor.getParameterText(index);
}

juce::String QorlAudioProcessorEditor::getParameterName(int index)
{
    return processor.getParameterName(index);
}

QorlSynthesizerInterface* QorlAudioProcessorEditor::getSynthesizerInterface()
{
    return services.getQorlSynthesizerInterface();
}

ParameterManagerBaseInterface* QorlAudioProcessorEditor::getParameterManagerInterface()
{
    return services.getParameterManagerInterface();
}

float QorlAudioProcessorEditor::getMappedParameter(ParameterInfo* row)
{
    auto* synthesizer = services.getQorlSynthesizerInterface();
    // Without a synthesizer or a row the answer is 0, which a caller can't tell from a mapped
    // value of 0.
    return synthesizer != nullptr && row != nullptr ? synthesizer->getMappedParameter(row) : 0.0f;
}

void QorlAudioProcessorEditor::update()
{
    parameterListeners.updateAll();
    connectionManager.updateAll();
}

void QorlAudioProcessorEditor::setCurrentOscText(juce::String path)
{
    // The size is read again at each step because a listener may change the list when called. If
    // the first of three listeners removes the other two, size() gives 1 and the loop ends.
    for (int i = 0; i < oscTextListeners.size(); ++i)
        if (auto* listener = oscTextListeners[i])
            listener->SetCurrentOSCText(path);
}

void QorlAudioProcessorEditor::addOSCTextListener(OSCTextListener* listener)
{
    // Adding twice keeps one entry, so a listener gets each path once and a single removal is
    // enough.
    if (listener != nullptr)
        oscTextListeners.addIfNotAlreadyThere(listener);
}

void QorlAudioProcessorEditor::removeOSCTextListener(OSCTextListener* listener)
{
    oscTextListeners.removeFirstMatchingValue(listener);
}

OscServerInterface* QorlAudioProcessorEditor::getOscServerInterface()
{
    return services.getOscServerInterface();
}

OscClient* QorlAudioProcessorEditor::getOscClient()
{
    return host.getOscClient();
}

void QorlAudioProcessorEditor::beginParameterChangeGesture(int index)
{
    // The host expects each begin to be matched by an endParameterChangeGesture for the same
    // index.
    processor.beginParameterChangeGesture(index);
}

void QorlAudioProcessorEditor::endParameterChangeGesture(int index)
{
    processor.endParameterChangeGesture(index);
}

int QorlAudioProcessorEditor::handleQorlMessage(const QorlMessage* message)
{
    if (message == nullptr)
        return QorlStatus::ok;
    switch (message->messageCode)
    {
    case QorlMessageCode::parameterChanged:
        // intValue1 is the parameter index, floatValue1 the normalised value and floatValue2 the
        // mapped one.
        SetParameterFromFilter(message->intValue1, message->floatValue1, message->floatValue2);
        break;
    case QorlMessageCode::controllerAssigned:
        parameterListeners.SetMidiCCAssign(message->intValue1, message->intValue2, message->intValue3, true);
        break;
    case QorlMessageCode::controllerRemoved:
        parameterListeners.removeMidiCCAssign(message->intValue1, message->intValue2, true);
        break;
    case QorlMessageCode::presetMappingLoaded:
        // This message names no single parameter, so every registration has to look up its
        // controller again.
        parameterListeners.updateAllAssignedCC();
        break;
    default:
        break;
    }
    // Codes not handled here also return ok, so an unrelated message on the bus isn't reported as
    // an error.
    return QorlStatus::ok;
}

void QorlAudioProcessorEditor::setA440(bool on)
{
    if (auto* synthesizer = services.getQorlSynthesizerInterface())
        synthesizer->setTestTone440On(on ? 1 : 0);
}

double QorlAudioProcessorEditor::getBpm()
{
    return 120.0;
}

void QorlAudioProcessorEditor::presetManagerMessage(int code, int)
{
    if (code == 3)
        update();
}

void QorlAudioProcessorEditor::updateCCmappingFromFilter()
{
    auto* midi = services.getMidiMessageProcessorInterface();
    if (midi == nullptr)
        return;
    for (int index = 0; index < services.getNumberParameters(); ++index)
    {
        int cc = -1;
        float minimum = 0.0f;
        float maximum = 1.0f;
        int kind = 0;
        const int status = midi->getAttachedCCforParamId(index, cc, minimum, maximum, kind);
        // Only these two statuses skip the index. With any other, cc and kind are passed on as the
        // call left them, starting from -1 and 0. The range is fetched because the call requires
        // it, but the registrations don't receive it.
        if (status != QorlStatus::indexOutOfRange && status != QorlStatus::noControllerMapping)
            parameterListeners.SetMidiCCAssign(index, cc, kind, false);
    }
}

// Closes the warning region opened above the constructor; the two macros must stay paired.
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
