#pragma once

#include "Configs/GeneratedConfigs/DoubleEchoConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/DoubleEchoIdentifier.h"
#include "Modules/EchoModule.h"

/** A stereo echo with a delay time per channel, feedback through a band limit and tempo sync.
    Inputs: 0/1 left and right blocks; 2 Time1 and 3 Time2 modulation in semitones; 4 feedback
    modulation (summed, unused); 5 low-cut and 6 high-cut modulation in semitones; 7 mix and 8
    volume modulation (factors). Parameters (mapped): InputMix, Time1 s (left), Time2 s (right),
    Feedback, LowCut Hz, HighCut Hz (above 22000 used as 22000), HostSync (on when exactly 1; then
    each time's normalised value picks a note length), OutputVol. Switching clears the rings and
    their band-limit histories. */
class DoubleEcho : public EchoModule<DoubleEchoIdentifier, DoubleEchoConfig>
{
public:
    DoubleEcho();
};
