#pragma once

#include "Editor/Qorl_EditorHostInterface.h"
#include "Messaging/Qorl_MessageListener.h"
#include "Parameters/ParameterManagerOwnerInterface.h"
#include "Processor/Qorl_AudioProcessorInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class MidiMessageProcessor;
class OscClient;
class OscServer;
class ParameterInfoBaseInterface;
class ParameterManagerBase;
class ParameterMapper;
class QorlPresetManagerBase;

/** The maker's reusable audio processor: owns the services of an instrument (MIDI processor, OSC
    receiver and sender, parameter manager with its parameters, synthesizer, preset manager, value
    mapper and parameter catalogue) and lends them out through QorlAudioProcessorInterface; its editor reaches
    the learn switch, the OSC sender and the open page through QorlEditorHostInterface.

    Built in two phases: the constructor leaves every service null; the instrument's
    initializeInternal creates them. They are deleted in the reverse order of the fields below.
    The getters read pointers that do not change after set-up: [any]. Set-up, deletion and the
    editor-facing operations run on the message thread; handleQorlMessage on the thread of its
    poster. Owned by the main window. */
class QorlAudioProcessor : public juce::AudioProcessor,
                           public QorlAudioProcessorInterface,
                           public QorlEditorHostInterface,
                           public ParameterManagerOwnerInterface,
                           public QorlMessageListener
{
public:
    QorlAudioProcessor();
    ~QorlAudioProcessor() override;

    /** The second phase of construction; the base does nothing. [message] */
    virtual void initializeInternal() {}

    /** Host-notifying change of the normalised value (the editor's writes); the preset manager
        hears of the player's change first. */
    void SetParameterFromEditor(int index, float value) override;
    /** The open editor's SetParameterFromFilter(index, value, 0); nothing without one. [message] */
    void SetParameterInEditor(int index, float value) override;
    /** The normalised value from the parameter manager; 0 for an index it does not have. */
    float GetParameterInFilter(int index) override;
    void setSnapShot(int) override {}
    float GetCPU() override { return 0.0f; }
    /** Ignores every message; the instrument handles its own. */
    int handleQorlMessage(const QorlMessage*) override { return 0; }
    int getNumberParameters() override { return numberParameters; }
    virtual bool silenceInProducesSilenceOut() { return false; }

    MidiMessageProcessorInterface* getMidiMessageProcessorInterface() override;
    OscServerInterface* getOscServerInterface() override;
    ParameterManagerBaseInterface* getParameterManagerInterface() override;
    QorlSynthesizerInterface* getQorlSynthesizerInterface() override { return synthesizer.get(); }
    QorlPresetManagerInterface* getPresetManagerInterface() override;
    ParameterInfoBaseInterface* getParameterInfoBaseInterface() override { return parameterCatalogue.get(); }
    /** Stores the flag; nothing reads it while blocks are processed. [any] */
    void suspend(bool on) override { suspended.store(on); }
    bool isSuspendedByPresetLoad() const noexcept { return suspended.load(); }

    /** The OSC sender (the editor's control page switches it). */
    OscClient* getOscClient() override { return oscClient.get(); }
    /** The MIDI processor enters or leaves learn mode and forgets its focused parameter. [message] */
    void setMidiLearn(bool on) override;
    bool isMidiLearnActive() override { return false; }

    void prepareToPlay(double, int) override {}
    bool acceptsMidi() const override { return true; }

protected:
    // The services, in the order in which they are deleted last to first.
    std::unique_ptr<MidiMessageProcessor> midiMessageProcessor;
    std::unique_ptr<OscServer> oscServer;
    std::unique_ptr<OscClient> oscClient;
    std::unique_ptr<ParameterManagerBase> parameterManager;
    std::unique_ptr<QorlSynthesizerInterface> synthesizer;
    std::unique_ptr<QorlPresetManagerBase> presetManager;
    std::unique_ptr<ParameterMapper> parameterMapper;
    std::unique_ptr<ParameterInfoBaseInterface> parameterCatalogue;
    std::atomic<bool> suspended { false }; ///< written by preset loads [message]
    int numberParameters = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QorlAudioProcessor)
};
