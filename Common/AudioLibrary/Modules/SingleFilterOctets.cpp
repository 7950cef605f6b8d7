// The single filter's ladders eight filters per AVX-512 vector: renderQuads' walk with eight lanes,
// in LadderOctet.h's vector operations. Each lane does its scalar twin's arithmetic
// (renderAlone), so the result is that of each filter's processModule to the bit.

#include "Modules/SingleFilter.h"

#include "Modules/LadderOctet.h"

#if VECTOR_KERNELS
using LadderCore::Doubles8;
using LadderCore::Floats8;
using LadderCore::LadderOctet;
using LadderCore::octetWidth;

template <bool economy>
[[gnu::always_inline]] inline void SingleFilter::renderOctets(SingleFilter* const* filters, int count) noexcept
{
    // Lanes past the last filter step idle ladders on silence; the octets' steps alternate so that
    // their latency chains overlap.
    using Curve = LadderCore::FeedbackCurve;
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
    for (int i = 0; i < n; ++i)
        for (int o = 0; o < octets; ++o)
        {
            Floats8 in;
            for (int k = 0; k < octetWidth; ++k)
                in[k] = inputs[o][k][i];
            const Doubles8 x = __builtin_convertvector(in, Doubles8);
            // g -= 0.05 (g - target), per lane, before each step.
            gains[o] = gains[o] - stepGainGlidePerStep * (gains[o] - targets[o]);
            Floats8 out;
            LadderCore::stepOctet<Curve::rational>(ladders[o], gains[o], x, out);
            if constexpr (economy)
            {
                // Two steps per sample at half the rate; their mean, halved exactly.
                gains[o] = gains[o] - stepGainGlidePerStep * (gains[o] - targets[o]);
                Floats8 second;
                LadderCore::stepOctet<Curve::rational>(ladders[o], gains[o], x, second);
                out = (out + second) * 0.5f;
            }
            for (int k = 0; k < octetWidth; ++k)
                outputs[o][k][i] = out[k];
        }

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
