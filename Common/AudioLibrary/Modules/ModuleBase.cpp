/*
 * Turns the cables that feed an input pin into the samples or value a module reads, and keeps the
 * module's switch, rate and block length. Each reader first asks the connection whether one cable
 * at most can count and takes a short path if so; otherwise it walks the published cable list. The
 * shortcuts repeat the arithmetic of sumCables, so a result does not depend on the path taken.
 * Switch changes are only recorded here and take effect when serviceSwitchRequest runs on the
 * audio thread.
 */
#include "Modules/ModuleBase.h"

#include "Connections/Connection.h"

#include <cstdint>
#include <cstring>

void ModuleBase::setInputBusChannel(float&, int) {}

void ModuleBase::processInputConnection(const Connection* connection, float* destination)
{
    // The hook returns false for every cable, so none is set aside and each one with a non-zero
    // amount is summed.
    sumCables(connection, destination, [](const CableTap&, float) { return false; });
}

namespace
{
// As long as the largest block, so it can stand in for an input at either block length.
alignas(64) const float silence[maximumSamplesPerRender] {};

} // namespace

const float* ModuleBase::silentBlock() noexcept
{
    return silence;
}

const float* ModuleBase::blockInput(const Connection* connection, float* scratch) noexcept
{
    if (connection == nullptr || !connection->mayCarry())
        return silence;
    const bool destinationIsBuffer = connection->destination.bufferSize == 1;
    // Most pins carry several cables of which one source is on at a time (the slots' alternatives).
    const CableTap* only = nullptr;
    if (connection->findSoleTap(only))
    {
        // No cable on, or exactly one, which counts unless its amount is 0 (as the sum finds).
        const float amount = only != nullptr ? only->amount.load(std::memory_order_relaxed) : 0.0f;
        if (amount == 0.0f)
            return silence;
        // A lone value source feeding a block input gives null here and falls through to the full
        // sum, which spreads the value over every sample.
        if (const float* block = soleBlock(*only, amount, only->source, destinationIsBuffer, scratch))
            return block;
    }
    else
    {
        // Counts only as far as needed: with amounts 0.5, 0 and 1 the second is passed over, the
        // third makes two, and the walk ends in favour of the sum.
        int switchedOn = 0;
        float onlyAmount = 0.0f;
        const CableTapList& cables = *connection->getRenderCables();
        for (const CableTap& tap : cables)
            if (cables.isOn(tap))
            {
                const float amount = tap.amount.load(std::memory_order_relaxed);
                if (amount == 0.0f)
                    continue;
                only = &tap;
                // Kept from the same read that was tested against 0; a second read could return a
                // newer amount, even the 0 that soleBlock must not get.
                onlyAmount = amount;
                if (++switchedOn > 1)
                    break;
            }
        if (switchedOn == 0)
            return silence;
        if (switchedOn == 1)
            if (const float* block = soleBlock(*only, onlyAmount, only->source, destinationIsBuffer, scratch))
                return block;
    }
    // sumCables adds to what is already there, so old scratch contents would otherwise leak into
    // the block.
    cleanBuffer(scratch);
    sumCables(connection, scratch, [](const CableTap&, float) { return false; });
    return scratch;
}

float ModuleBase::blockInputFirstSample(const Connection* connection) const noexcept
{
    if (connection == nullptr || !connection->mayCarry())
        return 0.0f;
    const bool destinationIsBuffer = connection->destination.bufferSize == 1;
    const CableTap* sole = nullptr;
    if (connection->findSoleTap(sole))
        return sole != nullptr ? soleFirstSample(*sole, sole->source, destinationIsBuffer) : 0.0f;
    // The arithmetic of sumCables for sample 0, in its order: block sources, then the values' total.
    float sample = 0.0f;
    float valueSum = 0.0f;
    bool hadValueSource = false;
    const CableTapList& cables = *connection->getRenderCables();
    for (const CableTap& tap : cables)
    {
        if (!cables.isOn(tap))
            continue;
        const float amount = tap.amount.load(std::memory_order_relaxed);
        if (amount == 0.0f)
            continue;
        if (!destinationIsBuffer || tap.sourceIsBuffer == 1)
            sample = tap.source[0] * amount + sample;
        else
        {
            // Values are totalled apart because float addition depends on order. A block sample
            // 0.5 at amount 0.5 and a value 2 at 0.25 give 0.25, then 0.75.
            valueSum += amount * tap.source[0];
            hadValueSource = true;
        }
    }
    if (hadValueSource && destinationIsBuffer)
        sample += valueSum;
    return sample;
}

