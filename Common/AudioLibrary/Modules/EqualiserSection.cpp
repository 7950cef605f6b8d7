/*
 * Designs second-order equaliser sections and runs them in pairs over many effects at once. A
 * design call returns early if its arguments are unchanged; otherwise it bounds them, derives the
 * shared terms and stores normalised coefficients. renderPairs then picks a scalar loop or a
 * vector kernel, so the designs for a block must come before it. The kernel gathers coefficients
 * and memories into lanes, runs the samples, scatters the memories back and restarts any pair that
 * has broken.
 */
#include "Modules/EqualiserSection.h"

#include "Modules/InsertEffectLanes.h"
#include "Modules/SignalGuards.h"
#include "Modules/TuningLimits.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace
{
// The terms every design starts from: K = tan(pi f / rate), with f held so that K is finite and
// positive, and V, the linear gain of |gain| dB.
struct DesignTerms
{
    // The shelf designs unpack this struct by structured binding, which goes by declaration order:
    // all fields are floats, so reordering them would swap terms without a compile error.
    float k;
    float kSquared;
    float v;
    float sqrt2;
    float sqrt2v;
};

// Every band lifts or cuts by at most 20 dB, as its level row; a NaN level is flat. Past the row
// V overflows toward infinity and every coefficient turns NaN.
float bandGainDb(float gainDb) noexcept
{
    return SignalGuards::heldWithin(gainDb, -20.0f, 20.0f, 0.0f);
}

// The frequency rows span 6.875 Hz .. 21024 Hz (here rounded up). Far below, the poles round to 1 in
// single precision and the memories ramp up without bound; NaN takes the bottom of the row.
float bandFrequencyHz(float frequencyHz) noexcept
{
    return SignalGuards::heldWithin(frequencyHz, 6.875f, 21030.0f);
}

DesignTerms designTerms(float frequencyHz, float gainDb, double sampleRateHz) noexcept
{
    constexpr double pi = 3.14159265358979323846;
    DesignTerms t {};
    // The limit keeps the angle short of pi/2, where the tangent turns negative: 21030 Hz at a
    // rate of 32 kHz would be an angle of 2.06. In ordinary use 1000 Hz at 48 kHz gives 0.0654 and
    // k = 0.0655.
    t.k = static_cast<float>(std::tan(TuningLimits::limitTangentAngle(pi * bandFrequencyHz(frequencyHz) / sampleRateHz)));
    t.kSquared = t.k * t.k;
    // V comes from the magnitude, so it is at least 1 for boosts and cuts alike, and the sign only
    // chooses the branch in each design: +6 dB and -6 dB both give 1.995.
    t.v = std::pow(10.0f, 0.05f * std::fabs(gainDb));
    t.sqrt2 = std::sqrt(2.0f);
    t.sqrt2v = std::sqrt(2.0f * t.v);
    return t;
}
} // namespace

void EqualiserSection::setCoefficients(float numerator0, float numerator1, float numerator2, float numeratorNorm,
                                       float denominator1, float denominator2, float denominatorNorm) noexcept
{
    // Numerator and denominator have separate norms because the high-shelf cut divides them by
    // different values; the other designs pass a0 twice. Dividing here leaves process with no
    // division per sample.
    b0 = numerator0 / numeratorNorm;
    b1 = numerator1 / numeratorNorm;
    b2 = numerator2 / numeratorNorm;
    a1 = denominator1 / denominatorNorm;
    a2 = denominator2 / denominatorNorm;
}

bool EqualiserSection::alreadyDesigned(int kind, float first, float second, float third, double rateHz) noexcept
{
    // The raw arguments are compared as bits, so a NaN matches itself and does not force a design
    // every block. 0 and -0 count as different, which costs only one redundant design.
    const float arguments[3] = { first, second, third };
    std::uint32_t bits[3];
    std::memcpy(bits, arguments, sizeof bits);
    if (kind == designKind && rateHz == designRateHz && std::memcmp(bits, designArguments, sizeof bits) == 0)
        return true;
    // The new arguments are noted before any coefficient exists, so a caller that gets false must
    // finish its design; otherwise the next call would wrongly report stale coefficients as
    // current.
    designKind = kind;
    designRateHz = rateHz;
    std::memcpy(designArguments, bits, sizeof bits);
    return false;
}

