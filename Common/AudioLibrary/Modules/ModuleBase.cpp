#include "Modules/ModuleBase.h"

#include "Connections/Connection.h"

#include <cstring>

void ModuleBase::setInputBusChannel(float&, int) {}

void ModuleBase::processInputConnection(const Connection* connection, float* destination)
{
    sumCables(connection, destination, [](const CableTap&, float) { return false; });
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
