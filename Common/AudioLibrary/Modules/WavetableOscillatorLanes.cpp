// The wavetable oscillator's blocks side by side: the slot-by-slot render hands the oscillators of
// one slot of every playing voice to processBlocks, and where the CPU runs AVX2 their sample loops
// run eight per vector (octets), each lane doing renderCycles' arithmetic in its order and
// precision, with the cycles read by row loads and transposes (gathers where a lane's neighbours
// wrap). Each octet runs its whole block with its state in registers and its outputs in rows of
// eight lanes per sample, turned into the oscillators' buffers eight samples at a time.

#include "Modules/WavetableOscillator.h"

#include "Modules/BatchKernels.h"
#include "Modules/VectorLanes.h"
#include "Modules/WavetableCycles.h"

#include <cfloat>
#include <cstdint>
#include <limits>

void WavetableOscillator::processBlocks(ModuleBase* const* oscillators, int count) noexcept
{
    renderInLaneGroups<WavetableOscillator, laneCount>(
        oscillators, count, [](WavetableOscillator& o) { return o.beginCycles(); },
        [](const WavetableOscillator& o) { return o.samplesPerRender; }, &renderLanes);
}

void WavetableOscillator::renderLanes(WavetableOscillator* const* oscillators, int count) noexcept
{
#if VECTOR_KERNELS
    if (count > 1 && avx2KernelsAvailable())
    {
        renderOctets(oscillators, count);
        return;
    }
#endif
    for (int l = 0; l < count; ++l)
        oscillators[l]->renderCycles();
}

