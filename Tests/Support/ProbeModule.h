#pragma once

// A module for framework tests: the test sets its outputs; its processModule sums every input with
// the real rule into `sums` and reads its config's first value, as a real module does.

#include "Configs/ConfigBase.h"
#include "Modules/ModuleBase.h"

class ProbeModule : public ModuleBase
{
public:
    static constexpr int maximumPins = 8;

    void initalizeInternal() override {}
    void configure(ConfigBase& c) override { config = dynamic_cast<ModuleConfig*>(&c); }
    float* getOutputPin(int pin) override { return pin >= 0 && pin < maximumPins ? outputs[pin] : nullptr; }
    void setInputPinConnection(int pin, const Connection* c) override
    {
        if (pin >= 0 && pin < maximumPins)
            inputs[pin] = c;
    }
    void processModule() override
    {
        for (int pin = 0; pin < maximumPins; ++pin)
        {
            cleanBuffer(sums[pin]);
            processInputConnection(inputs[pin], sums[pin]);
        }
        if (config != nullptr)
            lastConfigValue = config->getMappedChunkValue(0);
    }
    void setOutput(int pin, float value)
    {
        for (float& sample : outputs[pin])
            sample = value;
    }

    float outputs[maximumPins][maximumSamplesPerRender] {};
    float sums[maximumPins][maximumSamplesPerRender] {};
    const Connection* inputs[maximumPins] {};
    ModuleConfig* config = nullptr;
    float lastConfigValue = 0.0f;
};
