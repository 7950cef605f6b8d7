#pragma once

#include "Connections/Connection.h"

#include <atomic>
#include <cstdint>

class ConfigBase;
class ModuleIdentifierBase;

/** Largest block of any module: 64 samples at twice the device rate (32 in economy mode). */
constexpr int maximumSamplesPerRender = 64;

/** One signal-processing block with numbered input and output pins, an on/off switch, a sample
    rate and a block length.

    Owned by its voice. processModule and processInputConnection run on the audio thread and never
    allocate, lock or block; buffers are fixed arrays inside the module, and the addresses returned
    by getOutputPin stay valid for the module's life. Set-up calls (sample rate, economy mode,
    configure, connections) happen before rendering or from the audio thread itself. The switch,
    tempo, detune and tune are written by control operations while blocks run, hence atomic. */
class ModuleBase
{
public:
    ModuleBase() = default;
    virtual ~ModuleBase() = default;

    /** Second construction phase: clears buffers and state. */
    virtual void initalizeInternal() = 0;
    /** Keeps the address of the position's config (owned by the sound, outlives the module). */
    virtual void configure(ConfigBase& config) = 0;
    /** Address of output `pin` (a block of samples, or one value); null for a pin it lacks. */
    virtual float* getOutputPin(int pin) = 0;
    /** Keeps the connection feeding input `pin` (owned by the voice); unknown pins are ignored. */
    virtual void setInputPinConnection(int pin, const Connection* connection) = 0;
    /** Binds an input-bus channel to a shared value; only the input bus uses it. */
    virtual void setInputBusChannel(float& value, int channel);
    /** Adds every switched-on cable of the connection into `destination`, which the module cleared:
        a value input takes amount x first sample; a block input takes block sources sample by
        sample, then the sum of all value sources added to every sample. [audio] */
    virtual void processInputConnection(const Connection* connection, float* destination);
    /** The block that block input `connection` carries this block, by processInputConnection's
        rule. Without a switched-on cable it is a shared block of silence; with one switched-on
        cable of amount 1 from a block output of another module it is that output itself, read in
        place (the same samples: x * 1 + 0 is x but for the sign of a zero); cables at amount 0
        count as none; otherwise the cables
        are summed into `scratch` (maximumSamplesPerRender floats; only the block's
        samplesPerRender are defined). Read it only until processModule returns, and never write
        through it. [audio] */
    const float* blockInput(const Connection* connection, float* scratch) noexcept;
    /** Sample 0 of what blockInput would return, computed alone, for block inputs of which a
        module reads the first sample only. [audio] */
    float blockInputFirstSample(const Connection* connection) const noexcept;
    /** The value a value input carries this block: ModuleBase::processInputConnection's sum into
        a value starting at 0 (the amplifier's own rule is not applied). [audio] */
    float valueInput(const Connection* connection) const noexcept;
    /** A block of maximumSamplesPerRender zeros that is never written. */
    static const float* silentBlock() noexcept;

    /** Stores the switch and asks for switchChanged() at the voice's next block. [any] */
    virtual void setModuleOnOff(int onOff);
    /** Writes the switch into `onOff` and returns it. */
    virtual int getModuleOnOff(int& onOff);
    /** Sets the nominal rate; the effective rate is nominal x the economy factor. */
    virtual void setCurrentPlaybackSampleRate(double rate);
    /** Processes one block. [audio] */
    virtual void processModule() = 0;

    /** Applies the switch changes made since the last block through switchChanged(): an "off" that
        happened in between is replayed before the current state, so switching off and on again
        between two blocks resets what switching off resets. The voice calls it for every module,
        switched on or off, before it runs the switched-on ones, so a module's state is only ever
        reset on the thread that renders it. [audio] Lock-free; allocates nothing. */
    void serviceSwitchRequest()
    {
        if (switchRequests.load(std::memory_order_relaxed) == 0)
            return;
        const unsigned requests = switchRequests.exchange(0, std::memory_order_acquire);
        const int onOff = moduleOnOff.load(std::memory_order_relaxed);
        if ((requests & switchedOffRequest) != 0 && onOff != 0)
            switchChanged(0);
        if (requests != 0)
            switchChanged(onOff);
    }

