#include "Synthesizer/PendingLearnSteps.h"

bool PendingLearnSteps::push(int parameterIndex, int controller) noexcept
{
    if (tableSize == capacity)
    {
        refusedSteps.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    const Step step { parameterIndex, controller, nextSequence };
    if (!handedOver.push(step))
    {
        refusedSteps.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    ++nextSequence;
    table[tableSize++] = step;
    return true;
}

void PendingLearnSteps::forgetStepsUpTo(std::uint64_t learnedThrough) noexcept
{
    // The message thread applies steps in order, so the ones a map holds are the oldest.
    int first = 0;
    while (first < tableSize && table[first].sequence <= learnedThrough)
        ++first;
    if (first == 0)
        return;
    for (int k = first; k < tableSize; ++k)
        table[k - first] = table[k];
    tableSize -= first;
}

bool PendingLearnSteps::isTakenOff(const ControllerMapSnapshot& map, int parameterIndex, int controller) const noexcept
{
    if (parameterIndex < 0 || parameterIndex >= ControllerMapSnapshot::numParameters)
        return false;
    // Each step of the parameter removes every mapping it has on the controller it had before.
    int previous = map.paramToCC[parameterIndex];
    for (int k = 0; k < tableSize; ++k)
    {
        if (table[k].parameterIndex != parameterIndex)
            continue;
        if (previous == controller)
            return true;
        previous = table[k].controller;
    }
    return false;
}

bool PendingLearnSteps::isLastStepOf(int k) const noexcept
{
    for (int later = k + 1; later < tableSize; ++later)
        if (table[later].parameterIndex == table[k].parameterIndex)
            return false;
    return true;
}
