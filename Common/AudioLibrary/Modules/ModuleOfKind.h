#pragma once

#include "Configs/ConfigBase.h"
#include "Modules/ModuleBase.h"

/** What every module of one kind shares, from the kind's generated identifier and config: the kind,
    the pin counts, the config (checked to be of the kind), the connection of every input pin and
    the storage of every output pin.

    `KindIdentifier` is the kind's generated identifier class (kind, pin counts and pin table as
    compile-time constants), `KindConfig` its generated config. A module binds each of its outputs to
    the storage it writes once, in its constructor; the storage lives in the module, so the addresses
    getOutputPin returns stay valid for the module's life.

    Nothing here runs per block except the reads of `config` and `inputConnections` by the module
    itself: no virtual call is added to the render path. Owned by its voice; configure and the pin
    calls are set-up calls, made before rendering or from the audio thread itself. */
template <class KindIdentifier, class KindConfig>
class ModuleOfKind : public ModuleBase
{
public:
    using Identifier = KindIdentifier;
    using Config = KindConfig;
    static constexpr int kind = KindIdentifier::kind;
    static constexpr int numberOfInputs = KindIdentifier::inputPinCount;
    static constexpr int numberOfOutputs = KindIdentifier::outputPinCount;
    static_assert(numberOfInputs > 0 && numberOfOutputs > 0, "every module kind has inputs and outputs");

    /** True when input `pin` carries a block of samples, false when one value per block. */
    static constexpr bool isBlockInput(int pin) noexcept
    {
        return KindIdentifier::pinTable[numberOfInputs + numberOfOutputs + pin] == 1;
    }
    /** True when output `pin` carries a block of samples, false when one value per block. */
    static constexpr bool isBlockOutput(int pin) noexcept
    {
        return KindIdentifier::pinTable[2 * numberOfInputs + numberOfOutputs + pin] == 1;
    }

    /** Keeps the address of the position's config (owned by the sound, outlives the module) when it
        is a config of this kind; a config of any other kind is refused and leaves the module without
        one, silent until a config of its kind arrives. [message] */
    void configure(ConfigBase& newConfig) override { config = dynamic_cast<const KindConfig*>(&newConfig); }

    /** The storage of output `pin`; null outside 0 .. numberOfOutputs - 1. */
    float* getOutputPin(int pin) override
    {
        return pin >= 0 && pin < numberOfOutputs ? outputPins[pin] : nullptr;
    }

    /** Keeps the connection feeding input `pin` (owned by the voice); pins outside
        0 .. numberOfInputs - 1 are ignored. */
    void setInputPinConnection(int pin, const Connection* connection) override
    {
        if (pin >= 0 && pin < numberOfInputs)
            inputConnections[pin] = connection;
    }

protected:
    ModuleOfKind() = default;

    /** Names the storage output `pin` publishes: a block of maximumSamplesPerRender floats for a
        block output, one float for a value output. Called by the module's constructor. */
    void bindOutputPin(int pin, float* storage) noexcept
    {
        if (pin >= 0 && pin < numberOfOutputs)
            outputPins[pin] = storage;
    }

    /** valueInput, blockInput and blockInputFirstSample of input `pin`, without reading a
        connection that has no cable (the same results). [audio] */
    float valueInputOf(int pin) const noexcept
    {
        return mayHaveCables(pin) ? valueInput(inputConnections[pin]) : 0.0f;
    }
    const float* blockInputOf(int pin, float* scratch) noexcept
    {
        return mayHaveCables(pin) ? blockInput(inputConnections[pin], scratch) : silentBlock();
    }
    float blockInputFirstSampleOf(int pin) const noexcept
    {
        return mayHaveCables(pin) ? blockInputFirstSample(inputConnections[pin]) : 0.0f;
    }

    const KindConfig* config = nullptr;
    const Connection* inputConnections[numberOfInputs] {};

private:
    float* outputPins[numberOfOutputs] {};
};
