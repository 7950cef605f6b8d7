#pragma once

#include "Messaging/Qorl_MessageBroadcaster.h"
#include "Parameters/ParameterBaseInterface.h"

class ParameterManagerBase;

/** The parameter object of one parameter: posts the layer's set-parameter message (-20102 layer 0,
    -20104 layer 1, -20103 layer 2, -20105 layer 3 and any other layer) to its synchronous
    listeners, the synthesizer only, which writes both values into the config of the module
    position named by the two ids.

    Owned by the parameter manager. The ids are set while the manager is filled (message thread)
    and fixed afterwards. setParameter runs on a control thread and setParameterFromAudioThread on
    the audio thread (learned controllers); the message says which, so that the synthesizer routes
    it with or without its lock. Both build their message in place, allocate nothing and take no
    lock of their own. */
class ParameterBase : public ParameterBaseInterface, public QorlMessageBroadcaster
{
public:
    /** Keeps `manager` (not owned, not used by the operations) and starts with both ids at -1. */
    explicit ParameterBase(ParameterManagerBase* manager);
    ~ParameterBase() override = default;

    /** Posts the layer message synchronously: unique module id, module parameter id, `value` and
        `mappedValue`, the code chosen by `row->moduleType`. -10203 for a null row. [message] */
    int setParameter(ParameterInfo* row, float value, float mappedValue) override;
    /** The same, posted as coming from the audio thread (QorlMessageCode::postedOnAudioThread in
        intValue3). [audio] */
    int setParameterFromAudioThread(ParameterInfo* row, float value, float mappedValue);
    int getParameter(float& value) override;
    int setParameterUniqueModuleId(int id) override;
    int setParameterModuleParameterId(int id) override;

    int getUniqueModuleId() const noexcept { return uniqueModuleId; }
    int getModuleParameterId() const noexcept { return moduleParameterId; }
    ParameterManagerBase* getManager() const noexcept { return manager; }

    /** The set-parameter code of a layer. */
    [[nodiscard]] static int layerMessageCode(int layer) noexcept;

private:
    int post(const ParameterInfo* row, float value, float mappedValue, int origin);

    ParameterManagerBase* manager;
    int uniqueModuleId = -1;
    int moduleParameterId = -1;
};
