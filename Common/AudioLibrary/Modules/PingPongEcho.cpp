#include "Modules/PingPongEcho.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

#include <limits>

namespace
{
constexpr EchoLayout pingPongEchoLayout {
    EchoRouting::pingPong,
    1, 2, 3, 2, // PongTime left (modulated at pin 3), Ping_Time right (pin 2)
    3,          // Feedback
    4, 5, 6, 5, // LowCut modulated at pin 6, HighCut at pin 5
    6, false,   // HostSync, on when exactly 1
    7, 7, 8,    // OutputVol, mix and volume modulation pins
    0.0f, 22000.0f,
    std::numeric_limits<double>::infinity(),
    static_cast<double>(0.01f),
    false,
};
} // namespace

PingPongEcho::PingPongEcho() : EchoModule(pingPongEchoLayout) {}

ModuleBase* createModulePingPongEcho()
{
    auto* module = new PingPongEcho();
    module->initalizeInternal();
    return module;
}
