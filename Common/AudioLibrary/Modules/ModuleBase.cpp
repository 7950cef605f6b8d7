#include "Modules/ModuleBase.h"

#include "Connections/Connection.h"

#include <cstring>

void ModuleBase::setInputBusChannel(float&, int) {}

void ModuleBase::processInputConnection(const Connection* connection, float* destination)
{
    if (connection == nullptr || destination == nullptr)
        return;
    const CableTapList* cables = connection->getRenderCables();
    if (cables->taps.empty())
        return;

    const bool destinationIsBuffer = connection->destination.bufferSize == 1;
    const int n = samplesPerRender;
    float valueSum = 0.0f;
    bool hadValueSource = false;

    for (const CableTap& tap : cables->taps)
    {
        if (tap.sourceOnOff == nullptr || tap.sourceOnOff->load(std::memory_order_relaxed) != 1)
            continue;
        const float amount = tap.amount->load(std::memory_order_relaxed);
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
    }

    // Value sources are added after the block sources, as one total.
    if (hadValueSource)
        for (int j = 0; j < n; ++j)
            destination[j] += valueSum;
}

void ModuleBase::setModuleOnOff(int onOff)
{
    moduleOnOff.store(onOff, std::memory_order_relaxed);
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
    sampleRate = sampleRateFactor * rate;
    inverseSampleRate = 1.0 / sampleRate;
    blockPeriod = 1.0 / (rate / samplesPerRender);
}

void ModuleBase::cleanBuffer(float* buffer) noexcept
{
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
    sampleRate = nominalSampleRate * sampleRateFactor;
    inverseSampleRate = 1.0 / sampleRate;
    econMode = mode;
}
