#pragma once

#include "Configs/GeneratedConfigs/KeyboardFollowConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/KeyboardFollowIdentifier.h"
#include "Modules/ModuleOfKind.h"
#include "Modules/NoteFollower.h"

#include <array>

/** The note source of a voice: holds the note, velocity, gate state and pitch-wheel position the
    voice hands it, turns the note into two pitches through two five-point key-follow curves, glides
    each toward its target once per block and publishes five values.

    Pitch unit: 48 semitones per 1.0, 0.0 at MIDI note 60.
    Outputs (single values): 0 curve-1 pitch after glide plus bend, 1 curve-2 pitch after glide plus
    bend, 2 gate state (0 none, 1 started, 2 held, 3 released, 4 killed), 3 velocity, 4 pitch-wheel
    position (-1/48 .. +1/48, not scaled by the bend range). Input 0 is accepted and unused.

    Owned by its voice. The note operations and processModule run on the audio thread (the voice
    calls the note operations between blocks); nothing here allocates or locks. Gate states 1 and 3
    are published for exactly one block; calls between two blocks overwrite one another. */
class KeyboardFollow : public ModuleOfKind<KeyboardFollowIdentifier, KeyboardFollowConfig>, public NoteFollower
{
public:
    static constexpr int numberOfKeys = 128;

    KeyboardFollow();

    void initalizeInternal() override;
    /** Renders one block. [audio] */
    void processModule() override;

    /** note is clamped to 0..127; gate 1 restarts the envelopes, 2 is a legato change. [audio] */
    void setNoteOn(int note, float velocity, int gate) override;
    void setNoteOff() override;
    void killVoice() override;
    /** value is the 14-bit wheel 0..16383, 8192 at rest; not clamped. [audio] */
    void pitchWheelHasMoved(int value) override;

    /** Entry k is (k - 60) / 48: the pitch of key k in the module's unit. */
    static const std::array<double, numberOfKeys> defaultFollowTable;

protected:
    /** A switch zeroes outputs 0..3; output 4 keeps the wheel. [audio] */
    void switchChanged(int onOff) override;

private:
    static constexpr int pointsPerCurve = 5;

    /** Redraws `curve` from five (key, table index) points given as x1, y1 .. x5, y5. */
    static void rebuildCurve(double* curve, const float* points) noexcept;

    float outputs[numberOfOutputs] {};
    int note = 0;
    float pitchWheel = 0.0f;
    float velocity = 0.0f;
    float gateState = 0.0f;
    float glideMemory1 = 0.0f;
    float glideMemory2 = 0.0f;
    double curve1[numberOfKeys] {};
    double curve2[numberOfKeys] {};
    // The points each curve was last drawn from, compared bit for bit: drawing the same points
    // again writes the same entries, so a curve is redrawn only when its points change.
    float drawnPoints1[2 * pointsPerCurve] {};
    float drawnPoints2[2 * pointsPerCurve] {};
    bool curvesDrawn = false;
};
