#include "Modules/DoubleEcho.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

namespace
{
// Time1 (left) and Time2 (right) modulated at pins 2 and 3, LowCut at 5, HighCut at 6.
constexpr EchoLayout doubleEchoLayout = twoTimeEchoLayout<DoubleEchoConfig>(
    EchoRouting::dual, DoubleEchoConfig::time1, DoubleEchoConfig::time2, 2, 3, 5, 6);
} // namespace

DoubleEcho::DoubleEcho() : EchoModule(doubleEchoLayout) {}

ModuleBase* createModuleDoubleEcho()
{
    auto* module = new DoubleEcho();
    module->initalizeInternal();
    return module;
}
