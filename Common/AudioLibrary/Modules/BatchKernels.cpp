#include "Modules/BatchKernels.h"

#include "Modules/AnalogOscillator.h"
#include "Modules/DualFilter.h"
#include "Modules/PhaserFilter.h"
#include "Modules/SingleFilter.h"
#include "Modules/WavetableOscillator.h"

ModuleBatchKernel batchKernelFor(ModuleBase& module) noexcept
{
    if (dynamic_cast<SingleFilter*>(&module) != nullptr)
        return &SingleFilter::processBlocks;
    if (dynamic_cast<DualFilter*>(&module) != nullptr)
        return &DualFilter::processBlocks;
    if (dynamic_cast<PhaserFilter*>(&module) != nullptr)
        return &PhaserFilter::processBlocks;
    if (dynamic_cast<AnalogOscillator*>(&module) != nullptr)
        return &AnalogOscillator::processBlocks;
    if (dynamic_cast<WavetableOscillator*>(&module) != nullptr)
        return &WavetableOscillator::processBlocks;
    return nullptr;
}
