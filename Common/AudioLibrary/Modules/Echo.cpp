#include "Modules/Echo.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

namespace
{
constexpr EchoLayout echoLayout {
    EchoRouting::single,
    EchoConfig::echoTime, EchoConfig::echoTime, 2, 2, // both rings, time modulation at pin 2
    EchoConfig::feedback,
    EchoConfig::lowCut, EchoConfig::highCut, 5, 6, // and their modulation pins
    EchoConfig::hostSync, true,                    // on when not 0
    EchoConfig::outputVol, 4, 7,                   // mix and volume modulation pins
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
