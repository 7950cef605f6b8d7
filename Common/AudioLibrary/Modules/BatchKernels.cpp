/*
 * Finds a module's batch kernel from its run-time type, trying one class after another until a
 * cast succeeds.
 */
#include "Modules/BatchKernels.h"

#include "Modules/AnalogOscillator.h"
#include "Modules/DualFilter.h"
#include "Modules/FuzzDistortion.h"
#include "Modules/OverDrive.h"
#include "Modules/ParamEq.h"
#include "Modules/PhaserFilter.h"
#include "Modules/ShelvingEq.h"
#include "Modules/SingleFilter.h"
#include "Modules/WavetableOscillator.h"

// The casts are on pointers, so a mismatch gives null instead of an exception, which noexcept
// would turn into termination.
ModuleBatchKernel batchKernelFor(ModuleBase& module) noexcept
{
    // A cast also succeeds for a derived class and the first match wins, so a subclass with its
    // own kernel must be tested before its base.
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
    if (dynamic_cast<ParamEq*>(&module) != nullptr)
        return &ParamEq::processBlocks;
    if (dynamic_cast<ShelvingEq*>(&module) != nullptr)
        return &ShelvingEq::processBlocks;
    if (dynamic_cast<OverDrive*>(&module) != nullptr)
        return &OverDrive::processBlocks;
    if (dynamic_cast<FuzzDistortion*>(&module) != nullptr)
        return &FuzzDistortion::processBlocks;
    // A class with no test above ends here, so a new kernel needs its own test to be found.
    return nullptr;
}
