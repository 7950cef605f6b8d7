#include "Parameters/ParameterManagerBase.h"

#include "Messaging/Qorl_MessageCodes.h"
#include "Parameters/ParameterInfoBaseInterface.h"
#include "Parameters/ParameterManagerOwnerInterface.h"
#include "Parameters/ParameterMappers/ParameterMapper.h"
#include "Synthesizer/Qorl_SynthesizerInterface.h"
#include "Utils/Qorl_Status.h"

namespace
{
// Room for the changes of many blocks of learned controllers between two 10 ms drains.
constexpr int audioThreadMessageCapacity = 4096;
constexpr int pumpIntervalMilliseconds = 10;
} // namespace

ParameterManagerBase::ParameterManagerBase(ParameterManagerOwnerInterface* owner)
    : processor(owner), messageThread(juce::Thread::getCurrentThreadId()), audioThreadMessages(audioThreadMessageCapacity)
{
    pump = std::make_unique<QorlMessageThreadPump>([this] { dispatchPendingMessages(); }, pumpIntervalMilliseconds);
}

ParameterManagerBase::~ParameterManagerBase()
{
    pump.reset();
    rows.clear();
    parameters.clear();
}

int ParameterManagerBase::addParameter(ParameterBase* parameter, ParameterInfo* row)
{
    if (parameter == nullptr || row == nullptr)
        return QorlStatus::nullArgument;
    // Every catalogue row has a valid module parameter id, so the setters' results are not needed.
    parameter->setParameterUniqueModuleId(row->uniqueModuleId);
    parameter->setParameterModuleParameterId(row->moduleParameterId);
    parameters.add(parameter);
    rows.add(row);
    return 0;
}

int ParameterManagerBase::addParametersFromCatalogue(const ParameterInfoBaseInterface& catalogue, int count,
                                                     QorlMessageListener* synthesizer)
{
    for (int index = 0; index < count; ++index)
    {
        auto row = std::make_unique<ParameterInfo>();
        const int status = catalogue.getParameterInfo(index, *row);
        if (status != 0)
            return status;
        auto parameter = std::make_unique<ParameterBase>(this);
        if (synthesizer != nullptr)
            parameter->addQorlSyncListener(synthesizer);
        addParameter(parameter.release(), row.release());
    }
    return 0;
}

int ParameterManagerBase::setParameter(int index, float value)
{
    if (index < 0 || index >= parameters.size())
        return QorlStatus::indexOutOfRange;

    ParameterBase* parameter = parameters.getUnchecked(index);
    ParameterInfo* row = rows.getUnchecked(index);
    // Curves without a formula leave `mapped` unwritten; they then pass the value on unchanged.
    float mapped = value;
    ParameterMapper::mapParameter(*row, value, mapped);
    parameter->setParameter(row, value, mapped);

    QorlMessage fields;
    fields.messageCode = QorlMessageCode::parameterChanged;
    fields.intValue1 = index;
    fields.intValue2 = 0;
    fields.floatValue1 = value;
    fields.floatValue2 = mapped;
    // The row's texts have static storage duration, so the path outlives any delivery.
    fields.pointerValue = const_cast<char*>(row->oscPath);

    if (juce::Thread::getCurrentThreadId() == messageThread)
    {
        auto* message = new QorlMessage();
        message->copyFieldsFrom(fields);
        postQorlMessage(message, 1);
    }
    else
    {
        audioThreadMessages.post(fields); // a full queue counts it; the drain logs the count
    }
    return 0;
}

int ParameterManagerBase::readBack(int index, float& value, float (QorlSynthesizerInterface::*read)(ParameterInfo*))
{
    if (index < 0 || index >= parameters.size())
        return QorlStatus::indexOutOfRange;
    QorlSynthesizerInterface* synthesizer = processor != nullptr ? processor->getQorlSynthesizerInterface() : nullptr;
    if (synthesizer == nullptr)
        return QorlStatus::nullArgument;
    value = (synthesizer->*read)(rows.getUnchecked(index));
    return 0;
}

int ParameterManagerBase::getMappedParameter(int index, float& value)
{
    return readBack(index, value, &QorlSynthesizerInterface::getMappedParameter);
}

int ParameterManagerBase::getUnmappedParameter(int index, float& value)
{
    return readBack(index, value, &QorlSynthesizerInterface::getUnmappedParameter);
}

int ParameterManagerBase::setParameterUniqueModuleId(int index, int id)
{
    if (index < 0 || index >= parameters.size())
        return QorlStatus::indexOutOfRange;
    return parameters.getUnchecked(index)->setParameterUniqueModuleId(id);
}

int ParameterManagerBase::setParameterModuleParameterId(int index, int id)
{
    if (index < 0 || index >= parameters.size())
        return QorlStatus::indexOutOfRange;
    return parameters.getUnchecked(index)->setParameterModuleParameterId(id);
}

int ParameterManagerBase::handleQorlMessage(const QorlMessage*)
{
    return QorlStatus::messageNotHandled;
}

ParameterInfo* ParameterManagerBase::getParamInfo(int index)
{
    return rows[index]; // null outside the list
}

int ParameterManagerBase::addSyncListener(QorlMessageListener* listener)
{
    return addQorlSyncListener(listener);
}

int ParameterManagerBase::removeSyncListener(QorlMessageListener* listener)
{
    return removeQorlSyncListener(listener);
}

int ParameterManagerBase::addASyncListener(QorlMessageListener* listener)
{
    return addQorlASyncListener(listener);
}

int ParameterManagerBase::removeASyncListener(QorlMessageListener* listener)
{
    return removeQorlASyncListener(listener);
}
