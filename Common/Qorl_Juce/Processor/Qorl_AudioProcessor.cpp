/*
 * Carries parameter values between editor, host and parameter manager, and lends out services that
 * the base class owns but does not create. An editor change goes to the preset manager and then
 * through the host notification, while values bound for the screen go straight to the open editor.
 * Until set-up has filled the service pointers, the calls here do nothing with a missing service
 * or return null or 0.
 */
#include "Processor/Qorl_AudioProcessor.h"

#include "Editor/Qorl_EditorInterface.h"
#include "Parameters/ParameterInfoBaseInterface.h"
#include "Parameters/ParameterManagerBase.h"
#include "Parameters/ParameterMappers/ParameterMapper.h"
#include "Presets/Qorl_PresetManagerBase.h"
#include "Synthesizer/MidiMessageProcessor.h"
#include "Synthesizer/OscClient.h"
#include "Synthesizer/OscServer.h"
#include "Synthesizer/Qorl_SynthesizerInterface.h"

QorlAudioProcessor::QorlAudioProcessor() = default;

// Defined here, where every owned type is complete.
QorlAudioProcessor::~QorlAudioProcessor() = default;

void QorlAudioProcessor::SetParameterFromEditor(int index, float value)
{
    if (presetManager != nullptr)
        presetManager->parameterChangedByPlayer(index, value); // before the value lands
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    // The index-based call is the one host path that reaches setParameter (no parameter objects
    // are registered with JUCE); it then tells the host's listeners.
    setParameterNotifyingHost(index, value);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void QorlAudioProcessor::SetParameterInEditor(int index, float value)
{
    // The cast gives null both when no editor is open and when the open one lacks this interface.
    if (auto* editor = dynamic_cast<QorlEditorInterface*>(getActiveEditor()))
        editor->SetParameterFromFilter(index, value, 0.0f);
}

float QorlAudioProcessor::GetParameterInFilter(int index)
{
    float value = 0.0f;
    if (parameterManager != nullptr)
        parameterManager->getUnmappedParameter(index, value);
    return value;
}

// Defined here because converting to the interface pointer needs the complete class, which the
// header only forward-declares.
MidiMessageProcessorInterface* QorlAudioProcessor::getMidiMessageProcessorInterface()
{
    return midiMessageProcessor.get();
}

OscServerInterface* QorlAudioProcessor::getOscServerInterface()
{
    return oscServer.get();
}

ParameterManagerBaseInterface* QorlAudioProcessor::getParameterManagerInterface()
{
    return parameterManager.get();
}

QorlPresetManagerInterface* QorlAudioProcessor::getPresetManagerInterface()
{
    return presetManager.get();
}

void QorlAudioProcessor::setMidiLearn(bool on)
{
    // Without a MIDI processor the request is dropped, not kept for later.
    if (midiMessageProcessor != nullptr)
        midiMessageProcessor->setMidiLearn(on);
}
