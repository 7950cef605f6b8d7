/*
 * Passes the modulation voice's note events on to its keyboard follow, and on each render runs the
 * modules before copying out their results.
 */
#include "Common/Engine/Vemlo_ProgramVoice.h"

#include "Common/Engine/Vemlo_ConnectionManager.h"

void VemloProgramVoice::createConnectionManagerIfNeeded()
{
    if (connectionManager == nullptr)
        connectionManager = new VemloConnectionManager(this);
}

void VemloProgramVoice::startNote(int note, float velocity, SynthesizerSoundBase*, int)
{
    followNote(note, velocity, 1);
}

void VemloProgramVoice::stopNote(bool allowTailOff)
{
    endFollowedNote(allowTailOff);
}

void VemloProgramVoice::pitchWheelHasMoved(int value)
{
    followPitchWheel(value);
}

void VemloProgramVoice::renderNextBlock(float** outputs, float**)
{
    doModules();
    // With null outputs the modules have still run for this step; only the delivery is skipped.
    if (outputs == nullptr)
        return;
    deliverBlock(0, outputs[0], false);
    deliverValues(outputs, firstValueChannel, lastValueChannel);
}
