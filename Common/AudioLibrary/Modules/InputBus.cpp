/*
 * Copies externally bound floats into a voice's output pins, once per block. The constructor aims
 * every channel at shared silence, and setInputBusChannel then redirects one at a time. Each such
 * call also rechecks whether the value channels lie consecutively in memory, which decides the
 * copy loop processModule takes.
 */
#include "Modules/InputBus.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

namespace
{
// What an unbound channel reads: long enough for a block channel, shared by every input bus.
const float silentChannel[maximumSamplesPerRender] = {};
} // namespace

ModuleBase* createModuleInputBus()
{
    auto* module = new InputBus();
    module->initalizeInternal();
    return module;
}

InputBus::InputBus()
{
    // No channel is ever null, so processModule dereferences them without checking.
    for (const float*& channel : channels)
        channel = silentChannel;
    for (int pin = 0; pin < numberOfBufferChannels; ++pin)
        bindOutputPin(pin, outputBuffers[pin]);
    for (int pin = numberOfBufferChannels; pin < numberOfChannels; ++pin)
        bindOutputPin(pin, &outputValues[pin - numberOfBufferChannels]);
}

void InputBus::initalizeInternal()
{
    for (float* buffer : outputBuffers)
        cleanBuffer(buffer);
    for (float& value : outputValues)
        value = 0.0f;
}

void InputBus::setInputBusChannel(float& value, int channel)
{
    if (channel < 0 || channel >= numberOfChannels)
        return;
    channels[channel] = &value;
    // Worked out again on each bind, since one can complete or break the run: channel 5 must sit
    // at valueRun + 3, and a single mismatch leaves null.
    valueRun = channels[numberOfBufferChannels];
    for (int c = numberOfBufferChannels; c < numberOfChannels; ++c)
        if (channels[c] != valueRun + (c - numberOfBufferChannels))
            valueRun = nullptr;
}

void InputBus::switchChanged(int)
{
    initalizeInternal();
}

void InputBus::processModule()
{
    // The inputs change nothing, so they are not read.
    const int n = samplesPerRender;
    for (int c = 0; c < numberOfBufferChannels; ++c)
    {
        const float* source = channels[c];
        for (int i = 0; i < n; ++i)
            outputBuffers[c][i] = source[i];
    }
    if (valueRun != nullptr)
    {
        constexpr int values = numberOfChannels - numberOfBufferChannels;
        for (int v = 0; v < values; ++v)
            outputValues[v] = valueRun[v];
        return;
    }
    // Scattered or partly unbound values are followed pointer by pointer; channel 2 lands in
    // outputValues[0].
    for (int c = numberOfBufferChannels; c < numberOfChannels; ++c)
        outputValues[c - numberOfBufferChannels] = *channels[c];
}
