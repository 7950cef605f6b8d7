// The dual filter's ladders eight filters per AVX-512 vector: renderQuads' walk with eight lanes,
// written in the compiler's vector operations (no intrinsics, every vector passed by reference) so
// that one body compiles for the function it is inlined into. Each lane does its scalar twin's
// arithmetic (Ladder::step), so the result is that of each filter's processModule to the bit.

#include "Modules/DualFilter.h"

#include "Modules/LadderCore.h"
#include "Modules/VectorMath.h"

#include <cfloat>

namespace
{
constexpr double stepGainGlidePerSample = 0.05;
using Curve = LadderCore::FeedbackCurve;
} // namespace

#if VECTOR_KERNELS
namespace
{
constexpr int octetWidth = 8;
using Doubles8 = double __attribute__((vector_size(64)));
using Bits8 = unsigned long long __attribute__((vector_size(64)));
using Floats8 = float __attribute__((vector_size(32)));

/** Eight ladders of LadderCore.h, lane by lane. */
struct LadderOctet
{
    Doubles8 feedback, s1, s2, s3, s4, previousS4;
    Doubles8 resonanceTimesCompensation;
    Doubles8 weights[5];
};

[[gnu::always_inline]] inline void finiteOrZero(Doubles8& v) noexcept
{
    const Doubles8 magnitude = __builtin_bit_cast(Doubles8, __builtin_bit_cast(Bits8, v) & 0x7fffffffffffffffULL);
    v = magnitude <= DBL_MAX ? v : Doubles8 {};
}

[[gnu::always_inline]] inline void rationalTanh(Floats8& y) noexcept
{
    const Floats8 y2 = y * y;
    y = y * (27.0f + y2) / (27.0f + 9.0f * y2);
}

/** Ladder::step<curve> in each lane: input `x`, step gain `gain`, the response mix into `out`. */
template <Curve curve>
[[gnu::always_inline]] inline void stepOctet(LadderOctet& l, const Doubles8& gain, const Doubles8& input,
                                             Floats8& out) noexcept
{
    constexpr double scale = LadderFormulas::stageScale;
    Doubles8 x = input;
    finiteOrZero(x);
    Doubles8 u = x - l.resonanceTimesCompensation * (l.feedback - 0.5 * x);
    finiteOrZero(u);
    Floats8 saturatedU = __builtin_convertvector(scale * u, Floats8);
    Floats8 saturatedS1 = __builtin_convertvector(scale * l.s1, Floats8);
    rationalTanh(saturatedU);
    rationalTanh(saturatedS1);
    l.s1 = l.s1 + gain * __builtin_convertvector(saturatedU - saturatedS1, Doubles8);
    l.s2 = l.s2 + gain * (scale * l.s1 - scale * l.s2);
    l.s3 = l.s3 + gain * (scale * l.s2 - scale * l.s3);
    l.s4 = l.s4 + gain * (scale * l.s3 - scale * l.s4);
    const Doubles8 drive = (l.previousS4 + l.s4) / 2.0 - 0.1;
    if constexpr (curve == Curve::rational)
    {
        Floats8 saturated = __builtin_convertvector(drive, Floats8);
        rationalTanh(saturated);
        l.feedback = __builtin_convertvector(saturated, Doubles8);
    }
    else
    {
        l.feedback = drive;
        VectorMath::tanhInPlace<Doubles8, Bits8>(l.feedback);
    }
    l.previousS4 = l.s4;
    Doubles8 mix = l.weights[0] * u;
    mix = mix + l.weights[1] * l.s1;
    mix = mix + l.weights[2] * l.s2;
    mix = mix + l.weights[3] * l.s3;
    mix = mix + l.weights[4] * l.s4;
    out = __builtin_convertvector(mix, Floats8);
}
} // namespace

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
                LadderOctet& ladder = c == 0 ? first[o] : second[o];
                ladder.feedback[k] = channel.ladder.feedback;
                ladder.s1[k] = channel.ladder.s1;
                ladder.s2[k] = channel.ladder.s2;
                ladder.s3[k] = channel.ladder.s3;
                ladder.s4[k] = channel.ladder.s4;
                ladder.previousS4[k] = channel.ladder.previousS4;
                // The scalar step forms resonance x compensation first, then multiplies.
                ladder.resonanceTimesCompensation[k] = channel.settings.resonance * channel.settings.compensation;
                for (int w = 0; w < 5; ++w)
                    ladder.weights[w][k] = channel.settings.weights[w];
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
                const LadderOctet& ladder = c == 0 ? first[o] : second[o];
                channel.ladder = { ladder.feedback[k], ladder.s1[k], ladder.s2[k], ladder.s3[k], ladder.s4[k],
                                   ladder.previousS4[k] };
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