    /** Sets 64 floats to zero (always 64, also in economy mode). */
    static void cleanBuffer(float* buffer) noexcept;
    /** Economy mode 1 halves the rate and the block (32 samples); any other mode restores them. */
    void setAudioEngineEconModeAndSampleRate(int mode);
    /** Stores the economy flag only (effect modules keep rate and block in economy mode). */
    void setAudioEngineEconMode(int mode) { econMode = mode; }

    /** The switch as the cables read it. */
    const std::atomic<int>* getOnOffSwitch() const noexcept { return &moduleOnOff; }
    bool isOn() const noexcept { return moduleOnOff.load(std::memory_order_relaxed) == 1; }

    float getDetuneAmount() const noexcept { return detuneAmount.load(std::memory_order_relaxed); }
    void setDetuneAmount(float amount) noexcept { detuneAmount.store(amount, std::memory_order_relaxed); }
    float getGlobalTune() const noexcept { return globalTune.load(std::memory_order_relaxed); }
    void setGlobalTune(float tune) noexcept { globalTune.store(tune, std::memory_order_relaxed); }
    double getCurrentBpm() const noexcept { return currentBpm.load(std::memory_order_relaxed); }
    void setCurrentBpm(double bpm) noexcept { currentBpm.store(bpm, std::memory_order_relaxed); }

    /** Bit p set while input pin p may have cables (a connection reports its cables here once it
        is handed over, Connection::reportCablesTo); every bit until then, so that a pin is only
        ever skipped on its connection's word. Pins from 64 on have no bit. [audio] reads it. */
    std::atomic<std::uint64_t> cabledInputs { ~std::uint64_t { 0 } };
    /** False when input `pin` has no cable: its connection then needs no reading. [audio] */
    bool mayHaveCables(int pin) const noexcept
    {
        return pin >= 64 || ((cabledInputs.load(std::memory_order_relaxed) >> pin) & 1u) != 0;
    }

    double sampleRate = 88200.0;
    double inverseSampleRate = 1.0 / 88200.0;
    double blockPeriod = 64.0 / 88200.0;
    double sampleRateFactor = 1.0;
    double nominalSampleRate = 88200.0;
    float seed = 0.0f;
    int samplesPerRender = 64;
    int econMode = 0;
    ModuleIdentifierBase* moduleIdentifier = nullptr;

protected:
    /** How a module reads one input pin this block without asking its connection (ModuleOfKind's
        routes): found from the connection's published list and the voice's switches, and valid
        while neither changes. */
    struct PinRoute
    {
        enum Kind : int
        {
            silent,     ///< no cable can count: silence, or 0
            soleCable,  ///< `sole` alone can count (at its amount, which is read at every block)
            summed      ///< several may: the connection is asked (blockInput and the others)
        };
        const CableTap* sole = nullptr;
        const float* source = nullptr; ///< sole->source, read without the tap
        Kind kind = summed;
        bool destinationIsBuffer = false;
    };
    /** The route of input `connection` this block, or a summed one where only its list can tell;
        `mayHaveCables` false routes it silent. [audio] */
    static PinRoute findRoute(const Connection* connection, bool mayHaveCables) noexcept;