void EqualiserSection::setPeaking(float centreHz, float q, float levelDb, double sampleRateHz) noexcept
{
    // The kind number, 0 here and 1 and 2 for the shelves, keeps a section that changes shape at
    // the same settings from reusing the old shape's coefficients.
    if (alreadyDesigned(0, centreHz, q, levelDb, sampleRateHz))
        return;
    const float gainDb = bandGainDb(levelDb);
    const DesignTerms t = designTerms(centreHz, gainDb, sampleRateHz);
    const float k = t.k;
    const float k2 = t.kSquared;
    const float v = t.v;
    // Written so that a NaN fails the comparison and takes lowestQ, just as a Q of 0 does.
    const float quality = q >= lowestQ ? q : lowestQ;
    const float kq = k / quality;
    const float vkq = v * k / quality;
    // At 0 dB V is 1, so vkq equals kq and the numerator matches the denominator term by term.
    // That is why the boost branch includes zero.
    if (gainDb >= 0.0f)
    {
        const float a0 = 1.0f + kq + k2;
        setCoefficients(1.0f + vkq + k2, 2.0f * (k2 - 1.0f), 1.0f - vkq + k2, a0, 2.0f * (k2 - 1.0f), 1.0f - kq + k2,
                        a0);
    }
    else
    {
        // The cut swaps the boost's numerator and denominator, so a cut of 6 dB exactly undoes a
        // boost of 6 dB at the same centre and Q.
        const float a0 = 1.0f + vkq + k2;
        setCoefficients(1.0f + kq + k2, 2.0f * (k2 - 1.0f), 1.0f - kq + k2, a0, 2.0f * (k2 - 1.0f), 1.0f - vkq + k2,
                        a0);
    }
}

void EqualiserSection::setLowShelf(float cornerHz, float levelDb, double sampleRateHz) noexcept
{
    // Shelves have no Q; the constant 0 fills the third slot so that it never causes a mismatch.
    if (alreadyDesigned(1, cornerHz, levelDb, 0.0f, sampleRateHz))
        return;
    const float gainDb = bandGainDb(levelDb);
    const auto [k, k2, v, sqrt2, sqrt2v] = designTerms(cornerHz, gainDb, sampleRateHz);
    if (gainDb >= 0.0f)
    {
        // At 0 Hz the coefficient sums reduce to 4 V K^2 over 4 K^2, a gain of V; at the Nyquist
        // frequency they reduce to 4 over 4. At +20 dB the lows are thus multiplied by 10 and the
        // very top by 1.
        const float a0 = 1.0f + sqrt2 * k + k2;
        setCoefficients(1.0f + sqrt2v * k + v * k2, 2.0f * (v * k2 - 1.0f), 1.0f - sqrt2v * k + v * k2, a0,
                        2.0f * (k2 - 1.0f), 1.0f - sqrt2 * k + k2, a0);
    }
    else
    {
        const float a0 = 1.0f + sqrt2v * k + v * k2;
        setCoefficients(1.0f + sqrt2 * k + k2, 2.0f * (k2 - 1.0f), 1.0f - sqrt2 * k + k2, a0, 2.0f * (v * k2 - 1.0f),
                        1.0f - sqrt2v * k + v * k2, a0);
    }
}

void EqualiserSection::setHighShelf(float cornerHz, float levelDb, double sampleRateHz) noexcept
{
    if (alreadyDesigned(2, cornerHz, levelDb, 0.0f, sampleRateHz))
        return;
    const float gainDb = bandGainDb(levelDb);
    const auto [k, k2, v, sqrt2, sqrt2v] = designTerms(cornerHz, gainDb, sampleRateHz);
    if (gainDb >= 0.0f)
    {
        // Here V weights the constant terms instead of K^2, which mirrors the low shelf: the gain
        // is 1 at 0 Hz and V at the Nyquist frequency.
        const float a0 = 1.0f + sqrt2 * k + k2;
        setCoefficients(v + sqrt2v * k + k2, 2.0f * (k2 - v), v - sqrt2v * k + k2, a0, 2.0f * (k2 - 1.0f),
                        1.0f - sqrt2 * k + k2, a0);
    }
    else
    {
        // The cut normalises numerator and denominator separately; since n = V d, the response is
        // the exact mirror of the boost.
        const float sqrt2OverV = std::sqrt(2.0f / v);
        const float n = v + sqrt2v * k + k2;
        const float d = 1.0f + sqrt2OverV * k + k2 / v;
        // With these norms the gain is 1 at 0 Hz and d / n = 1 / V at the top. Dividing both rows
        // by d would raise the whole response by V.
        setCoefficients(1.0f + sqrt2 * k + k2, 2.0f * (k2 - 1.0f), 1.0f - sqrt2 * k + k2, n, 2.0f * (k2 / v - 1.0f),
                        1.0f - sqrt2OverV * k + k2 / v, d);
    }
}

