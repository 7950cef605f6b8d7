#pragma once

#include "Modules/ModuleBase.h"

#include <array>
#include <cstddef>

/** The common body of the modules that carry signals without changing them (output bus, stereo
    mixer, stereo and mono bypass): each input pin's cables are summed by the framework's rule and
    the sum is published on the output of the same number. Pins 0 .. bufferPins - 1 carry blocks,
    the next valuePins carry single values. Mixing several signals into one pin is the
    connection's work, so a summing node and a pass-through are the same module.

    No parameters are read; the config is kept only because every module keeps one. Samples of an
    output block at and above samplesPerRender keep what they held. Owned by its voice;
    processModule runs on the audio thread, allocates and locks nothing. */
template <int bufferPins, int valuePins>
class PassThroughBus : public ModuleBase
{
public:
    static constexpr int numberOfPins = bufferPins + valuePins;

    /** Zeroes every output. */
    void initalizeInternal() override
    {
        for (auto& buffer : outputBuffers)
            cleanBuffer(buffer.data());
        outputValues.fill(0.0f);
    }

    void configure(ConfigBase& newConfig) override { config = &newConfig; }

    /** The output block or value of `pin`; null outside 0 .. numberOfPins - 1. */
    float* getOutputPin(int pin) override
    {
        if (pin >= 0 && pin < bufferPins)
            return outputBuffers[static_cast<std::size_t>(pin)].data();
        if (pin >= bufferPins && pin < numberOfPins)
            return &outputValues[static_cast<std::size_t>(pin - bufferPins)];
        return nullptr;
    }

    /** Pins outside 0 .. numberOfPins - 1 are ignored. */
    void setInputPinConnection(int pin, const Connection* connection) override
    {
        if (pin >= 0 && pin < numberOfPins)
            inputConnections[static_cast<std::size_t>(pin)] = connection;
    }

    void processModule() override
    {
        const int n = samplesPerRender;
        for (int pin = 0; pin < bufferPins; ++pin)
        {
            float* sum = scratch[static_cast<std::size_t>(pin)].data();
            cleanBuffer(sum);
            processInputConnection(inputConnections[static_cast<std::size_t>(pin)], sum);
            float* out = outputBuffers[static_cast<std::size_t>(pin)].data();
            for (int i = 0; i < n; ++i)
                out[i] = sum[i];
        }
        for (int v = 0; v < valuePins; ++v)
        {
            float sum = 0.0f;
            processInputConnection(inputConnections[static_cast<std::size_t>(bufferPins + v)], &sum);
            outputValues[static_cast<std::size_t>(v)] = sum;
        }
    }

protected:
    PassThroughBus() = default;

    /** Switching on or off zeroes every output. */
    void switchChanged(int) override { initalizeInternal(); }

private:
    using Block = std::array<float, maximumSamplesPerRender>;

    const ConfigBase* config = nullptr;
    std::array<const Connection*, numberOfPins> inputConnections {};
    std::array<Block, bufferPins> outputBuffers {};
    std::array<float, valuePins> outputValues {};
    std::array<Block, bufferPins> scratch {};
};
