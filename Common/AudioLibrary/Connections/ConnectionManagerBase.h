#pragma once

#include "Connections/ConnectionStore.h"
#include "Misc/RenderEpoch.h"

#include <atomic>
#include <cstdint>

class ModuleIdentifierBase;
class VoiceBase;

/** Largest amount per [source pin type][destination pin type]: a gain for destination type 0, a
    number of semitones for types 5..8. */
extern const float kConnectionAmountMappings[7][9];
/** Curve type of mapValue per [source pin type][destination pin type]: 0 linear, 1 logarithmic. */
extern const int kConnectionAmountTypes[7][9];

/** Owns the connections of one voice and makes, removes and scales its cables.

    One per voice, owned by the voice. All operations run on the message thread (or whichever
    thread builds the voice), under the synthesizer's lock where the synthesizer calls them; blocks
    read the published taps of each connection concurrently (see Connection). Retired taps and
    cables are freed through `renderEpoch`, which the voice's render brackets every block with. */
class ConnectionManagerBase
{
public:
    explicit ConnectionManagerBase(VoiceBase* owner) : voice(owner) {}
    virtual ~ConnectionManagerBase();

    /** Makes (and keeps) the store; the instrument's voices replace it with a fixed-slot store. */
    virtual ConnectionStore* createConnectionStore();
    /** Makes one connection per input pin of the module and hands them to it. */
    virtual void addNewModulesConnections(ModuleIdentifierBase* identifier);

    ConnectionFactory* createConnectionFactory();
    PinIdentifierFactory* createPinIdentifierFactory();
    SourceCableFactory* createSourceCableFactory();

    /** Hands every dirty connection that its module does not hold yet to the module, and clears
        every dirty flag. */
    void updateConnections();

    /** Makes one cable from output `sourcePin` of `source` into input `destinationPin` of
        `destination` (both in this voice) with amount 0 and returns its cable id (0 or more).
        Returns -10203 for a null module and -10991 when the source pin is not one of the source's
        outputs or the destination pin has no connection; nothing is made then. */
    long connectSourceToDestination(const ModuleIdentifierBase* source, int sourcePin,
                                    const ModuleIdentifierBase* destination, int destinationPin);
    /** Removes that cable from every connection; returns 0 (also for an unknown id). */
    int disconnectSourceToDestination(long cableId);
    /** Sets the amount of every cable with that id, mapped from x by its pin types. */
    void setSourceCableAmount(long cableId, float x);
    /** The amount of a cable from a source of type sourceType into an input of destinationType. */
    static float mapConnectionAmount(int sourceType, int destinationType, float x);

    ConnectionStore* getConnectionStore() const noexcept { return connectionStore; }
    long getNextCableId() const noexcept { return nextCableId; }
    RenderEpoch& getRenderEpoch() noexcept { return renderEpoch; }

protected:
    ConnectionFactory* connectionFactory = nullptr;
    ConnectionStore* connectionStore = nullptr;
    PinIdentifierFactory* pinIdentifierFactory = nullptr;
    SourceCableFactory* sourceCableFactory = nullptr;
    VoiceBase* voice;
    long nextCableId = 0;
    // Holds retired taps and cables until no block can read them; what it holds refers to nothing
    // else here, so the order of destruction does not matter.
    RenderEpoch renderEpoch;
    // Advanced by every publication of one of the voice's connections and every hand-over to a
    // module: what a module's routes (ModuleOfKind) were found for. Starts above the 0 that names none.
    std::atomic<std::uint64_t> cableGeneration { 1 };
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "blocks read the generation lock-free");
};
