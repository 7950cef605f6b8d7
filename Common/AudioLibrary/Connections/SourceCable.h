#pragma once

#include "Connections/PinIdentifier.h"

#include <atomic>
#include <memory>

/** One cable into an input: reads one output of a module of the same voice, scaled by an amount.

    Owned by its Connection. The render reads `amount` and the source switch through the cable's
    published tap (see Connection), so both are atomics; a removed cable is retired to its voice's
    RenderEpoch rather than deleted while a block may read it. */
class SourceCable
{
public:
    SourceCable() = default;

    int getSourcePinType() const noexcept { return sourcePin != nullptr ? static_cast<int>(sourcePin->pinType) : -1; }
    int getDestinationPinType() const noexcept { return static_cast<int>(destinationPin.pinType); }
    void setDestinationPinIdentifier(const PinIdentifier& pin) noexcept { destinationPin = pin; }
    PinIdentifier* getDestinationPinIdentifier() noexcept { return &destinationPin; }

    /** The mapped amount. [any] */
    float getAmount() const noexcept { return amountCell->load(std::memory_order_relaxed); }
    /** Stores a mapped amount; a block sees it whole at its next read. [message] */
    void setAmount(float mappedAmount) noexcept { amountCell->store(mappedAmount, std::memory_order_relaxed); }
    /** Moves the amount into `cell` (the published tap of this cable), which keeps it from then
        on. [message] */
    void keepAmountIn(std::atomic<float>& cell) noexcept
    {
        cell.store(getAmount(), std::memory_order_relaxed);
        amountCell = &cell;
    }
    /** Takes the amount back from the tap that kept it, before that tap goes. [message] */
    void keepAmountHere() noexcept
    {
        ownAmount.store(getAmount(), std::memory_order_relaxed);
        amountCell = &ownAmount;
    }

    /** The output pin the cable reads; owned by the cable. */
    std::unique_ptr<PinIdentifier> sourcePin;
    /** The input pin the cable feeds, copied from its connection. */
    PinIdentifier destinationPin;
    /** The source output (its block, or its single value); valid for the source module's life. */
    const float* sourceBuffer = nullptr;
    /** The source module's on/off switch; the cable contributes only while it reads exactly 1. */
    const std::atomic<int>* sourceOnOff = nullptr;
    long cableId = -1;

    SourceCable(const SourceCable&) = delete;
    SourceCable& operator=(const SourceCable&) = delete;

private:
    // The amount lives here until the cable is published, then in its tap (keepAmountIn).
    std::atomic<float> ownAmount { 0.0f };
    std::atomic<float>* amountCell = &ownAmount;
};

/** Allocates a new cable (amount 0, no source); the caller owns it. */
SourceCable* createSourceCable();