#if VECTOR_KERNELS
namespace
{
using namespace VectorLanes;

/** One octet's cycle reads: the four levels' offsets from the octet's base, the two levels' masks
    and scales, and the crossfades. */
struct OctetCycles
{
    const float* base;
    Ints8 lowerA, upperA, lowerB, upperB;
    Ints8 lowerMask, upperMask;
    Floats8 lowerScale, upperScale;
    Floats8 crossfade, fader;
};

/** The four values around `index` of the cycle that `offset` starts, in every lane, when no lane's
    four wrap around the cycle's end: one load of four neighbours per lane, transposed. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline void loadNeighbours(const float* base, Ints8 offset, Ints8 index,
                                                                      Floats8& before, Floats8& at, Floats8& next,
                                                                      Floats8& afterNext) noexcept
{
    // The lanes' offsets through memory: a load each is cheaper than taking them out of the vector.
    alignas(32) int first[wideWidth];
    _mm256_store_si256(reinterpret_cast<__m256i*>(first), reinterpret_cast<__m256i>(offset + index - 1));
    // Keeps the compiler from taking them out of the register after all.
    asm("" : "+m"(first));
    // Lanes l and l + 4 in the two halves of one register, then a 4 x 4 transpose within each half.
    __m256 rows[4];
    for (int l = 0; l < 4; ++l)
        rows[l] = _mm256_loadu2_m128(base + first[l + 4], base + first[l]);
    const __m256 low01 = _mm256_unpacklo_ps(rows[0], rows[1]), high01 = _mm256_unpackhi_ps(rows[0], rows[1]);
    const __m256 low23 = _mm256_unpacklo_ps(rows[2], rows[3]), high23 = _mm256_unpackhi_ps(rows[2], rows[3]);
    before = reinterpret_cast<Floats8>(_mm256_shuffle_ps(low01, low23, 0x44));
    at = reinterpret_cast<Floats8>(_mm256_shuffle_ps(low01, low23, 0xee));
    next = reinterpret_cast<Floats8>(_mm256_shuffle_ps(high01, high23, 0x44));
    afterNext = reinterpret_cast<Floats8>(_mm256_shuffle_ps(high01, high23, 0xee));
}

/** WavetableCycles::readCycle in every lane, at the positions of `index` and `t` within the
    cycle that `offset` starts and `mask` wraps; `inside` when no lane's neighbours wrap. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Floats8 readCycles(const float* base, Ints8 offset, Ints8 mask,
                                                                     Ints8 index, Floats8 t, bool inside) noexcept
{
    Floats8 before, at, next, afterNext;
    if (inside)
        loadNeighbours(base, offset, index, before, at, next, afterNext);
    else
    {
        before = gather(base, offset + ((index - 1) & mask));
        at = gather(base, offset + (index & mask));
        next = gather(base, offset + ((index + 1) & mask));
        afterNext = gather(base, offset + ((index + 2) & mask));
    }
    const Floats8 c = (t * t - 1.0f) * WavetableCycles::sixth;
    const Floats8 h = (t + 1.0f) * 0.5f;
    return at + t * (c * afterNext + (h - 3.0f * c) * next + (3.0f * c - t) * at + (h - 1.0f - c) * before);
}

/** Lane k of rows[0..n) to outputs[k][0..n) for the first `lanes` lanes: eight by eight samples
    through an 8 x 8 transpose, the rest one by one. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline void storeRows(const Floats8* rows, int n, float* const* outputs,
                                                                 int lanes) noexcept
{
    int j = 0;
    for (; j + wideWidth <= n; j += wideWidth)
    {
        __m256 r[wideWidth];
        for (int k = 0; k < wideWidth; ++k)
            r[k] = reinterpret_cast<__m256>(rows[j + k]);
        // Pairs, then quads, then halves: column k of the rows becomes row k.
        const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
        const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
        const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
        const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
        const __m256 q0 = _mm256_shuffle_ps(t0, t2, 0x44), q1 = _mm256_shuffle_ps(t0, t2, 0xee);
        const __m256 q2 = _mm256_shuffle_ps(t1, t3, 0x44), q3 = _mm256_shuffle_ps(t1, t3, 0xee);
        const __m256 q4 = _mm256_shuffle_ps(t4, t6, 0x44), q5 = _mm256_shuffle_ps(t4, t6, 0xee);
        const __m256 q6 = _mm256_shuffle_ps(t5, t7, 0x44), q7 = _mm256_shuffle_ps(t5, t7, 0xee);
        const __m256 columns[wideWidth] = {
            _mm256_permute2f128_ps(q0, q4, 0x20), _mm256_permute2f128_ps(q1, q5, 0x20),
            _mm256_permute2f128_ps(q2, q6, 0x20), _mm256_permute2f128_ps(q3, q7, 0x20),
            _mm256_permute2f128_ps(q0, q4, 0x31), _mm256_permute2f128_ps(q1, q5, 0x31),
            _mm256_permute2f128_ps(q2, q6, 0x31), _mm256_permute2f128_ps(q3, q7, 0x31),
        };
        for (int k = 0; k < lanes; ++k)
            _mm256_storeu_ps(outputs[k] + j, columns[k]);
    }
    for (; j < n; ++j)
        for (int k = 0; k < lanes; ++k)
            outputs[k][j] = rows[j][k];
}

/** renderCycles' sample loop in each of the octet's lanes, from `phase` and `smoothed` (advanced),
    into rows of eight lanes per sample; `followsSync` marks the lanes that follow their sync
    inputs (none: no sync input is read). */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline void renderOctet(const OctetCycles& c, Floats8& phaseInOut,
                                                                   Floats8& smoothedInOut, Floats8 startIncrement,
                                                                   Floats8 incrementStep, Ints8 followsSync,
                                                                   const float* const* syncInputs, int n,
                                                                   Floats8* audioRows, Floats8* syncRows) noexcept
{
    using namespace WavetableCycles;
    const Floats8 largest = Floats8 {} + FLT_MAX;
    const Ints8 magnitudeBits = Ints8 {} + 0x7fffffff;
    const bool anyFollowsSync = any(followsSync);
    const Floats8 keep = 1.0f - c.crossfade;
    const Floats8 keepB = 1.0f - c.fader;
    Floats8 phase = phaseInOut;
    Floats8 smoothed = smoothedInOut;
    for (int j = 0; j < n; ++j)
    {
        const float step = static_cast<float>(j + 1);
        const Floats8 increment = startIncrement + step * incrementStep;
        phase = phase + increment;

        // The sync restart, else the wrap at 1 or below 0 (renderCycles' branches as masks).
        Ints8 restart = Ints8 {};
        Floats8 sync = Floats8 {};
        if (anyFollowsSync)
        {
            for (int k = 0; k < wideWidth; ++k)
                sync[k] = syncInputs[k][j];
            const Floats8 magnitude = reinterpret_cast<Floats8>(reinterpret_cast<Ints8>(sync) & magnitudeBits);
            restart = followsSync & (sync != 0.0f) & (magnitude <= largest);
        }
        const Ints8 up = ~restart & (phase >= 1.0f);
        const Ints8 down = ~restart & ~up & (phase < 0.0f);
        if (any(restart | up | down))
        {
            syncRows[j] = select(restart, sync,
                                 select(up, (phase - 1.0f) / increment + syncOffset,
                                        select(down, phase / increment + syncOffset, Floats8 {})));
            phase = select(restart, (sync - syncOffset) * increment,
                           select(up, phase - 1.0f, select(down, phase + 1.0f, phase)));
        }
        else
            syncRows[j] = Floats8 {};
        const Ints8 outside = ~((phase >= 0.0f) & (phase < 1.0f));
        if (any(outside))
            for (int k = 0; k < wideWidth; ++k)
                if (outside[k] != 0)
                    phase[k] = wrapPhaseIntoUnit(phase[k]);

        const Floats8 lowerPosition = phase * c.lowerScale;
        const Ints8 lowerIndex = __builtin_convertvector(lowerPosition, Ints8);
        const Floats8 lowerT = lowerPosition - __builtin_convertvector(lowerIndex, Floats8);
        const Floats8 upperPosition = phase * c.upperScale;
        const Ints8 upperIndex = __builtin_convertvector(upperPosition, Ints8);
        const Floats8 upperT = upperPosition - __builtin_convertvector(upperIndex, Floats8);
        // The neighbours i - 1 .. i + 2 wrap only near the cycle's ends.
        const bool lowerInside = !any((lowerIndex < 1) | (lowerIndex + 2 > c.lowerMask));
        const bool upperInside = !any((upperIndex < 1) | (upperIndex + 2 > c.upperMask));
        const Floats8 a = readCycles(c.base, c.lowerA, c.lowerMask, lowerIndex, lowerT, lowerInside) * keep +
                          readCycles(c.base, c.upperA, c.upperMask, upperIndex, upperT, upperInside) * c.crossfade;
        const Floats8 b = readCycles(c.base, c.lowerB, c.lowerMask, lowerIndex, lowerT, lowerInside) * keep +
                          readCycles(c.base, c.upperB, c.upperMask, upperIndex, upperT, upperInside) * c.crossfade;
        const Floats8 value = b * keepB + a * c.fader;
        smoothed += (value - smoothed) * smoothing;
        audioRows[j] = smoothed * outputGain;
    }
    phaseInOut = phase;
    smoothedInOut = smoothed;
}
} // namespace

