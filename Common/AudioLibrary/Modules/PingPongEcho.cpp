#include "Modules/PingPongEcho.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

namespace
{
// PongTime (left) modulated at pin 3, Ping_Time (right) at 2, LowCut at 6, HighCut at 5.
constexpr EchoLayout pingPongEchoLayout = twoTimeEchoLayout<PingPongEchoConfig>(
    EchoRouting::pingPong, PingPongEchoConfig::pongTime, PingPongEchoConfig::pingTime, 3, 2, 6, 5);
} // namespace

PingPongEcho::PingPongEcho() : EchoModule(pingPongEchoLayout) {}

ModuleBase* createModulePingPongEcho()
{
    auto* module = new PingPongEcho();
    module->initalizeInternal();
    return module;
}
