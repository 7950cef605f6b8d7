// The single filter's ladders eight filters per AVX-512 vector: renderQuads' walk with eight lanes,
// in LadderOctet.h's vector operations. Each lane does its scalar twin's arithmetic
// (renderAlone), so the result is that of each filter's processModule to the bit.

#include "Modules/SingleFilter.h"

#include "Modules/LadderOctet.h"

#include <cstring>

#if VECTOR_KERNELS
using LadderCore::Doubles8;
using LadderCore::Floats8;
using LadderCore::LadderOctet;
using LadderCore::octetWidth;

namespace
{
/** Eight buffers side by side, one vector per sample: the block goes in and out through one
    transpose instead of eight loads and eight stores per vector and sample. */
struct alignas(32) OctetLanes
{
    float samples[maximumSamplesPerRender][octetWidth];
};

/** The sample loop of `octets` octets, their steps interleaved so that their latency chains
    overlap. The octet count is a constant and every loop over the octets unrolled, so that the
    ladders stay in registers through the loop (an array indexed by a variable stays in memory, and
    each step waits on the store before). */
template <bool economy, int octets>
[[gnu::always_inline]] inline void stepOctets(LadderOctet* ladders, Doubles8* gains, const Doubles8* targets,
                                              const OctetLanes* inputs, OctetLanes* outputs, int n,
                                              double glidePerStep) noexcept
{
    using Curve = LadderCore::FeedbackCurve;
    LadderCore::OctetMemories<octets> m;
    LadderCore::OctetSettings s[octets];
    Doubles8 g[octets];
    LadderCore::eachOctet<octets>(
        [&](int o) __attribute__((always_inline))
        {
            m.load(o, ladders[o].memory);
            s[o] = ladders[o].settings;
            g[o] = gains[o];
        });
    for (int i = 0; i < n; ++i)
    {
        Doubles8 x[octets];
        Floats8 out[octets];
        LadderCore::eachOctet<octets>(
            [&](int o) __attribute__((always_inline))
            {
                Floats8 in;
                std::memcpy(&in, inputs[o].samples[i], sizeof in);
                LadderCore::widen(in, x[o]);
                // g -= 0.05 (g - target), per lane, before each step.
                g[o] = g[o] - glidePerStep * (g[o] - targets[o]);
            });
        LadderCore::stepOctets<Curve::rational, octets>(m, s, g, x, out);
        if constexpr (economy)
        {
            // Two steps per sample at half the rate; their mean, halved exactly.
            Floats8 second[octets];
            LadderCore::eachOctet<octets>([&](int o) __attribute__((always_inline))
                                          { g[o] = g[o] - glidePerStep * (g[o] - targets[o]); });
            LadderCore::stepOctets<Curve::rational, octets>(m, s, g, x, second);
            LadderCore::eachOctet<octets>([&](int o) __attribute__((always_inline))
                                          { out[o] = (out[o] + second[o]) * 0.5f; });
        }
        LadderCore::eachOctet<octets>([&](int o) __attribute__((always_inline))
                                      { std::memcpy(outputs[o].samples[i], &out[o], sizeof out[o]); });
    }
    LadderCore::eachOctet<octets>(
        [&](int o) __attribute__((always_inline))
        {
            m.store(o, ladders[o].memory);
            gains[o] = g[o];
        });
}

/** stepOctets for `octets` (1..most) octets. */
template <bool economy, int most>
[[gnu::always_inline]] inline void stepSomeOctets(int octets, LadderOctet* ladders, Doubles8* gains,
                                                  const Doubles8* targets, const OctetLanes* inputs,
                                                  OctetLanes* outputs, int n, double glidePerStep) noexcept
{
    if constexpr (most > 1)
        if (octets < most)
        {
            stepSomeOctets<economy, most - 1>(octets, ladders, gains, targets, inputs, outputs, n, glidePerStep);
            return;
        }
    stepOctets<economy, most>(ladders, gains, targets, inputs, outputs, n, glidePerStep);
}
} // namespace

template <bool economy>
[[gnu::always_inline]] inline void SingleFilter::renderOctets(SingleFilter* const* filters, int count) noexcept
{
    // Lanes past the last filter step idle ladders on silence.
    constexpr int octetCount = laneCount / octetWidth;
    const int octets = (count + octetWidth - 1) / octetWidth;
    static const float silence[maximumSamplesPerRender] {};
    float idleOutput[maximumSamplesPerRender];
    const LadderCore::Ladder idleLadder;
    const LadderCore::Settings idleSettings;

    LadderOctet ladders[octetCount];
    Doubles8 gains[octetCount], targets[octetCount];
    const float* inputs[octetCount][octetWidth];
    float* outputs[octetCount][octetWidth];
    for (int o = 0; o < octets; ++o)
        for (int k = 0; k < octetWidth; ++k)
        {
            const int l = octetWidth * o + k;
            SingleFilter* f = l < count ? filters[l] : nullptr;
            ladders[o].load(k, f != nullptr ? f->ladder : idleLadder, f != nullptr ? f->blockSettings : idleSettings);
            gains[o][k] = f != nullptr ? f->stepGain : 0.0;
            targets[o][k] = f != nullptr ? f->blockGainTarget : 0.0;
            inputs[o][k] = f != nullptr ? f->audioIn : silence;
            outputs[o][k] = f != nullptr ? f->output : idleOutput;
        }

    const int n = filters[0]->samplesPerRender;
    OctetLanes laneInputs[octetCount], laneOutputs[octetCount];
    for (int o = 0; o < octets; ++o)
        toLanes8(laneInputs[o].samples[0], inputs[o], n);
    stepSomeOctets<economy, octetCount>(octets, ladders, gains, targets, laneInputs, laneOutputs, n, stepGainGlidePerStep);
    for (int o = 0; o < octets; ++o)
        fromLanes8(outputs[o], laneOutputs[o].samples[0], n);

    for (int o = 0; o < octets; ++o)
        for (int k = 0; k < octetWidth && octetWidth * o + k < count; ++k)
        {
            SingleFilter& f = *filters[octetWidth * o + k];
            f.ladder = ladders[o].lane(k);
            f.stepGain = gains[o][k];
        }
}

template <bool economy>
AVX512_KERNEL_TARGET void SingleFilter::renderOctetsAvx512(SingleFilter* const* filters, int count) noexcept
{
    renderOctets<economy>(filters, count);
}

template void SingleFilter::renderOctetsAvx512<false>(SingleFilter* const*, int) noexcept;
template void SingleFilter::renderOctetsAvx512<true>(SingleFilter* const*, int) noexcept;
#endif
