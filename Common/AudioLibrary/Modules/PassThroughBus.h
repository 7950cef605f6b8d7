#pragma once

#include "Modules/ModuleOfKind.h"

#include <array>
#include <cstddef>

/** The common body of the modules that carry signals without changing them (output bus, stereo
    mixer, stereo and mono bypass): each input pin's cables are summed by the framework's rule and
    the sum is published on the output of the same number. `KindIdentifier` and `KindConfig` are the
    kind's generated identifier and config: pins 0 .. bufferPins - 1 carry blocks, the next
    valuePins carry single values, on both sides. Mixing several signals into one pin is the
    connection's work, so a summing node and a pass-through are the same module.

    No parameters are read; the config is kept only because every module keeps one. Samples of an
    output block at and above samplesPerRender keep what they held. Owned by its voice;
    processModule runs on the audio thread, allocates and locks nothing. */
template <class KindIdentifier, class KindConfig>
class PassThroughBus : public ModuleOfKind<KindIdentifier, KindConfig>
{
    using Kind = ModuleOfKind<KindIdentifier, KindConfig>;

public:
    static constexpr int numberOfPins = Kind::numberOfOutputs;
    static constexpr int bufferPins = [] {
        int blocks = 0;
        while (blocks < numberOfPins && Kind::isBlockOutput(blocks))
            ++blocks;
        return blocks;
    }();
    static constexpr int valuePins = numberOfPins - bufferPins;
    static_assert(Kind::numberOfInputs == numberOfPins && [] {
        for (int pin = 0; pin < numberOfPins; ++pin)
            if (Kind::isBlockInput(pin) != (pin < bufferPins) || Kind::isBlockOutput(pin) != (pin < bufferPins))
                return false;
        return true;
    }(), "each input has the output of the same number and kind, blocks first");

    using Kind::cleanBuffer;
    using Kind::processInputConnection;
    using Kind::samplesPerRender;

    /** Zeroes every output. */
    void initalizeInternal() override
    {
        for (auto& buffer : outputBuffers)
            cleanBuffer(buffer.data());
        outputValues.fill(0.0f);
    }

    void processModule() override
    {
        const int n = samplesPerRender;
        for (int pin = 0; pin < bufferPins; ++pin)
        {
            const float* sum = this->blockInputOf(pin, scratch[static_cast<std::size_t>(pin)].data());
            float* out = outputBuffers[static_cast<std::size_t>(pin)].data();
            for (int i = 0; i < n; ++i)
                out[i] = sum[i];
        }
        for (int v = 0; v < valuePins; ++v)
            outputValues[static_cast<std::size_t>(v)] = this->valueInputOf(bufferPins + v);
    }

protected:
    PassThroughBus()
    {
        for (int pin = 0; pin < bufferPins; ++pin)
            this->bindOutputPin(pin, outputBuffers[static_cast<std::size_t>(pin)].data());
        for (int pin = bufferPins; pin < numberOfPins; ++pin)
            this->bindOutputPin(pin, &outputValues[static_cast<std::size_t>(pin - bufferPins)]);
    }

    using Kind::inputConnections;

    /** Switching on or off zeroes every output. */
    void switchChanged(int) override { initalizeInternal(); }

private:
    using Block = std::array<float, maximumSamplesPerRender>;

    std::array<Block, bufferPins> outputBuffers {};
    std::array<float, valuePins> outputValues {};
    std::array<Block, bufferPins> scratch {};
};
