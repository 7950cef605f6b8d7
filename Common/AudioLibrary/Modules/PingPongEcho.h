#pragma once

#include "Configs/GeneratedConfigs/PingPongEchoConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/PingPongEchoIdentifier.h"
#include "Modules/EchoModule.h"

/** A ping-pong echo: the left input is heard on the left after PongTime, then on the right after
    a further Ping_Time, then on the left again scaled by Feedback, and so on; the right input
    reaches only the dry path. Inputs: 0/1 left and right blocks; 2 Ping_Time and 3 PongTime
    modulation in semitones; 4 feedback modulation (summed, unused); 5 high-cut and 6 low-cut
    modulation in semitones; 7 mix and 8 volume modulation (factors). Parameters (mapped):
    InputMix, PongTime s, Ping_Time s, Feedback, LowCut Hz, HighCut Hz (above 22000 used as 22000),
    HostSync (on when exactly 1), OutputVol. Switching clears the rings and their band-limit
    histories. */
class PingPongEcho : public EchoModule<PingPongEchoIdentifier, PingPongEchoConfig>
{
public:
    PingPongEcho();
};
