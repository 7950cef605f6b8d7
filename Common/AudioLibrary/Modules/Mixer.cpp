#include "Modules/Mixer.h"

#include "Configs/GeneratedConfigs/MixerConfig.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/SignalGuards.h"
#include "Modules/VectorKernels.h"

#include <cmath>

namespace
{
// Fraction of the remaining distance each gain moves per sample.
constexpr double gainGlidePerSample = 0.015;
// A channel gain is held to +-4 (+12 dB): the level row ends at 1, and three cables of full
// amount on a level input stay within (1 + 3). A gain of thousands for one block would ring in
// the echoes and reverbs behind for seconds.
constexpr float largestGain = 4.0f;

/** One channel of the block's sum: its input and its gain, per sample (`gains`) or constant. */
struct MixedChannel
{
    const float* input;
    const double* gains;
    double gain;
};

/** output = the sum, in double, of input x gain over the channels in their order, sample by
    sample: the same arithmetic as a running sum per sample, computed channel by channel so that
    each pass runs over contiguous samples in vector lanes. */
[[gnu::always_inline]] inline void mixChannels(float* output, const MixedChannel* channels, int count, int n) noexcept
{
    // The first channel starts the sum from +0 as it goes (0 + x, not a cleared block first).
    alignas(32) double sum[maximumSamplesPerRender];
    for (int k = 0; k < count; ++k)
    {
        const float* input = channels[k].input;
        const double* gains = channels[k].gains;
        const double gain = channels[k].gain;
        if (k == 0)
        {
            if (gains != nullptr)
                for (int i = 0; i < n; ++i)
                    sum[i] = 0.0 + input[i] * gains[i];
            else
                for (int i = 0; i < n; ++i)
                    sum[i] = 0.0 + input[i] * gain;
        }
        else if (gains != nullptr)
            for (int i = 0; i < n; ++i)
                sum[i] += input[i] * gains[i];
        else
            for (int i = 0; i < n; ++i)
                sum[i] += input[i] * gain;
    }
    if (count == 0)
        for (int i = 0; i < n; ++i)
            sum[i] = 0.0;
    for (int i = 0; i < n; ++i)
        output[i] = static_cast<float>(sum[i]);
}

void mixChannelsPortable(float* output, const MixedChannel* channels, int count, int n) noexcept
{
    mixChannels(output, channels, count, n);
}

#if VECTOR_KERNELS
AVX2_KERNEL_TARGET void mixChannelsAvx2(float* output, const MixedChannel* channels, int count, int n) noexcept
{
    mixChannels(output, channels, count, n);
}
#endif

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
    // Each channel's gains for the whole block first, then the sum: the same arithmetic in the
    // same order as gliding and summing sample by sample, but without a chain of dependent steps
    // through every sample. A gain at rest (a glide step leaves it unchanged) needs no steps at
    // all, and a channel without a cable at finite gains only adds zeros, which leave the sum
    // unchanged (it starts at +0, so it is never -0): it is not summed.
    double channelGains[numberOfChannels][maximumSamplesPerRender];
    MixedChannel summed[numberOfChannels];
    int summedCount = 0;
    for (int c = 0; c < numberOfChannels; ++c)
    {
        const float* input = blockInputOf(c, channelInputs[c]);
        const float modulation = valueInputOf(numberOfChannels + c);
        // A target that is not a number closes the channel; the glide never takes it in.
        const auto target = static_cast<double>(SignalGuards::heldWithin(
            config->mapped(MixerConfig::ch1Level + c) * (1.0f + modulation), -largestGain, largestGain, 0.0f));

        double gain = gains[c];
        if (SignalGuards::isBroken(gain))
            gain = 0.0;
        const bool finiteGains = std::isfinite(gain) && std::isfinite(target);
        const bool atRest = gain - (gain - target) * gainGlidePerSample == gain;
        if (input == silentBlock() && finiteGains)
        {
            if (!atRest)
                for (int i = 0; i < n; ++i)
                    gain = gain - (gain - target) * gainGlidePerSample;
        }
        else if (atRest)
            summed[summedCount++] = { input, nullptr, gain };
        else
        {
            double* g = channelGains[c];
            for (int i = 0; i < n; ++i)
                g[i] = gain = gain - (gain - target) * gainGlidePerSample;
            summed[summedCount++] = { input, g, 0.0 };
        }
        gains[c] = gain;
    }

#if VECTOR_KERNELS
    if (avx2KernelsAvailable())
    {
        mixChannelsAvx2(output, summed, summedCount, n);
        return;
    }
#endif
    mixChannelsPortable(output, summed, summedCount, n);
}