AVX2_KERNEL_TARGET void WavetableOscillator::renderOctets(WavetableOscillator* const* oscillators, int count) noexcept
{
    using namespace WavetableCycles;
    constexpr int octetCount = laneCount / wideWidth;
    struct Octet
    {
        Floats8 phase, smoothed, startIncrement, incrementStep;
        Ints8 followsSync;
        bool anyFollowsSync;
        OctetCycles cycles;
        const float* syncInputs[wideWidth];
        float* audio[wideWidth];
        float* syncOut[wideWidth];
    };

    const int octets = (count + wideWidth - 1) / wideWidth;
    Octet octet[octetCount];
    for (int o = 0; o < octets; ++o)
    {
        Octet& u = octet[o];
        const WavetableOscillator* first = oscillators[wideWidth * o];
        u.cycles.base = first->blockMips.lowerA;
        u.anyFollowsSync = false;
        // Offsets in floats from the octet's base; a wavetable too far away for a 32-bit gather
        // index sends the octet through the scalar loops.
        bool reachable = true;
        const auto offsetOf = [&u, &reachable](const float* p)
        {
            const auto bytes = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(p)) -
                               static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(u.cycles.base));
            const std::int64_t floats = bytes / static_cast<std::int64_t>(sizeof(float));
            const std::int64_t limit = std::numeric_limits<int>::max() - 2 * Wavetable::largestLevelSize;
            reachable = reachable && floats >= -limit && floats <= limit;
            return static_cast<int>(floats);
        };
        for (int k = 0; k < wideWidth; ++k)
        {
            const int l = wideWidth * o + k;
            const WavetableOscillator* w = l < count ? oscillators[l] : first;
            const MipPair& m = w->blockMips;
            u.phase[k] = l < count ? w->phase : 0.0f;
            u.smoothed[k] = l < count ? w->smoothedOutput : 0.0f;
            u.startIncrement[k] = w->blockStartIncrement;
            u.incrementStep[k] = w->blockIncrementStep;
            u.followsSync[k] = w->blockFollowsSync && l < count ? -1 : 0;
            u.anyFollowsSync = u.anyFollowsSync || u.followsSync[k] != 0;
            u.cycles.lowerA[k] = offsetOf(m.lowerA);
            u.cycles.upperA[k] = offsetOf(m.upperA);
            u.cycles.lowerB[k] = offsetOf(m.lowerB);
            u.cycles.upperB[k] = offsetOf(m.upperB);
            u.cycles.lowerMask[k] = m.lowerMask;
            u.cycles.upperMask[k] = m.upperMask;
            u.cycles.lowerScale[k] = m.lowerScale;
            u.cycles.upperScale[k] = m.upperScale;
            u.cycles.crossfade[k] = m.crossfade;
            u.cycles.fader[k] = w->blockFader;
            u.syncInputs[k] = l < count ? w->syncInput : silentBlock();
            u.audio[k] = l < count ? oscillators[l]->audioBuffer : nullptr;
            u.syncOut[k] = l < count ? oscillators[l]->syncOutBuffer : nullptr;
        }
        if (!reachable)
        {
            for (int k = 0; k < wideWidth && wideWidth * o + k < count; ++k)
                oscillators[wideWidth * o + k]->renderCycles();
            u.cycles.base = nullptr;
        }
    }

    const int n = oscillators[0]->samplesPerRender;
    for (int o = 0; o < octets; ++o)
    {
        Octet& u = octet[o];
        if (u.cycles.base == nullptr)
            continue;
        // The whole block of one octet with its state in registers; the outputs go sample by sample
        // into blocks of eight lanes, turned into the oscillators' buffers afterwards.
        alignas(32) Floats8 audioRows[maximumSamplesPerRender];
        alignas(32) Floats8 syncRows[maximumSamplesPerRender];
        renderOctet(u.cycles, u.phase, u.smoothed, u.startIncrement, u.incrementStep,
                    u.anyFollowsSync ? u.followsSync : Ints8 {}, u.syncInputs, n, audioRows, syncRows);
        const int lanes = count - wideWidth * o < wideWidth ? count - wideWidth * o : wideWidth;
        storeRows(audioRows, n, u.audio, lanes);
        storeRows(syncRows, n, u.syncOut, lanes);
    }

    for (int l = 0; l < count; ++l)
    {
        const Octet& u = octet[l / wideWidth];
        if (u.cycles.base == nullptr)
            continue;
        oscillators[l]->phase = u.phase[l % wideWidth];
        oscillators[l]->smoothedOutput = u.smoothed[l % wideWidth];
    }
}
#endif
