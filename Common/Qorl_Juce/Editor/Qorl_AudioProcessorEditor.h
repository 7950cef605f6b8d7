#pragma once

#include "Editor/Qorl_EditorInterface.h"
#include "Editor/Qorl_GUIConnectionManager.h"
#include "Editor/Qorl_ParameterChangeBroadcaster.h"
#include "Messaging/Qorl_MessageListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

class QorlAudioProcessorInterface;
class QorlEditorHostInterface;
class QorlMessageBroadcaster;

/** The editor base: the root of the user interface and the one service point of every panel and
    widget (QorlEditorInterface). It passes parameter writes and reads between the widgets and the
    processor, fans each parameter change out to the widgets bound to its index (the parameter
    registry), keeps the registry of modulation sockets (the connection manager), relays MIDI learn
    between the overlays and the MIDI processor, hands the OSC path of the control in use to the OSC
    text listeners, and receives the bus messages that report parameter changes and controller
    assignments.

    The processor creates the editor; the window that shows it deletes it before the processor. The
    processor is seen three ways: as the framework's processor (parameter names and texts, gestures),
    as QorlAudioProcessorInterface (its services) and as QorlEditorHostInterface (learn switch, OSC
    sender, open page); all three are usually the same object, which must outlive the editor.

    Construction registers the editor as an asynchronous listener of the parameter manager and of
    the MIDI processor, and the connection manager as a synchronous listener of the synthesizer;
    destruction undoes the three in the same order. Every operation runs on the message thread. */
class QorlAudioProcessorEditor : public juce::AudioProcessorEditor,
                                 public QorlEditorInterface,
                                 public QorlMessageListener
{
public:
    QorlAudioProcessorEditor(juce::AudioProcessor& processor, QorlAudioProcessorInterface& services,
                             QorlEditorHostInterface& host);
    ~QorlAudioProcessorEditor() override;

    // QorlEditorInterface: each forwards as its declaration says.
    void SetParameterFromEditor(int index, float value) override;
    void setParameterEchoFromEditor(int index, float value) override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    float GetParameterFromFilter(int index) override;
    void AddParameterListener(int index, QorlGUIParameterListener* listener) override;
    void RemoveParameterListener(int index, QorlGUIParameterListener* listener) override;
    void AddConnectionListener(QorlGUIConnectionListener* listener) override;
    void RemoveConnectionListener(QorlGUIConnectionListener* listener) override;
    float GetCPU() override;
    QorlPresetManagerInterface* GetPresetManagerInterface() override;
    void setMidiLearn(bool on) override;
    bool isMidiLearnActive() override;
    void setParamIndexWaitingForMidiLearn(juce::Button* button, int index) override;
    void setCurrentMidiChannel(int channel) override;
    MidiMessageProcessorInterface* getMidiMessageProcessorInterface() override;
    VemloMainPanel* getMainPanel() override { return mainPanel; }
    juce::String getParameterText(int index) override;
    juce::String getParameterName(int index) override;
    QorlSynthesizerInterface* getSynthesizerInterface() override;
    ParameterManagerBaseInterface* getParameterManagerInterface() override;
    float getMappedParameter(ParameterInfo* row) override;
    /** Every registration's update() (indices rising), then every socket's update(). */
    void update() override;
    void setAppleRemoteMode(int) override {}
    void setCurrentOscText(juce::String path) override;
    void addOSCTextListener(OSCTextListener* listener) override;
    void removeOSCTextListener(OSCTextListener* listener) override;
    OscServerInterface* getOscServerInterface() override;
    OscClient* getOscClient() override;
    QorlGUIConnectionManager* getGUIConnectionManager() override { return &connectionManager; }
    void beginParameterChangeGesture(int index) override;
    void endParameterChangeGesture(int index) override;

    /** -20112 fans the value out; -20110 and -20111 pass an assignment or its removal to the
        registrations of the index (repaint on, the mapping kind not passed on); -20120 asks every
        registration to re-read its controller. Any other code is ignored. Returns 0. */
    int handleQorlMessage(const QorlMessage* message) override;
    /** Switches the synthesizer's 440 Hz test tone. */
    virtual void setA440(bool on);
    /** 120. The host's play head lives on the audio thread and may not be read from here. */
    virtual double getBpm();
    /** Code 3 calls update(); other codes are ignored. The editor does not register itself with the
        preset manager: owners that do forward here. */
    virtual void presetManagerMessage(int code, int argument);
    /** Tells the registrations of every index that has a controller its assignment (no repaint). */
    void updateCCmappingFromFilter();

    QorlAudioProcessorInterface* getQorlAudioProcessor() const noexcept { return &services; }

    /** The overlay now waiting for a controller, or null (also once that overlay was deleted). */
    juce::Button* getWaitingLearnButton() const noexcept { return waitingLearnButton.getComponent(); }

protected:
    QorlEditorHostInterface& getEditorHost() const noexcept { return host; }

    /** The main panel, a child; set by the instrument's editor, null until it exists. */
    VemloMainPanel* mainPanel = nullptr;

private:
    QorlAudioProcessorInterface& services;
    QorlEditorHostInterface& host;
    /** The bus sides of the parameter manager, the MIDI processor and the synthesizer this editor
        joined, kept to leave exactly those. */
    ParameterManagerBaseInterface* joinedParameterManager = nullptr;
    QorlMessageBroadcaster* joinedMidiProcessor = nullptr;
    QorlMessageBroadcaster* joinedSynthesizer = nullptr;

    /** A safe pointer: a panel deleted while learn mode is on takes its overlay with it. */
    juce::Component::SafePointer<juce::Button> waitingLearnButton;
    juce::Array<OSCTextListener*> oscTextListeners;
    // Destroyed in reverse order: the connection manager, then the parameter registry, then the list.
    QorlParameterChangeBroadcaster parameterListeners;
    QorlGUIConnectionManager connectionManager;

    JUCE_DECLARE_NON_COPYABLE(QorlAudioProcessorEditor)
};
