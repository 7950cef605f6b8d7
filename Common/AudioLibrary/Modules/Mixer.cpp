#include "Modules/Mixer.h"

#include "Configs/GeneratedConfigs/MixerConfig.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/SignalGuards.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// Fraction of the remaining distance each gain moves per sample.
constexpr double gainGlidePerSample = 0.015;
// A channel gain is held to +-4 (+12 dB): the level row ends at 1, and three cables of full
// amount on a level input stay within (1 + 3). A gain of thousands for one block would ring in
// the echoes and reverbs behind for seconds.
constexpr float largestGain = 4.0f;

/** True when every one of the `n` samples is +0 or -0 (a NaN is not silent). */
bool isSilent(const float* samples, int n) noexcept
{
    // The bits without the sign, or-ed: one pass the compiler vectorises, no early exit.
    std::uint32_t bits = 0;
    for (int i = 0; i < n; ++i)
    {
        std::uint32_t sample;
        std::memcpy(&sample, &samples[i], sizeof sample);
        bits |= sample & 0x7fffffffu;
    }
    return bits == 0;
}
} // namespace

ModuleBase* createModuleMixer()
{
    auto* module = new Mixer();
    module->initalizeInternal();
    return module;
}

Mixer::Mixer()
{
    bindOutputPin(0, output);
}

void Mixer::initalizeInternal()
{
    cleanBuffer(output);
    for (double& gain : gains)
        gain = 0.0;
}

void Mixer::switchChanged(int)
{
    cleanBuffer(output);
}

void Mixer::processModule()
{
    if (config == nullptr)
        return;
    const int n = samplesPerRender;
    // Each channel's gains for the whole block first, then the sum sample by sample: the same
    // arithmetic in the same order as gliding and summing sample by sample, but without a chain
    // of dependent steps through every sample. A gain at rest (a glide step leaves it unchanged)
    // needs no steps at all, and a silent channel at finite gains only adds zeros, which leave the
    // sum unchanged (it starts at +0, so it is never -0): it is not summed.
    double channelGains[numberOfChannels][maximumSamplesPerRender];
    const float* inputs[numberOfChannels];
    int summed[numberOfChannels];
    int summedCount = 0;
    for (int c = 0; c < numberOfChannels; ++c)
    {
        const float* input = inputs[c] = blockInput(inputConnections[c], channelInputs[c]);
        const float modulation = valueInput(inputConnections[numberOfChannels + c]);
        // A target that is not a number closes the channel; the glide never takes it in.
        const auto target = static_cast<double>(
            SignalGuards::heldWithin(config->mapped(c) * (1.0f + modulation), -largestGain, largestGain, 0.0f));

        double gain = gains[c];
        if (SignalGuards::isBroken(gain))
            gain = 0.0;
        const bool finiteGains = std::isfinite(gain) && std::isfinite(target);
        const bool atRest = gain - (gain - target) * gainGlidePerSample == gain;
        if ((input == silentBlock() || isSilent(input, n)) && finiteGains)
        {
            if (!atRest)
                for (int i = 0; i < n; ++i)
                    gain = gain - (gain - target) * gainGlidePerSample;
        }
        else
        {
            double* g = channelGains[c];
            if (atRest)
                std::fill(g, g + n, gain);
            else
                for (int i = 0; i < n; ++i)
                    g[i] = gain = gain - (gain - target) * gainGlidePerSample;
            summed[summedCount++] = c;
        }
        gains[c] = gain;
    }

    for (int i = 0; i < n; ++i)
    {
        double sum = 0.0;
        for (int k = 0; k < summedCount; ++k)
            sum += inputs[summed[k]][i] * channelGains[summed[k]][i];
        output[i] = static_cast<float>(sum);
    }
}
