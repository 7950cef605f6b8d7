#include "Modules/Mixer.h"

#include "Configs/GeneratedConfigs/MixerConfig.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

namespace
{
// Fraction of the remaining distance each gain moves per sample.
constexpr double gainGlidePerSample = 0.015;
} // namespace

ModuleBase* createModuleMixer()
{
    auto* module = new Mixer();
    module->initalizeInternal();
    return module;
}

void Mixer::initalizeInternal()
{
    cleanBuffer(output);
    for (double& gain : gains)
        gain = 0.0;
}

void Mixer::configure(ConfigBase& newConfig)
{
    config = static_cast<const MixerConfig*>(&newConfig);
}

float* Mixer::getOutputPin(int)
{
    return output;
}

void Mixer::setInputPinConnection(int pin, const Connection* connection)
{
    if (pin >= 0 && pin < 2 * numberOfChannels)
        inputConnections[pin] = connection;
}

void Mixer::switchChanged(int)
{
    cleanBuffer(output);
}

void Mixer::processModule()
{
    if (config == nullptr)
        return;
    double targets[numberOfChannels];
    double gain[numberOfChannels];
    for (int c = 0; c < numberOfChannels; ++c)
    {
        cleanBuffer(channelInputs[c]);
        processInputConnection(inputConnections[c], channelInputs[c]);
        float modulation = 0.0f;
        processInputConnection(inputConnections[numberOfChannels + c], &modulation);
        targets[c] = static_cast<double>(config->mapped(c) * (1.0f + modulation));
        gain[c] = gains[c];
    }

    const int n = samplesPerRender;
    for (int i = 0; i < n; ++i)
    {
        double sum = 0.0;
        for (int c = 0; c < numberOfChannels; ++c)
        {
            gain[c] = gain[c] - (gain[c] - targets[c]) * gainGlidePerSample;
            sum += channelInputs[c][i] * gain[c];
        }
        output[i] = static_cast<float>(sum);
    }

    for (int c = 0; c < numberOfChannels; ++c)
        gains[c] = gain[c];
}
