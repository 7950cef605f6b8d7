#pragma once

#include "Parameters/ParameterInfoBase.h"

/** The instrument's parameter catalogue: one constant row for each of its 600 parameters.

    Rows are ordered by three keys: automatable rows first (indices 0..525, the rest 526..599), then
    by unique module id, then by module parameter id. So a module position's parameters form one run
    of indices, and a second run when some of them are not automatable; ParameterDefs maps a
    position's parameter to its index. The rows are written by Tools/generate_instrument_tables.py.

    Owned by the audio processor and lent as ParameterInfoBaseInterface. Stateless: [any] thread. */
class VemloParameterInfo : public ParameterInfoBase
{
public:
    static constexpr int numParameters = 600;
    /** Index of the first row whose `automatable` is 0. */
    static constexpr int firstNonAutomatableIndex = 526;

    VemloParameterInfo() = default;
    ~VemloParameterInfo() override = default;

    /** Copies row `index` (0..599) into `row` and returns 0; any other index returns
        QorlStatus::indexOutOfRange (-10991) and leaves `row` as it was. Allocates nothing. */
    int getParameterInfo(int index, ParameterInfo& row) const override;
};
