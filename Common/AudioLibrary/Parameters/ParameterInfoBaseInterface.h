#pragma once

#include "Parameters/ParameterInfo.h"

/** The read side of the parameter catalogue, as lent to the MIDI processor and the preset manager.

    Implementations keep no mutable state, so every call may be made from any thread at any time. */
class ParameterInfoBaseInterface
{
public:
    /** Fills `info` with catalogue row `index` and returns 0. An index outside the catalogue
        returns QorlStatus::indexOutOfRange (-10991) and leaves `info` untouched. Never allocates. */
    virtual int getParameterInfo(int index, ParameterInfo& info) const = 0;

    virtual ~ParameterInfoBaseInterface() = default;
};
