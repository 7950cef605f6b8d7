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
    afterwards, so the manager takes no lock. Each side has its own entry point, and nothing asks
    which thread it runs on. setParameter serves every thread but the audio thread (the message
    thread: editor, OSC values, preset loads, the randomizer; or a preset load's own thread): the
    synthesizer routes the value under its lock and -20112 goes through the JUCE queue, which any
    thread may post to. setParameterFromAudioThread serves the audio thread (learned controllers,
    from the processor's -20108 handler): the synthesizer routes the value without its lock, and
    -20112 is queued without allocation in `audioThreadMessages` (the audio thread is its one
    producer) and delivered by a 10 ms message-thread pump (or dispatchPendingMessages). The read
    operations run on the message thread.

    Owned by the audio processor; the manager owns its parameters and rows. The owner must outlive
    the manager. The listener side is never registered anywhere and ignores what it might get. */
class ParameterManagerBase : public QorlMessageBroadcaster,
                             public ParameterManagerBaseInterface,
                             public QorlMessageListener
{
public:
    /** Keeps `owner` (not owned; may be null in tests, then the reads fail with -10203). [message] */
    explicit ParameterManagerBase(ParameterManagerOwnerInterface* owner);
    /** Deletes every row, then every parameter. [message] */
    ~ParameterManagerBase() override;

    /** -10991 for an index outside 0..count-1, -10304 for a value that is not finite or that the
        row's curve maps to one that is not (nothing mapped into the engine, nothing posted);
        otherwise 0, whatever the mapper and the posts return. A finite value is not limited to
        0..1 (the preset tempo travels as 0..320 beats per minute). Any thread but the audio
        thread. */
    int setParameter(int index, float value) override;
    /** The same for a learned controller, from the audio thread: the report is queued without
        allocation. [audio] No lock, no allocation. */
    int setParameterFromAudioThread(int index, float value);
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
    /** Maps `value` for `index` into `mapped`; the status setParameter returns when it refuses. */
    int mapChecked(int index, float value, float& mapped) const noexcept;
    /** Writes the -20112 report of a change into `fields`. */
    void fillChangeReport(QorlMessage& fields, int index, float value, float mapped) const noexcept;
    /** Asks the owner's synthesizer for one of the two values held in the config of `index`. */
    int readBack(int index, float& value, float (QorlSynthesizerInterface::*read)(ParameterInfo*));

    juce::OwnedArray<ParameterBase> parameters; // destroyed after `rows`
    juce::OwnedArray<ParameterInfo> rows;
    ParameterManagerOwnerInterface* processor;

    QorlAudioMessageQueue audioThreadMessages; ///< producer [audio], consumer [message]
    std::unique_ptr<QorlMessageThreadPump> pump; ///< last: stops before the queue goes

    JUCE_DECLARE_NON_COPYABLE(ParameterManagerBase)
};