float ModuleBase::valueInput(const Connection* connection) const noexcept
{
    if (connection == nullptr || !connection->mayCarry())
        return 0.0f;
    const CableTap* sole = nullptr;
    if (connection->findSoleTap(sole))
        return sole != nullptr ? soleValue(*sole, sole->source) : 0.0f;
    // sumCables for a value destination: amount x first sample, cable by cable.
    float value = 0.0f;
    const CableTapList& cables = *connection->getRenderCables();
    for (const CableTap& tap : cables)
    {
        if (!cables.isOn(tap))
            continue;
        const float amount = tap.amount.load(std::memory_order_relaxed);
        if (amount != 0.0f)
            value = amount * tap.source[0] + value;
    }
    return value;
}

ModuleBase::PinRoute ModuleBase::findRoute(const Connection* connection, bool mayHaveCables) noexcept
{
    PinRoute route;
    if (connection == nullptr || !mayHaveCables || !connection->mayCarry())
    {
        route.kind = PinRoute::silent;
        return route;
    }
    route.destinationIsBuffer = connection->destination.bufferSize == 1;
    const CableTap* sole = nullptr;
    // When the switches cannot name a sole cable, the route keeps its default kind, summed, with
    // the buffer flag already set.
    if (!connection->findSoleTap(sole))
        return route;
    route.kind = sole != nullptr ? PinRoute::soleCable : PinRoute::silent;
    // The amount is left out of the route, so it can change without the route having to be found
    // again.
    route.sole = sole;
    route.source = sole != nullptr ? sole->source : nullptr;
    return route;
}

void ModuleBase::setModuleOnOff(int onOff)
{
    moduleOnOff.store(onOff, std::memory_order_relaxed);
    // Set after the switch is stored, with release order, so the audio thread that takes the
    // request also sees that switch value. Bits accumulate: off then on between two blocks leaves
    // both, and switchChanged gets 0, then 1.
    switchRequests.fetch_or(onOff == 0 ? switchedOffRequest : switchedOnRequest, std::memory_order_release);
}

int ModuleBase::getModuleOnOff(int& onOff)
{
    onOff = moduleOnOff.load(std::memory_order_relaxed);
    return onOff;
}

void ModuleBase::setCurrentPlaybackSampleRate(double rate)
{
    nominalSampleRate = rate;
    // The rate must not be 0, since its inverse is taken next.
    sampleRate = sampleRateFactor * rate;
    inverseSampleRate = 1.0 / sampleRate;
    blockPeriod = 1.0 / (rate / samplesPerRender);
}

void ModuleBase::cleanBuffer(float* buffer) noexcept
{
    // Clears the full 64 floats whatever the current block length, so the buffer must be that
    // large.
    std::memset(buffer, 0, sizeof(float) * maximumSamplesPerRender);
}

void ModuleBase::setAudioEngineEconModeAndSampleRate(int mode)
{
    if (mode == 1)
    {
        sampleRateFactor = 0.5;
        samplesPerRender = 32;
    }
    else
    {
        sampleRateFactor = 1.0;
        samplesPerRender = 64;
    }
    // Derived from the nominal rate, so repeated mode changes do not compound: 88200 becomes 44100
    // in economy mode and 88200 again after it. Halving rate and block together keeps a block's
    // duration, as 32 / 44100 equals 64 / 88200.
    sampleRate = nominalSampleRate * sampleRateFactor;
    inverseSampleRate = 1.0 / sampleRate;
    econMode = mode;
}
