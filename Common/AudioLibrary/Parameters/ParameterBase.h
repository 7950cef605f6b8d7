#pragma once

#include "Messaging/Qorl_MessageBroadcaster.h"
#include "Parameters/ParameterBaseInterface.h"

class ParameterManagerBase;

/** The parameter object of one parameter: posts the layer's set-parameter message (-20102 layer 0,
    -20104 layer 1, -20103 layer 2, -20105 layer 3 and any other layer) to its synchronous
    listeners, the synthesizer only, which writes both values into the config of the module
    position named by the two ids.

    Owned by the parameter manager. The ids are set while the manager is filled (message thread)
    and fixed afterwards; setParameter then runs on the message thread or the audio thread
    (learned controllers): it builds its message in place, allocates nothing and takes no lock of
    its own (the synthesizer takes its own). */
class ParameterBase : public ParameterBaseInterface, public QorlMessageBroadcaster
{
public:
    /** Keeps `manager` (not owned, not used by the operations) and starts with both ids at -1. */
    explicit ParameterBase(ParameterManagerBase* manager);
    ~ParameterBase() override = default;

    /** Posts the layer message synchronously: unique module id, module parameter id, `value` and
        `mappedValue`, the code chosen by `row->moduleType`. -10203 for a null row. [any] */
    int setParameter(ParameterInfo* row, float value, float mappedValue) override;
    int getParameter(float& value) override;
    int setParameterUniqueModuleId(int id) override;
    int setParameterModuleParameterId(int id) override;

    int getUniqueModuleId() const noexcept { return uniqueModuleId; }
    int getModuleParameterId() const noexcept { return moduleParameterId; }
    ParameterManagerBase* getManager() const noexcept { return manager; }

    /** The set-parameter code of a layer. */
    [[nodiscard]] static int layerMessageCode(int layer) noexcept;

private:
    ParameterManagerBase* manager;
    int uniqueModuleId = -1;
    int moduleParameterId = -1;
};
