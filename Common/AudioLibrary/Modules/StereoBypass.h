#pragma once

#include "Modules/PassThroughBus.h"

/** The stereo pass-through beside the alternatives of a master-effect position, switched on while
    its slot is off: output k (0 left, 1 right) is the summed input k. Reads no parameter; see
    PassThroughBus for the contract. */
class StereoBypass : public PassThroughBus<2, 0>
{
public:
    StereoBypass() = default;
};