// The pairs must be independent of one another: the scalar loop finishes one before starting the
// next, while the kernels read every input before writing any output. A pair may still render in
// place.
void EqualiserSection::renderPairs(const PairLane* pairs, int count, int n) noexcept
{
#if VECTOR_KERNELS
    // The CPU is asked at run time because the kernels contain instructions that would fault on a
    // processor without them. AVX-512 comes first, since a CPU that has it would normally pass the
    // AVX2 test too. A lone pair would fill one lane of eight and takes the scalar loop.
    if (count > 1 && avx512KernelsAvailable())
    {
        renderPairOctetsAvx512(pairs, count, n);
        return;
    }
    if (count > 1 && avx2KernelsAvailable())
    {
        renderPairOctetsAvx2(pairs, count, n);
        return;
    }
#endif
    for (int l = 0; l < count; ++l)
        renderPair(*pairs[l].first, *pairs[l].second, pairs[l].input, pairs[l].output, n, pairs[l].gains);
}

#if VECTOR_KERNELS
namespace
{
using InsertEffectLanes::Floats8;

/** The coefficients of one section of eight pairs, lane by lane. */
struct SectionLanes
{
    Floats8 b0, b1, b2, a1, a2;
};

/** The block's settings of eight pairs. */
struct OctetSettings
{
    SectionLanes first, second;
    InsertEffectLanes::MixLanes mix;
};

/** The memories of `octets` octets of pairs, one array per field (so that they stay in
    registers through the sample loop). */
template <int octets>
struct PairMemories
{
    // Indexed by section, then octet, then lane: pair 13 sits in octet 1, lane 5.
    Floats8 x1[2][octets], x2[2][octets], y1[2][octets], y2[2][octets];
};

/** EqualiserSection::process in each lane: section `c` of octet o. */
template <int octets>
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Floats8 processLanes(PairMemories<octets>& m, const SectionLanes& k,
                                                                         int c, int o, Floats8 x) noexcept
{
    // The terms follow the order of process, so both paths compute the same sum; a change to one
    // belongs in the other as well.
    const Floats8 y = k.b0 * x + k.b1 * m.x1[c][o] + k.b2 * m.x2[c][o] - k.a1 * m.y1[c][o] - k.a2 * m.y2[c][o];
    m.x2[c][o] = m.x1[c][o];
    m.x1[c][o] = x;
    m.y2[c][o] = m.y1[c][o];
    m.y1[c][o] = y;
    return y;
}

/** The sample loop of `octets` octets; the count is a constant and the loops over the octets
    unroll, so that the memories stay in registers. */
template <bool wide, int octets>
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline void renderPairSamples(const OctetSettings* settings, PairMemories<4>& memories,
                                                                           const InsertEffectLanes::LaneBlock* inputs,
                                                                           InsertEffectLanes::LaneBlock* outputs, int n) noexcept
{
    // The caller's array always has four octets so that one type serves every instantiation; only
    // the first `octets` columns are filled there, and only those are copied in and back.
    PairMemories<octets> m;
#pragma GCC unroll 4
    for (int o = 0; o < octets; ++o)
        for (int c = 0; c < 2; ++c)
        {
            m.x1[c][o] = memories.x1[c][o];
            m.x2[c][o] = memories.x2[c][o];
            m.y1[c][o] = memories.y1[c][o];
            m.y2[c][o] = memories.y2[c][o];
        }
    for (int i = 0; i < n; ++i)
    {
#pragma GCC unroll 4
        for (int o = 0; o < octets; ++o)
        {
            const OctetSettings& u = settings[o];
            const Floats8 x = inputs[o].at(i);
            // The second section takes the first one's output from the same sample, so the
            // sections of a pair run in sequence; only different pairs run side by side.
            const Floats8 between = processLanes(m, u.first, 0, o, x);
            outputs[o].set(i, InsertEffectLanes::apply<wide>(u.mix, processLanes(m, u.second, 1, o, between), x));
        }
    }
#pragma GCC unroll 4
    for (int o = 0; o < octets; ++o)
        for (int c = 0; c < 2; ++c)
        {
            memories.x1[c][o] = m.x1[c][o];
            memories.x2[c][o] = m.x2[c][o];
            memories.y1[c][o] = m.y1[c][o];
            memories.y2[c][o] = m.y2[c][o];
        }
}
} // namespace

