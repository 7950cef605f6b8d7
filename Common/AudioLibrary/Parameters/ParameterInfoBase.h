#pragma once

#include "Parameters/ParameterInfoBaseInterface.h"

/** Abstract base of the generated parameter catalogues. Holds no data; it exists so that owners
    (the audio processor) can hold any catalogue by one type and lend it as the interface. */
class ParameterInfoBase : public ParameterInfoBaseInterface
{
public:
    ParameterInfoBase() = default;
    ~ParameterInfoBase() override = default;
};
