#pragma once

class ModuleBase;

/** Renders one block of each of `count` modules of one class together, exactly as each module's
    processModule would render it alone: same arithmetic in the same order, so the output is the
    same to the bit. The modules' latency-bound sample loops then run interleaved, and the CPU
    overlaps the independent voices' chains instead of waiting on each in turn.

    Contract: every module is of the class the kernel was found for (batchKernelFor), the modules
    are distinct and do not read each other's outputs within the block. [audio] No allocation, no
    lock. */
using ModuleBatchKernel = void (*)(ModuleBase* const* modules, int count);

/** The batch kernel of `module`'s class, or null when the class renders one module at a time.
    Uses RTTI: call it at set-up or once per module, not per block. [any] */
[[nodiscard]] ModuleBatchKernel batchKernelFor(ModuleBase& module) noexcept;

/** Asks for the first two cache lines of `module` ahead of their use. */
inline void prefetchModuleStart(const ModuleBase* module) noexcept
{
    const char* start = reinterpret_cast<const char*>(module);
    __builtin_prefetch(start);
    __builtin_prefetch(start + 64);
}

/** The common walk of a batch kernel: casts each of `modules` to `Module`, lets `begin(module)`
    do the block's work before the sample loop (false: nothing left to run), and hands the ones
    left, in order and in groups of at most `maxLanes` with equal `laneKey(module)` (block length,
    mode), to `render(lanes, laneCount)`. [audio] */
template <typename Module, int maxLanes, typename Begin, typename LaneKey, typename Render>
void renderInLaneGroups(ModuleBase* const* modules, int count, Begin&& begin, LaneKey&& laneKey, Render&& render) noexcept
{
    Module* lanes[maxLanes];
    int taken = 0;
    // Each module's first touch (its config and input pointers, in its first two cache lines)
    // misses the cache and stalls begin(): fetch them a few modules ahead.
    constexpr int prefetchAhead = 4;
    for (int i = 0; i < count && i < prefetchAhead; ++i)
        prefetchModuleStart(modules[i]);
    for (int i = 0; i < count; ++i)
    {
        if (i + prefetchAhead < count)
            prefetchModuleStart(modules[i + prefetchAhead]);
        auto* module = static_cast<Module*>(modules[i]);
        if (!begin(*module))
            continue;
        if (taken == maxLanes || (taken > 0 && laneKey(*module) != laneKey(*lanes[0])))
        {
            render(lanes, taken);
            taken = 0;
        }
        lanes[taken++] = module;
    }
    if (taken > 0)
        render(lanes, taken);
}