    // What blockInput, valueInput and blockInputFirstSample compute when `sole` (reading
    // `source`) is the one cable that can count; the same arithmetic for both ways of finding it.
    static float soleValue(const CableTap& sole, const float* source) noexcept
    {
        const float amount = sole.amount.load(std::memory_order_relaxed);
        return amount != 0.0f ? amount * source[0] + 0.0f : 0.0f;
    }
    static float soleFirstSample(const CableTap& sole, const float* source, bool destinationIsBuffer) noexcept
    {
        const float amount = sole.amount.load(std::memory_order_relaxed);
        if (amount == 0.0f)
            return 0.0f;
        if (!destinationIsBuffer || sole.sourceIsBuffer == 1)
            return source[0] * amount + 0.0f;
        float valueSum = 0.0f;
        valueSum += amount * source[0];
        return 0.0f + valueSum;
    }
    /** blockInput with `sole` as the one cable that counts, at `amount` (not 0); null when the
        cable is not block to block: then only the connection's sum can tell. */
    const float* soleBlock(const CableTap& sole, float amount, const float* source, bool destinationIsBuffer,
                           float* scratch) const noexcept
    {
        if (sole.sourceIsBuffer != 1 || !destinationIsBuffer)
            return nullptr;
        if (amount == 1.0f && !sole.readsItsDestination)
            return source;
        // The sum of one cable into a cleared block, without the clearing.
        const int n = samplesPerRender;
        for (int j = 0; j < n; ++j)
            scratch[j] = source[j] * amount + 0.0f;
        return scratch;
    }

    /** The summing rule of processInputConnection over the connection's published cables, with a
        hook for a module that takes some cables aside: `divert(tap, amount)` sees every switched-on
        cable first, and a cable it returns true for is not summed. [audio] */
    template <typename Divert>
    void sumCables(const Connection* connection, float* destination, Divert&& divert) noexcept
    {
        if (connection == nullptr || destination == nullptr || !connection->mayCarry())
            return;
        const bool destinationIsBuffer = connection->destination.bufferSize == 1;
        const int n = samplesPerRender;
        float valueSum = 0.0f;
        bool hadValueSource = false;
        auto add = [&](const CableTap& tap) {
            const float amount = tap.amount.load(std::memory_order_relaxed);
            // A cable at amount 0 adds +-0 (or NaN from a source that is not finite, which no
            // cable at zero should carry): it sounds like no cable and is skipped.
            if (divert(tap, amount) || amount == 0.0f)
                return;
            const float* source = tap.source;
            if (!destinationIsBuffer)
                destination[0] = amount * source[0] + destination[0];
            else if (tap.sourceIsBuffer == 1)
                for (int j = 0; j < n; ++j)
                    destination[j] = source[j] * amount + destination[j];
            else
            {
                valueSum += amount * source[0];
                hadValueSource = true;
            }
        };

        // Where the voice's switches name the one tap that is on (or none), the others, all off,
        // would be skipped: the list is not walked.
        const CableTap* sole = nullptr;
        if (connection->findSoleTap(sole))
        {
            if (sole != nullptr)
                add(*sole);
        }
        else
        {
            const CableTapList* cables = connection->getRenderCables();
            for (const CableTap& tap : *cables)
                if (cables->isOn(tap))
                    add(tap);
        }

        // Value sources are added after the block sources, as one total.
        if (hadValueSource)
            for (int j = 0; j < n; ++j)
                destination[j] += valueSum;
    }

    /** What a module resets when it is switched on or off (outputs, state). Runs on the audio
        thread from serviceSwitchRequest(); the base does nothing. */
    virtual void switchChanged(int onOff) {}

    /** Tempo starts at 120 until the owner's first tempo update, so that no synced time divides
        by an unset tempo. */
    std::atomic<double> currentBpm { 120.0 };
    std::atomic<float> detuneAmount { 0.0f };
    std::atomic<float> globalTune { 1.0f };
    std::atomic<int> moduleOnOff { 0 };

private:
    static constexpr unsigned switchedOnRequest = 1u;
    static constexpr unsigned switchedOffRequest = 2u;
    std::atomic<unsigned> switchRequests { 0 };

    static_assert(std::atomic<double>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
                  "module state read on the audio thread must be lock-free");
};
