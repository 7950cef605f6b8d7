#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
class Button;
class Component;
}

class QorlGUIParameterListener;
class QorlGUIConnectionListener;
class QorlGUIConnectionManager;
class QorlPresetManagerInterface;
class MidiMessageProcessorInterface;
class QorlSynthesizerInterface;
class ParameterManagerBaseInterface;
class OscServerInterface;
class OscClient;
class VemloMainPanel;
struct ParameterInfo;

/** Receives the OSC path of the control the player touched (the control page shows it). [message] */
class OSCTextListener
{
public:
    virtual ~OSCTextListener() = default;
    virtual void SetCurrentOSCText(juce::String path) = 0;
};

/** What every panel and widget reaches through one lent pointer: the processor's services, the
    fan-out of parameter changes to widgets, MIDI learn and the registry of modulation sockets. The
    editor that implements it outlives its widgets. Every operation runs on the message thread. */
class QorlEditorInterface
{
public:
    virtual ~QorlEditorInterface() = default;

    /** Host-notifying change of the normalised value (the processor's SetParameterFromEditor). */
    virtual void SetParameterFromEditor(int index, float value) = 0;
    /** The same change made by a control's echo (the value it was just given, sent back on its
        grid): applied alike, but not the player's change (the processor's setParameterEchoFromEditor). */
    virtual void setParameterEchoFromEditor(int index, float value) = 0;
    /** Every registration of `index`, in registration order, receives the change. */
    virtual void SetParameterFromFilter(int index, float value, float mappedValue) = 0;
    /** The normalised value the engine holds. */
    virtual float GetParameterFromFilter(int index) = 0;
    /** Adds one registration; the same pair may be added more than once. */
    virtual void AddParameterListener(int index, QorlGUIParameterListener* listener) = 0;
    /** Removes every registration of that pair. */
    virtual void RemoveParameterListener(int index, QorlGUIParameterListener* listener) = 0;
    /** Adds a modulation destination to the connection manager (no duplicates). */
    virtual void AddConnectionListener(QorlGUIConnectionListener* listener) = 0;
    virtual void RemoveConnectionListener(QorlGUIConnectionListener* listener) = 0;
    virtual float GetCPU() = 0;
    virtual QorlPresetManagerInterface* GetPresetManagerInterface() = 0;
    /** Enters or leaves learn mode; every registration is told; off forgets the waiting overlay. */
    virtual void setMidiLearn(bool on) = 0;
    virtual bool isMidiLearnActive() = 0;
    virtual void setCurrentMidiChannel(int channel) = 0;
    /** Makes `button` the waiting learn overlay for parameter `index` (nothing when it already is). */
    virtual void setParamIndexWaitingForMidiLearn(juce::Button* button, int index) = 0;
    virtual MidiMessageProcessorInterface* getMidiMessageProcessorInterface() = 0;
    /** The editor's main panel, for centring dialogs; null until it exists. */
    virtual VemloMainPanel* getMainPanel() = 0;
    virtual juce::String getParameterText(int index) = 0;
    virtual juce::String getParameterName(int index) = 0;
    virtual QorlSynthesizerInterface* getSynthesizerInterface() = 0;
    virtual ParameterManagerBaseInterface* getParameterManagerInterface() = 0;
    /** The mapped value the synthesizer holds for the row's module position and parameter. */
    virtual float getMappedParameter(ParameterInfo* row) = 0;
    virtual void update() = 0;
    virtual void setAppleRemoteMode(int) = 0;
    /** Every OSC text listener, in the order of adding, receives a copy of `path`. */
    virtual void setCurrentOscText(juce::String path) = 0;
    /** Adds the listener unless it is there already. */
    virtual void addOSCTextListener(OSCTextListener* listener) = 0;
    /** Removes its first occurrence. */
    virtual void removeOSCTextListener(OSCTextListener* listener) = 0;
    virtual OscServerInterface* getOscServerInterface() = 0;
    virtual OscClient* getOscClient() = 0;
    virtual QorlGUIConnectionManager* getGUIConnectionManager() = 0;
    virtual void beginParameterChangeGesture(int index) = 0;
    virtual void endParameterChangeGesture(int index) = 0;
    /** The page the main panel shows, -1 for none. */
    virtual void setOpenPanel(int page) {}
    virtual int getOpenPanel() { return -1; }
};
