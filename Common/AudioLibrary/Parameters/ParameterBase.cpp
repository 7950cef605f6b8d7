/*
 * Turns a value change into one in-place message: both setters go through post, which takes the
 * layer from the row but the target from the two stored ids, so these must be set before the first
 * post.
 */
#include "Parameters/ParameterBase.h"

#include "Messaging/Qorl_InPlaceMessage.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "Parameters/ParameterInfo.h"
#include "Utils/Qorl_Status.h"

ParameterBase::ParameterBase(ParameterManagerBase* owningManager) : manager(owningManager) {}

int ParameterBase::layerMessageCode(int layer) noexcept
{
    // Layer 1 (modulation voice) takes -20104 and layer 2 (effect voice) -20103, not the reverse.
    switch (layer)
    {
        case 0: return QorlMessageCode::setVoiceParameter;
        case 1: return QorlMessageCode::setProgramVoiceParameter;
        case 2: return QorlMessageCode::setProgramEffectParameter;
        // Layer 3 shares this branch with unknown layers, so the lookup has no failure for post to
        // handle.
        default: return QorlMessageCode::setSynthesizerParameter;
    }
}

int ParameterBase::setParameter(ParameterInfo* row, float value, float mappedValue)
{
    return post(row, value, mappedValue, 0);
}

int ParameterBase::setParameterFromAudioThread(ParameterInfo* row, float value, float mappedValue)
{
    return post(row, value, mappedValue, QorlMessageCode::postedOnAudioThread);
}

int ParameterBase::post(const ParameterInfo* row, float value, float mappedValue, int origin)
{
    // Must come before the layer lookup, which dereferences row; nothing is posted for null.
    if (row == nullptr)
        return QorlStatus::nullArgument;
    QorlMessage fields;
    fields.messageCode = layerMessageCode(row->moduleType);
    fields.intValue1 = uniqueModuleId;
    fields.intValue2 = moduleParameterId;
    fields.floatValue1 = value;
    fields.floatValue2 = mappedValue;
    // 0 from setParameter, so this field alone tells the two setters' messages apart.
    fields.intValue3 = origin;
    return QorlInPlaceMessage::postSynchronously(*this, fields);
}

int ParameterBase::getParameter(float&)
{
    // Success here doesn't mean that the argument was written.
    return 0;
}

int ParameterBase::setParameterUniqueModuleId(int id)
{
    uniqueModuleId = id;
    return 0;
}

int ParameterBase::setParameterModuleParameterId(int id)
{
    // 0 passes as a valid index, while -1, the unset state, can't be restored.
    if (id < 0)
        return QorlStatus::negativeModuleParameterId;
    moduleParameterId = id;
    return 0;
}
