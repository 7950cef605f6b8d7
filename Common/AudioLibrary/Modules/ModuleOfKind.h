#pragma once

#include "Configs/ConfigBase.h"
#include "Modules/ModuleBase.h"

#include <atomic>
#include <cstdint>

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
        if (pin < 0 || pin >= numberOfInputs)
            return;
        inputConnections[pin] = connection;
        if (connection == nullptr)
            return;
        // Routes are kept only for connections of one voice, whose publications its counter counts.
        const std::atomic<std::uint64_t>* generation = connection->getVoiceGeneration();
        const std::uint64_t* switches = connection->getVoiceSwitches();
        if (!routesSeen)
        {
            routesGeneration = generation;
            routesSwitches = switches;
            routesSeen = true;
        }
        else if (generation != routesGeneration || switches != routesSwitches)
            routesMixed = true;
        routesRefused = routesMixed || routesGeneration == nullptr;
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

    /** valueInput, blockInput and blockInputFirstSample of input `pin` (the same results), from
        the pins' routes: a pin whose one counting cable the voice's switches name is read without
        its connection, and one without a counting cable without reading anything more. [audio] */
    float valueInputOf(int pin) const noexcept
    {
        if (!mayHaveCables(pin))
            return 0.0f;
        const unsigned route = routeOf(pin);
        if (route == silentRoute)
            return 0.0f;
        if ((route & soleRoute) != 0)
            return soleValue(*routeTaps[pin], routeSources[pin]);
        return valueInput(inputConnections[pin]);
    }
    const float* blockInputOf(int pin, float* scratch) noexcept
    {
        if (!mayHaveCables(pin))
            return silentBlock();
        const unsigned route = routeOf(pin);
        if (route == silentRoute)
            return silentBlock();
        if ((route & soleRoute) != 0)
        {
            const CableTap& sole = *routeTaps[pin];
            const float amount = sole.amount.load(std::memory_order_relaxed);
            if (amount == 0.0f)
                return silentBlock();
            if (const float* block = soleBlock(sole, amount, routeSources[pin], (route & toBufferRoute) != 0, scratch))
                return block;
        }
        return blockInput(inputConnections[pin], scratch);
    }
    float blockInputFirstSampleOf(int pin) const noexcept
    {
        if (!mayHaveCables(pin))
            return 0.0f;
        const unsigned route = routeOf(pin);
        if (route == silentRoute)
            return 0.0f;
        if ((route & soleRoute) != 0)
            return soleFirstSample(*routeTaps[pin], routeSources[pin], (route & toBufferRoute) != 0);
        return blockInputFirstSample(inputConnections[pin]);
    }

    const KindConfig* config = nullptr;
    const Connection* inputConnections[numberOfInputs] {};

private:
    // A pin's route (PinRoute) in one byte, beside the sole tap and its source.
    static constexpr unsigned silentRoute = 0, soleRoute = 1, summedRoute = 2, toBufferRoute = 4;

    /** Input `pin`'s route, found again for every pin after a publication in the voice or a
        change of its switches; summed (ask the connection) without a voice. A route found for a
        list stays usable while the generation read before it is current: the voice's counter
        moves on before any list it could name retires. [audio] */
    unsigned routeOf(int pin) const noexcept
    {
        if (routesRefused)
            return summedRoute;
        const std::uint64_t generation = routesGeneration->load(std::memory_order_acquire);
        const std::uint64_t switches = routesSwitches != nullptr ? *routesSwitches : 0;
        if (generation != routedGeneration || switches != routedSwitches)
            findRoutes(generation, switches);
        return routeKinds[pin];
    }
    void findRoutes(std::uint64_t generation, std::uint64_t switches) const noexcept
    {
        const std::uint64_t cabled = cabledInputs.load(std::memory_order_relaxed);
        for (int p = 0; p < numberOfInputs; ++p)
        {
            const PinRoute route = findRoute(inputConnections[p], p >= 64 || ((cabled >> p) & 1u) != 0);
            routeKinds[p] = static_cast<std::uint8_t>(
                (route.kind == PinRoute::silent ? silentRoute : route.kind == PinRoute::soleCable ? soleRoute : summedRoute)
                | (route.destinationIsBuffer ? toBufferRoute : 0u));
            routeTaps[p] = route.sole;
            routeSources[p] = route.source;
        }
        routedGeneration = generation;
        routedSwitches = switches;
    }

    // Set with the connections, before rendering: the voice's counter of publications and its
    // switches, which every connection of this module shares, or routesRefused.
    const std::atomic<std::uint64_t>* routesGeneration = nullptr;
    const std::uint64_t* routesSwitches = nullptr;
    bool routesSeen = false;
    bool routesMixed = false;
    bool routesRefused = true;
    // Audio thread only: the routes and what they were found for (generation 0 names none).
    mutable std::uint64_t routedGeneration = 0;
    mutable std::uint64_t routedSwitches = 0;
    mutable std::uint8_t routeKinds[numberOfInputs] {};
    mutable const CableTap* routeTaps[numberOfInputs] {};
    mutable const float* routeSources[numberOfInputs] {};

    float* outputPins[numberOfOutputs] {};
};
