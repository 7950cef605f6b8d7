#pragma once

#include "Messaging/Qorl_AudioMessageQueue.h"
#include "Messaging/Qorl_MessageBroadcaster.h"
#include "Messaging/Qorl_MessageListener.h"
#include "Parameters/ParameterBase.h"
#include "Parameters/ParameterInfo.h"
#include "Parameters/ParameterManagerBaseInterface.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

class ParameterInfoBaseInterface;
class ParameterManagerOwnerInterface;
class QorlSynthesizerInterface;

/** Owns the parameter objects and their catalogue rows (list position = global parameter index)
    and carries every parameter change: map the normalised value by the row's curve, let the
    parameter post its layer message synchronously (the synthesizer writes both values into the
    config before setParameter returns), then report -20112 (index, 0, value, mapped, the row's OSC
    path) to the asynchronous listeners (processor, OSC client, editor, in registration order).

    Threads: the lists are filled on the message thread before any caller exists and never change
    afterwards, so the manager takes no lock. setParameter runs on the message thread and on the
    audio thread (learned controllers). From the message thread -20112 goes through the JUCE queue;
    from any other thread (which may only be the audio thread, the one producer of
    `audioThreadMessages`) it is queued without allocation and delivered by a 10 ms message-thread
    pump (or dispatchPendingMessages). The read operations run on the message thread.

    Owned by the audio processor; the manager owns its parameters and rows. The owner must outlive
    the manager. The listener side is never registered anywhere and ignores what it might get. */
class ParameterManagerBase : public QorlMessageBroadcaster,
                             public ParameterManagerBaseInterface,
                             public QorlMessageListener
{
public:
    /** Keeps `owner` (not owned; may be null in tests, then the reads fail with -10203). Must run
        on the message thread: the thread it runs on is taken as the message thread. */
    explicit ParameterManagerBase(ParameterManagerOwnerInterface* owner);
    /** Deletes every row, then every parameter. [message] */
    ~ParameterManagerBase() override;

    /** -10991 for an index outside 0..count-1 (nothing posted); otherwise 0, whatever the mapper
        and the posts return. The value is not limited to 0..1. [message] or [audio] */
    int setParameter(int index, float value) override;
    /** -10991 outside 0..count-1 and -10203 without a synthesizer, `value` untouched. [message] */
    int getMappedParameter(int index, float& value) override;
    int getUnmappedParameter(int index, float& value) override;
    int setParameterUniqueModuleId(int index, int id) override;
    int setParameterModuleParameterId(int index, int id) override;
    /** Returns -10207: nothing delivers to the manager. */
    int handleQorlMessage(const QorlMessage* message) override;
    ParameterInfo* getParamInfo(int index) override;
    int addSyncListener(QorlMessageListener* listener) override;
    int removeSyncListener(QorlMessageListener* listener) override;
    int addASyncListener(QorlMessageListener* listener) override;
    int removeASyncListener(QorlMessageListener* listener) override;

    /** Takes ownership of both and appends them; copies the row's ids into the parameter.
        -10203 (nothing added, nothing taken) if either is null. [message], during set-up only */
    int addParameter(ParameterBase* parameter, ParameterInfo* row);

    /** The set-up step for a whole catalogue: for each index 0..count-1 a parameter and a row
        filled from `catalogue`, added in order, with `synthesizer` (not owned; may be null) as the
        parameter's synchronous listener. Returns 0, or the catalogue's status for the first index
        it cannot fill (the parameters before it stay). [message], during set-up only */
    int addParametersFromCatalogue(const ParameterInfoBaseInterface& catalogue, int count,
                                   QorlMessageListener* synthesizer);

    int getNumParameters() const noexcept { return parameters.size(); }
    /** The parameter object of `index`, or null. */
    ParameterBase* getParameter(int index) const noexcept { return parameters[index]; }

    /** [message] Delivers the changes reported on the audio thread; the pump calls it. */
    void dispatchPendingMessages() { audioThreadMessages.deliverPending(*this); }
    /** [any] Changes the audio-thread queue refused (full) since construction. */
    std::uint64_t getNumDroppedMessages() const noexcept { return audioThreadMessages.getNumDropped(); }

private:
    /** Asks the owner's synthesizer for one of the two values held in the config of `index`. */
    int readBack(int index, float& value, float (QorlSynthesizerInterface::*read)(ParameterInfo*));

    juce::OwnedArray<ParameterBase> parameters; // destroyed after `rows`
    juce::OwnedArray<ParameterInfo> rows;
    ParameterManagerOwnerInterface* processor;
    /** Asking JUCE whether this is the message thread takes a mutex; comparing ids takes none. */
    const juce::Thread::ThreadID messageThread;

    QorlAudioMessageQueue audioThreadMessages; ///< producer [audio], consumer [message]
    std::unique_ptr<QorlMessageThreadPump> pump; ///< last: stops before the queue goes

    JUCE_DECLARE_NON_COPYABLE(ParameterManagerBase)
};
