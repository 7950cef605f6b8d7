#include "Modules/DoubleEcho.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

#include <limits>

namespace
{
constexpr EchoLayout doubleEchoLayout {
    EchoRouting::dual,
    1, 2, 2, 3, // Time1 left, Time2 right, modulated at pins 2 and 3
    3,          // Feedback
    4, 5, 5, 6, // LowCut, HighCut and their modulation pins
    6, false,   // HostSync, on when exactly 1
    7, 7, 8,    // OutputVol, mix and volume modulation pins
    0.0f, 22000.0f,
    std::numeric_limits<double>::infinity(),
    static_cast<double>(0.01f),
    false,
};
} // namespace

DoubleEcho::DoubleEcho() : EchoModule(doubleEchoLayout) {}

ModuleBase* createModuleDoubleEcho()
{
    auto* module = new DoubleEcho();
    module->initalizeInternal();
    return module;
}
