#include "Modules/Echo.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

namespace
{
constexpr EchoLayout echoLayout {
    EchoRouting::single,
    3, 3, 2, 2, // EchoTime for both rings, time modulation at pin 2
    4,          // Feedback
    1, 2, 5, 6, // LowCut, HighCut and their modulation pins
    5, true,    // HostSync, on when not 0
    6, 4, 7,    // OutputVol, mix and volume modulation pins
    6.0f, 18000.0f,
    2.0,
    0.0,
    true,
};
} // namespace

Echo::Echo() : EchoModule(echoLayout) {}

ModuleBase* createModuleEcho()
{
    auto* module = new Echo();
    module->initalizeInternal();
    return module;
}
