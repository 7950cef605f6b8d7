#pragma once

class QorlPresetManagerInterface;
class MidiMessageProcessorInterface;
class QorlSynthesizerInterface;
class ParameterManagerBaseInterface;
class ParameterInfoBaseInterface;
class OscServerInterface;

/** The audio processor's services to the preset manager and the editor. The processor owns every
    service it hands out: the pointers are lent, never deleted by the receiver and never held beyond
    the processor's life. The getters read pointers fixed by the processor's set-up. [any] for the
    getters; the setters run on their caller's thread (the message thread for the editor). */
class QorlAudioProcessorInterface
{
public:
    virtual ~QorlAudioProcessorInterface() = default;

    /** Host-notifying change of parameter `index` to the normalised `value`. */
    virtual void SetParameterFromEditor(int index, float value) = 0;
    /** The same change sent by a control's echo: applied alike, but the preset manager does not
        hear of it as the player's change (it does not mark the sound modified). */
    virtual void setParameterEchoFromEditor(int index, float value) = 0;
    /** Shows the value in the open editor, if any; nothing otherwise. [message] */
    virtual void SetParameterInEditor(int index, float value) = 0;
    /** The parameter's normalised value as the engine holds it. */
    virtual float GetParameterInFilter(int index) = 0;
    virtual void setSnapShot(int) = 0;
    /** Always 0. */
    virtual float GetCPU() = 0;
    virtual QorlPresetManagerInterface* getPresetManagerInterface() = 0;
    /** Null while there is no MIDI processor. */
    virtual MidiMessageProcessorInterface* getMidiMessageProcessorInterface() = 0;
    virtual QorlSynthesizerInterface* getQorlSynthesizerInterface() = 0;
    /** Null while there is no parameter manager. */
    virtual ParameterManagerBaseInterface* getParameterManagerInterface() = 0;
    virtual ParameterInfoBaseInterface* getParameterInfoBaseInterface() = 0;
    /** 0 before the processor's set-up, 600 after it. */
    virtual int getNumberParameters() = 0;
    /** Stores the suspended flag; a preset load sets it at its start and clears it at its end.
        Block processing does not read it. */
    virtual void suspend(bool suspended) = 0;
    virtual OscServerInterface* getOscServerInterface() = 0;
};
