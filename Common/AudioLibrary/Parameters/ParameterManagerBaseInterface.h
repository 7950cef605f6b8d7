#pragma once

struct ParameterInfo;
class QorlMessageListener;

/** The single road by which a change of one of the instrument's parameters reaches the engine and
    is reported back, as the processor, the OSC server, the presets and the randomizer see it.
    Parameters are addressed by their global index 0..count-1; values travel normalised to 0..1.
    Results are 0 or a negative status (Utils/Qorl_Status.h). */
class ParameterManagerBaseInterface
{
public:
    /** Maps `value`, hands it to the engine at once and reports the change asynchronously. */
    virtual int setParameter(int index, float value) = 0;
    /** The value in real units held in the engine. */
    virtual int getMappedParameter(int index, float& value) = 0;
    /** The normalised value held in the engine. */
    virtual int getUnmappedParameter(int index, float& value) = 0;
    virtual int setParameterUniqueModuleId(int index, int id) = 0;
    virtual int setParameterModuleParameterId(int index, int id) = 0;
    /** The manager's own catalogue row of `index` (not a copy), or null outside 0..count-1. */
    virtual ParameterInfo* getParamInfo(int index) = 0;
    virtual int addSyncListener(QorlMessageListener* listener) = 0;
    virtual int removeSyncListener(QorlMessageListener* listener) = 0;
    virtual int addASyncListener(QorlMessageListener* listener) = 0;
    virtual int removeASyncListener(QorlMessageListener* listener) = 0;

protected:
    ~ParameterManagerBaseInterface() = default;
};
