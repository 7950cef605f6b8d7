#pragma once

/** What a voice asks of the module that follows its note (the keyboard follow): gate changes and
    the pitch wheel. Called on the audio thread by the voice's note operations. */
class NoteFollower
{
public:
    /** Starts or changes the note; `gate` is the gate state to publish (1 start, 2 legato change). */
    virtual void setNoteOn(int note, float velocity, int gate) = 0;
    /** Releases the note (gate state 3, then 0). */
    virtual void setNoteOff() = 0;
    /** Ends the note at once (gate state 4). */
    virtual void killVoice() = 0;
    /** Pitch-wheel position 0..16383. */
    virtual void pitchWheelHasMoved(int value) = 0;

protected:
    ~NoteFollower() = default;
};
