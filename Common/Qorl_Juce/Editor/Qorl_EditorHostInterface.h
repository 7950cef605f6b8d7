#pragma once

class OscClient;

/** What the editor asks of its processor beyond QorlAudioProcessorInterface: the processor's own
    MIDI-learn switch, its OSC sender and the page the editor reports open. Implemented by the audio
    processor, which outlives its editor. Message thread only. */
class QorlEditorHostInterface
{
public:
    /** Passes the flag to the MIDI processor's learn mode (it also forgets its focused parameter). */
    virtual void setMidiLearn(bool on) = 0;
    /** The processor's answer: false. */
    virtual bool isMidiLearnActive() = 0;
    /** The processor's OSC sender (lent), or null while there is none. */
    virtual OscClient* getOscClient() = 0;
    /** Stores the page the main panel shows, -1 for none; the base instrument keeps none. */
    virtual void setOpenPanel(int page) {}
    virtual int getOpenPanel() { return -1; }

protected:
    ~QorlEditorHostInterface() = default;
};
