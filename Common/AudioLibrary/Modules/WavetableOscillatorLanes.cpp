// The wavetable oscillator's blocks side by side: the slot-by-slot render hands the oscillators of
// one slot of every playing voice to processBlocks, and their sample loops run sixteen per vector
// where the CPU runs AVX-512, eight where it runs AVX2, each lane doing renderCycles' arithmetic in
// its order and precision (WavetableOscillatorLanesBody.h), with the cycles read by row loads and
// transposes (gathers where a lane's neighbours wrap). Each group runs its whole block with its
// state in registers and its outputs in rows of lanes per sample, turned into the oscillators'
// buffers eight samples at a time.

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
    if (count > 1 && avx512KernelsAvailable())
    {
        renderSixteens(oscillators, count);
        return;
    }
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
namespace OctetLanes
{
using VectorLanes::any;
using VectorLanes::select;
using Floats = VectorLanes::Floats8;
using Ints = VectorLanes::Ints8;
constexpr int width = 8;

AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Floats gatherLanes(const float* base, Ints index) noexcept
{
    return VectorLanes::gather(base, index);
}

/** The four values around `index` of the cycle that `offset` starts, in every lane, when no lane's
    four wrap around the cycle's end: one load of four neighbours per lane, transposed. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline void loadNeighbours(const float* base, Ints offset, Ints index,
                                                                      Floats& before, Floats& at, Floats& next,
                                                                      Floats& afterNext) noexcept
{
    // The lanes' offsets through memory: a load each is cheaper than taking them out of the vector.
    alignas(32) int first[width];
    _mm256_store_si256(reinterpret_cast<__m256i*>(first), reinterpret_cast<__m256i>(offset + index - 1));
    // Keeps the compiler from taking them out of the register after all.
    asm("" : "+m"(first));
    // Lanes l and l + 4 in the two halves of one register, then a 4 x 4 transpose within each half.
    __m256 rows[4];
    for (int l = 0; l < 4; ++l)
        rows[l] = _mm256_loadu2_m128(base + first[l + 4], base + first[l]);
    const __m256 low01 = _mm256_unpacklo_ps(rows[0], rows[1]), high01 = _mm256_unpackhi_ps(rows[0], rows[1]);
    const __m256 low23 = _mm256_unpacklo_ps(rows[2], rows[3]), high23 = _mm256_unpackhi_ps(rows[2], rows[3]);
    before = reinterpret_cast<Floats>(_mm256_shuffle_ps(low01, low23, 0x44));
    at = reinterpret_cast<Floats>(_mm256_shuffle_ps(low01, low23, 0xee));
    next = reinterpret_cast<Floats>(_mm256_shuffle_ps(high01, high23, 0x44));
    afterNext = reinterpret_cast<Floats>(_mm256_shuffle_ps(high01, high23, 0xee));
}

/** Lane k of rows[0..n) to outputs[k][0..n) for the first `lanes` lanes: eight by eight samples
    through an 8 x 8 transpose, the rest one by one. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline void storeRows(const Floats* rows, int n, float* const* outputs,
                                                                 int lanes) noexcept
{
    int j = 0;
    for (; j + width <= n; j += width)
    {
        __m256 r[width];
        for (int k = 0; k < width; ++k)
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
        const __m256 columns[width] = {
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
} // namespace OctetLanes

#define LANE_SPACE OctetLanes
#define LANE_TARGET AVX2_KERNEL_TARGET
#define LANE_FUNCTION renderOctets
#include "Modules/WavetableOscillatorLanesBody.h"
#undef LANE_SPACE
#undef LANE_TARGET
#undef LANE_FUNCTION

namespace SixteenLanes
{
using Floats = float __attribute__((vector_size(64)));
using Ints = int __attribute__((vector_size(64)));
constexpr int width = 16;

AVX512_KERNEL_TARGET [[gnu::always_inline]] inline bool any(Ints mask) noexcept
{
    const __m512i m = reinterpret_cast<__m512i>(mask);
    return _mm512_test_epi32_mask(m, m) != 0;
}

/** `ifSet` where `mask` is set, `otherwise` elsewhere. */
AVX512_KERNEL_TARGET [[gnu::always_inline]] inline Floats select(Ints mask, Floats ifSet, Floats otherwise) noexcept
{
    return reinterpret_cast<Floats>((mask & reinterpret_cast<Ints>(ifSet)) | (~mask & reinterpret_cast<Ints>(otherwise)));
}

/** The floats at base[index[l]] for each lane l. */
AVX512_KERNEL_TARGET [[gnu::always_inline]] inline Floats gatherLanes(const float* base, Ints index) noexcept
{
    return reinterpret_cast<Floats>(
        _mm512_mask_i32gather_ps(_mm512_setzero_ps(), 0xffff, reinterpret_cast<__m512i>(index), base, 4));
}

/** OctetLanes::loadNeighbours with sixteen lanes: lanes l, l + 4, l + 8 and l + 12 in the four
    quarters of one register, then a 4 x 4 transpose within each quarter. */
AVX512_KERNEL_TARGET [[gnu::always_inline]] inline void loadNeighbours(const float* base, Ints offset, Ints index,
                                                                        Floats& before, Floats& at, Floats& next,
                                                                        Floats& afterNext) noexcept
{
    alignas(64) int first[width];
    _mm512_store_si512(first, reinterpret_cast<__m512i>(offset + index - 1));
    // Keeps the compiler from taking them out of the register after all.
    asm("" : "+m"(first));
    using Floats4 = float __attribute__((vector_size(16)));
    const auto rowAt = [base](int offset) AVX512_KERNEL_TARGET
    {
        Floats4 row;
        __builtin_memcpy(&row, base + offset, sizeof row);
        return row;
    };
    Floats r[4];
    for (int l = 0; l < 4; ++l)
    {
        const OctetLanes::Floats low = __builtin_shufflevector(rowAt(first[l]), rowAt(first[l + 4]), 0, 1, 2, 3, 4, 5, 6, 7);
        const OctetLanes::Floats high =
            __builtin_shufflevector(rowAt(first[l + 8]), rowAt(first[l + 12]), 0, 1, 2, 3, 4, 5, 6, 7);
        r[l] = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    }
    // The unpacks and shuffles of OctetLanes::loadNeighbours, quarter by quarter (as vector
    // shuffles: GCC 12's AVX-512 unpack, insert and extract intrinsics trip its own
    // uninitialised-value warning).
    const Floats low01 = __builtin_shufflevector(r[0], r[1], 0, 16, 1, 17, 4, 20, 5, 21, 8, 24, 9, 25, 12, 28, 13, 29);
    const Floats high01 = __builtin_shufflevector(r[0], r[1], 2, 18, 3, 19, 6, 22, 7, 23, 10, 26, 11, 27, 14, 30, 15, 31);
    const Floats low23 = __builtin_shufflevector(r[2], r[3], 0, 16, 1, 17, 4, 20, 5, 21, 8, 24, 9, 25, 12, 28, 13, 29);
    const Floats high23 = __builtin_shufflevector(r[2], r[3], 2, 18, 3, 19, 6, 22, 7, 23, 10, 26, 11, 27, 14, 30, 15, 31);
    before = __builtin_shufflevector(low01, low23, 0, 1, 16, 17, 4, 5, 20, 21, 8, 9, 24, 25, 12, 13, 28, 29);
    at = __builtin_shufflevector(low01, low23, 2, 3, 18, 19, 6, 7, 22, 23, 10, 11, 26, 27, 14, 15, 30, 31);
    next = __builtin_shufflevector(high01, high23, 0, 1, 16, 17, 4, 5, 20, 21, 8, 9, 24, 25, 12, 13, 28, 29);
    afterNext = __builtin_shufflevector(high01, high23, 2, 3, 18, 19, 6, 7, 22, 23, 10, 11, 26, 27, 14, 15, 30, 31);
}

/** Lane k of rows[0..n) to outputs[k][0..n) for the first `lanes` lanes: each half of the rows
    through OctetLanes::storeRows. */
AVX512_KERNEL_TARGET [[gnu::always_inline]] inline void storeRows(const Floats* rows, int n, float* const* outputs,
                                                                   int lanes) noexcept
{
    alignas(32) OctetLanes::Floats halves[2][maximumSamplesPerRender];
    for (int j = 0; j < n; ++j)
    {
        halves[0][j] = __builtin_shufflevector(rows[j], rows[j], 0, 1, 2, 3, 4, 5, 6, 7);
        halves[1][j] = __builtin_shufflevector(rows[j], rows[j], 8, 9, 10, 11, 12, 13, 14, 15);
    }
    OctetLanes::storeRows(halves[0], n, outputs, lanes < 8 ? lanes : 8);
    if (lanes > 8)
        OctetLanes::storeRows(halves[1], n, outputs + 8, lanes - 8);
}
} // namespace SixteenLanes

#define LANE_SPACE SixteenLanes
#define LANE_TARGET AVX512_KERNEL_TARGET
#define LANE_FUNCTION renderSixteens
#include "Modules/WavetableOscillatorLanesBody.h"
#undef LANE_SPACE
#undef LANE_TARGET
#undef LANE_FUNCTION
#endif
