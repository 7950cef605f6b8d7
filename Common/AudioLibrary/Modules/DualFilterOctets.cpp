// The dual filter's ladders eight filters per AVX-512 vector: renderQuads' walk with eight lanes,
// in LadderOctet.h's vector operations, so that one body compiles for the function it is inlined
// into. Each lane does its scalar twin's arithmetic (Ladder::step), so the result is that of each
// filter's processModule to the bit.

#include "Modules/DualFilter.h"

#include "Modules/LadderOctet.h"

namespace
{
constexpr double stepGainGlidePerSample = 0.05;
using Curve = LadderCore::FeedbackCurve;
} // namespace

#if VECTOR_KERNELS
using LadderCore::Doubles8;
using LadderCore::Floats8;
using LadderCore::LadderOctet;
using LadderCore::octetWidth;
using LadderCore::stepOctet;

template <bool economy, bool parallel>
[[gnu::always_inline]] inline void DualFilter::renderOctets(DualFilter* const* filters, int count) noexcept
{
    // renderQuads with eight lanes per vector: filter 1 of eight filters in one LadderOctet, filter
    // 2 in another, each lane filterSample's arithmetic; the octets' steps alternate.
    constexpr int octetCount = laneCount / octetWidth;
    const int octets = (count + octetWidth - 1) / octetWidth;
    static const float silence[maximumSamplesPerRender] {};
    float idleOutput[maximumSamplesPerRender];
    Channel idleChannels[octetWidth - 1][2];

    LadderOctet first[octetCount], second[octetCount];
    Channel* channels[octetCount][octetWidth][2];
    // Per octet: gains of filter 1 and 2, and their per-sample steps (normal) or targets (economy).
    Doubles8 gain1[octetCount], gain2[octetCount], move1[octetCount], move2[octetCount];
    const float* inputs[octetCount][octetWidth];
    float* outputs[octetCount][octetWidth];
    const int n = filters[0]->samplesPerRender;
    for (int o = 0; o < octets; ++o)
        for (int k = 0; k < octetWidth; ++k)
        {
            const int l = octetWidth * o + k;
            DualFilter* f = l < count ? filters[l] : nullptr;
            Channel* pair[2] = { f != nullptr ? &f->filter1 : &idleChannels[l - count][0],
                                 f != nullptr ? &f->filter2 : &idleChannels[l - count][1] };
            for (int c = 0; c < 2; ++c)
            {
                Channel& channel = *pair[c];
                channels[o][k][c] = &channel;
                (c == 0 ? first[o] : second[o]).load(k, channel.ladder, channel.settings);
                const double gain = economy ? channel.smoothedGain : channel.rampedGain;
                (c == 0 ? gain1[o] : gain2[o])[k] = gain;
                (c == 0 ? move1[o] : move2[o])[k] = economy ? channel.gainTarget : (channel.gainTarget - gain) / n;
            }
            inputs[o][k] = f != nullptr ? f->audioIn : silence;
            outputs[o][k] = f != nullptr ? f->output : idleOutput;
        }

    // One filterSample of the eight lanes of octet o.
    const auto filterSamples = [&](int o, const Doubles8& x, Floats8& out) __attribute__((always_inline))
    {
        stepOctet<Curve::libraryTanh>(first[o], gain1[o], x, out);
        if constexpr (parallel)
        {
            Floats8 out2;
            stepOctet<Curve::libraryTanh>(second[o], gain2[o], x, out2);
            out = (out + out2) * 0.5f;
        }
        else
        {
            const Doubles8 between = __builtin_convertvector(out, Doubles8);
            stepOctet<Curve::rational>(second[o], gain2[o], between, out);
        }
    };
    for (int i = 0; i < n; ++i)
        for (int o = 0; o < octets; ++o)
        {
            Floats8 in;
            for (int k = 0; k < octetWidth; ++k)
                in[k] = inputs[o][k][i];
            const Doubles8 x = __builtin_convertvector(in, Doubles8);
            Floats8 out;
            if constexpr (economy)
            {
                // gain -= 0.05 (gain - target), per lane.
                gain1[o] = gain1[o] - stepGainGlidePerSample * (gain1[o] - move1[o]);
                gain2[o] = gain2[o] - stepGainGlidePerSample * (gain2[o] - move2[o]);
                Floats8 once, twice;
                filterSamples(o, x, once);
                filterSamples(o, x, twice);
                // The mean of the two steps, halved exactly.
                out = (once + twice) * 0.5f;
            }
            else
            {
                filterSamples(o, x, out);
                gain1[o] = gain1[o] + move1[o];
                gain2[o] = gain2[o] + move2[o];
            }
            for (int k = 0; k < octetWidth; ++k)
                outputs[o][k][i] = out[k];
        }

    for (int o = 0; o < octets; ++o)
        for (int k = 0; k < octetWidth; ++k)
            for (int c = 0; c < 2; ++c)
            {
                Channel& channel = *channels[o][k][c];
                channel.ladder = (c == 0 ? first[o] : second[o]).lane(k);
                (economy ? channel.smoothedGain : channel.rampedGain) = (c == 0 ? gain1[o] : gain2[o])[k];
            }
}

template <bool economy, bool parallel>
AVX512_KERNEL_TARGET void DualFilter::renderOctetsAvx512(DualFilter* const* filters, int count) noexcept
{
    renderOctets<economy, parallel>(filters, count);
}
#endif


#if VECTOR_KERNELS
template void DualFilter::renderOctetsAvx512<false, false>(DualFilter* const*, int) noexcept;
template void DualFilter::renderOctetsAvx512<false, true>(DualFilter* const*, int) noexcept;
template void DualFilter::renderOctetsAvx512<true, false>(DualFilter* const*, int) noexcept;
template void DualFilter::renderOctetsAvx512<true, true>(DualFilter* const*, int) noexcept;
#endif