template <bool wide>
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline void EqualiserSection::renderPairOctets(const PairLane* pairs, int count,
                                                                                        int n) noexcept
{
    // Eight pairs per octet, each lane does process() twice and the mix law as renderPair does.
    // Lanes past the last pair run idle sections on silence.
    using namespace InsertEffectLanes;
    constexpr int octetCount = maximumPairs / wideWidth;
    static_assert(octetCount == 4, "one sample loop per octet count below");
    // Rounds up: 8 pairs make one octet, 9 make two. More than maximumPairs would index past the
    // four octets of the arrays below.
    const int octets = (count + wideWidth - 1) / wideWidth;
    // All idle lanes write here and nothing reads it; it has to hold a full block because their
    // output is stored like any other.
    float idleOutput[maximumSamplesPerRender];
    // Default coefficients pass the input through and the memories are 0, so an idle lane stays at
    // finite values. With 13 pairs, lanes 5 to 7 of the second octet use it.
    const EqualiserSection idle;
    OctetSettings settings[octetCount];
    PairMemories<octetCount> memories;
    const float* inputs[octetCount][wideWidth];
    float* outputs[octetCount][wideWidth];
    for (int o = 0; o < octets; ++o)
        for (int k = 0; k < wideWidth; ++k)
        {
            const int l = wideWidth * o + k;
            const EqualiserSection* sections[2] = { l < count ? pairs[l].first : &idle, l < count ? pairs[l].second : &idle };
            OctetSettings& u = settings[o];
            for (int c = 0; c < 2; ++c)
            {
                SectionLanes& lanes = c == 0 ? u.first : u.second;
                const EqualiserSection& section = *sections[c];
                lanes.b0[k] = section.b0;
                lanes.b1[k] = section.b1;
                lanes.b2[k] = section.b2;
                lanes.a1[k] = section.a1;
                lanes.a2[k] = section.a2;
                memories.x1[c][o][k] = section.x1;
                memories.x2[c][o][k] = section.x2;
                memories.y1[c][o][k] = section.y1;
                memories.y2[c][o][k] = section.y2;
            }
            setLane(u.mix, k, l < count ? pairs[l].gains : InsertMixLaw::Gains {});
            inputs[o][k] = l < count ? pairs[l].input : ModuleBase::silentBlock();
            outputs[o][k] = l < count ? pairs[l].output : idleOutput;
        }

    LaneBlock laneInputs[octetCount], laneOutputs[octetCount];
    for (int o = 0; o < octets; ++o)
        toLanes8(laneInputs[o], inputs[o], n);
    // Turns the run-time count into a template constant. The default case is four octets, the most
    // that maximumPairs allows.
    switch (octets)
    {
        case 1: renderPairSamples<wide, 1>(settings, memories, laneInputs, laneOutputs, n); break;
        case 2: renderPairSamples<wide, 2>(settings, memories, laneInputs, laneOutputs, n); break;
        case 3: renderPairSamples<wide, 3>(settings, memories, laneInputs, laneOutputs, n); break;
        default: renderPairSamples<wide, 4>(settings, memories, laneInputs, laneOutputs, n); break;
    }
    for (int o = 0; o < octets; ++o)
        fromLanes8(outputs[o], laneOutputs[o], n);

    // Only real pairs are written back; the idle section is shared and const. Coefficients are
    // left out because rendering does not change them.
    for (int l = 0; l < count; ++l)
    {
        const int o = l / wideWidth;
        const int k = l % wideWidth;
        EqualiserSection* sections[2] = { pairs[l].first, pairs[l].second };
        for (int c = 0; c < 2; ++c)
        {
            sections[c]->x1 = memories.x1[c][o][k];
            sections[c]->x2 = memories.x2[c][o][k];
            sections[c]->y1 = memories.y1[c][o][k];
            sections[c]->y2 = memories.y2[c][o][k];
        }
        // Has to follow both the memory write-back, whose values it tests, and fromLanes8, which
        // would overwrite the silence it puts in the output. Lanes never mix, so one broken pair
        // leaves its neighbours alone.
        restartIfBroken(*pairs[l].first, *pairs[l].second, pairs[l].output, n);
    }
}

AVX2_KERNEL_TARGET void EqualiserSection::renderPairOctetsAvx2(const PairLane* pairs, int count, int n) noexcept
{
    renderPairOctets<false>(pairs, count, n);
}

// The shared body is force-inlined into each of these two functions and so compiled for that
// function's instruction set. `wide` reaches only the mix law; the filters stay eight lanes wide
// in both.
AVX512_KERNEL_TARGET void EqualiserSection::renderPairOctetsAvx512(const PairLane* pairs, int count, int n) noexcept
{
    renderPairOctets<true>(pairs, count, n);
}
#endif
