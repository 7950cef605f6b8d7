/*
 * Takes a normalised value for one index into the engine and then out to the listeners. Both
 * setters share two steps: mapChecked refuses a bad index or number before anything changes, and
 * fillChangeReport builds the report. They differ in the parameter call that hands the value over
 * and in how the report is queued. No value is cached here, so readBack asks the owner's
 * synthesizer each time. All of this relies on the parameter and row lists having been filled in
 * step beforehand.
 */
#include "Parameters/ParameterManagerBase.h"

#include "Messaging/Qorl_MessageCodes.h"
#include "Parameters/ParameterInfoBaseInterface.h"
#include "Parameters/ParameterManagerOwnerInterface.h"
#include "Parameters/ParameterMappers/ParameterMapper.h"
#include "Synthesizer/Qorl_SynthesizerInterface.h"
#include "Utils/Qorl_Status.h"

#include <cmath>

namespace
{
// Room for the changes of many blocks of learned controllers between two 10 ms drains.
constexpr int audioThreadMessageCapacity = 4096;
constexpr int pumpIntervalMilliseconds = 10;
} // namespace

ParameterManagerBase::ParameterManagerBase(ParameterManagerOwnerInterface* owner)
    : processor(owner), audioThreadMessages(audioThreadMessageCapacity)
{
    pump = std::make_unique<QorlMessageThreadPump>([this] { dispatchPendingMessages(); }, pumpIntervalMilliseconds);
}

ParameterManagerBase::~ParameterManagerBase()
{
    // The pump's callback uses this object, so it has to stop before the lists are taken apart.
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
    // Both lists grow together, so one index finds a parameter and its row. The unchecked accesses
    // below test only the size of `parameters` and depend on this.
    parameters.add(parameter);
    rows.add(row);
    return 0;
}

int ParameterManagerBase::addParametersFromCatalogue(const ParameterInfoBaseInterface& catalogue, int count,
                                                     QorlMessageListener* synthesizer)
{
    for (int index = 0; index < count; ++index)
    {
        // Held by unique_ptr so that a row the catalogue refuses is freed on the early return. A
        // failure at index 5 leaves entries 0 to 4 in place, if the lists were empty before.
        auto row = std::make_unique<ParameterInfo>();
        const int status = catalogue.getParameterInfo(index, *row);
        if (status != 0)
            return status;
        auto parameter = std::make_unique<ParameterBase>(this);
        if (synthesizer != nullptr)
            parameter->addQorlSyncListener(synthesizer);
        // Neither pointer can be null here, so addParameter takes both and its status needs no
        // check.
        addParameter(parameter.release(), row.release());
    }
    return 0;
}

int ParameterManagerBase::mapChecked(int index, float value, float& mapped) const noexcept
{
    if (index < 0 || index >= parameters.size())
        return QorlStatus::indexOutOfRange;
    // A value that is not a number would stay in the engine until set again: a NaN polyphony, for
    // one, admits no voice. Values outside 0..1 are not refused; the modules hold those.
    if (!std::isfinite(value))
        return QorlStatus::badNumber;
    // Curves without a formula leave `mapped` unwritten; they then pass the value on unchanged.
    mapped = value;
    // The mapper's status is dropped on purpose of the line above: a mapping type outside 0..33
    // also leaves `mapped` alone, so the raw value goes through.
    ParameterMapper::mapParameter(*rows.getUnchecked(index), value, mapped);
    // A finite input can still overflow on its curve: type 3 multiplies by 100, so 1e37 becomes
    // infinite in float and is refused.
    return std::isfinite(mapped) ? QorlStatus::ok : QorlStatus::badNumber;
}

void ParameterManagerBase::fillChangeReport(QorlMessage& fields, int index, float value, float mapped) const noexcept
{
    fields.messageCode = QorlMessageCode::parameterChanged;
    fields.intValue1 = index;
    fields.intValue2 = 0;
    fields.floatValue1 = value;
    fields.floatValue2 = mapped;
    // The row's texts have static storage duration, so the path outlives any delivery.
    fields.pointerValue = const_cast<char*>(rows.getUnchecked(index)->oscPath);
}

int ParameterManagerBase::setParameter(int index, float value)
{
    float mapped = 0.0f;
    if (const int status = mapChecked(index, value, mapped); status != QorlStatus::ok)
        return status;
    // The engine gets the value before the report is posted, so a listener that reads back on
    // delivery finds this value or a later one. With mapping type 3, 0.5 is handed over as the
    // pair 0.5 and 50.
    parameters.getUnchecked(index)->setParameter(rows.getUnchecked(index), value, mapped);

    auto* message = new QorlMessage();
    fillChangeReport(*message, index, value, mapped);
    postQorlMessage(message, 1);
    return 0;
}

int ParameterManagerBase::setParameterFromAudioThread(int index, float value)
{
    float mapped = 0.0f;
    if (const int status = mapChecked(index, value, mapped); status != QorlStatus::ok)
        return status;
    parameters.getUnchecked(index)->setParameterFromAudioThread(rows.getUnchecked(index), value, mapped);
    // A local message instead of `new`, because this path must not allocate. If the queue is full
    // only the report is lost: the engine already has the value and the result is still 0.
    QorlMessage fields;
    fillChangeReport(fields, index, value, mapped);
    audioThreadMessages.post(fields); // a full queue counts it; the drain logs the count
    return 0;
}

int ParameterManagerBase::readBack(int index, float& value, float (QorlSynthesizerInterface::*read)(ParameterInfo*))
{
    if (index < 0 || index >= parameters.size())
        return QorlStatus::indexOutOfRange;
    QorlSynthesizerInterface* synthesizer = processor != nullptr ? processor->getQorlSynthesizerInterface() : nullptr;
    if (synthesizer == nullptr)
        return QorlStatus::nullArgument;
    // `read` selects the mapped or unmapped getter, so both public reads share the checks above,
    // and `value` is written only once they pass.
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
    // Changes the id in the parameter object only. The catalogue row, which the reads pass to the
    // synthesizer, keeps its own.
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
