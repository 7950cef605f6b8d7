#pragma once

#include "Configs/GeneratedConfigs/EchoConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/EchoIdentifier.h"
#include "Modules/EchoModule.h"

/** A stereo echo with one delay time (the right ring 1.5 ms longer), feedback through a band limit
    and tempo sync. Inputs: 0/1 left and right blocks; 2 time modulation in semitones; 3 feedback
    modulation (summed, unused); 4 mix and 7 volume modulation (factors); 5 low-cut and 6 high-cut
    modulation in semitones. Parameters (mapped): InputMix, LowCut Hz, HighCut Hz (both limited to
    6..18000), EchoTime s (0..2), Feedback, HostSync (on when not 0; then EchoTime's normalised value
    picks a note length), OutputVol. Switching resets everything. */
class Echo : public EchoModule<EchoIdentifier, EchoConfig>
{
public:
    Echo();
};
