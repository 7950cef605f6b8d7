// The analog oscillators' saws side by side: the slot-by-slot render hands the oscillators of one
// slot of every playing voice to processBlocks, and the saws among them run their sample loops
// eight per vector where the CPU runs AVX-512, four where it runs AVX, each lane doing sawSample's
// arithmetic in its order and precision (AnalogOscillatorSawLanesBody.h).

#include "Modules/AnalogOscillator.h"

#include "Modules/BandLimitedSteps.h"
#include "Modules/VectorKernels.h"

#include <cfloat>

/** What the lanes' body reads and writes of an oscillator. */
struct AnalogOscillatorSawLanes
{
    using Wave = AnalogOscillator::CorrectedWave;
    static constexpr int bufferedSamples = AnalogOscillator::bufferedSamples;
    static constexpr float smoothing = AnalogOscillator::sawSmoothing;

    static Wave& wave(AnalogOscillator& o) noexcept { return o.saw; }
    static double increment0(const AnalogOscillator& o) noexcept { return o.sawIncrement0; }
    static double incrementStep(const AnalogOscillator& o) noexcept { return o.sawIncrementStep; }
    static bool followsSync(const AnalogOscillator& o) noexcept { return o.sawFollowsSync; }
    static float* audio(AnalogOscillator& o) noexcept { return o.audio; }
    static void shift(Wave& wave) noexcept { AnalogOscillator::shiftCorrections(wave); }

    /** The lanes (of `width`) that follow their sync input and meet a restart at sample k. */
    static unsigned syncEvents(AnalogOscillator* const* lanes, int width, int k) noexcept
    {
        unsigned events = 0;
        for (int l = 0; l < width; ++l)
        {
            const AnalogOscillator& o = *lanes[l];
            const float value = o.syncIn[k - 1];
            if (o.sawFollowsSync && value >= AnalogOscillator::syncMarker && value <= FLT_MAX)
                events |= 1u << l;
        }
        return events;
    }

    static void placeEvents(AnalogOscillator* const* lanes, int width, unsigned events, int k, const float* before,
                            float* after, float* cells) noexcept
    {
        AnalogOscillator::placeSawEvents(lanes, width, events, k, before, after, cells);
    }
};

#if AVX_KERNELS
namespace QuadSaws
{
constexpr int width = 4;
constexpr int maximumGroups = 4; // the phases and smoothings of four quads fit AVX's registers
using Floats = float __attribute__((vector_size(16)));
using Doubles = double __attribute__((vector_size(32)));
using FloatMask = int __attribute__((vector_size(16)));

AVX_KERNEL_TARGET [[gnu::always_inline]] inline unsigned bits(FloatMask mask) noexcept
{
    return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(mask)));
}
AVX_KERNEL_TARGET [[gnu::always_inline]] inline Doubles widen(Floats f) noexcept
{
    return reinterpret_cast<Doubles>(_mm256_cvtps_pd(reinterpret_cast<__m128>(f)));
}
AVX_KERNEL_TARGET [[gnu::always_inline]] inline Floats narrow(Doubles d) noexcept
{
    return reinterpret_cast<Floats>(_mm256_cvtpd_ps(reinterpret_cast<__m256d>(d)));
}
/** Elements 0 .. length - 1 of the lanes' `rows` into `table`, `width` floats per element. */
AVX_KERNEL_TARGET [[gnu::always_inline]] inline void toTable(float* table, float* const* rows, int length) noexcept
{
    toLanesStrided(table, width, rows, length);
}
AVX_KERNEL_TARGET [[gnu::always_inline]] inline void fromTable(float* const* rows, const float* table, int length) noexcept
{
    fromLanesStrided(rows, table, width, length);
}
} // namespace QuadSaws

namespace OctetSaws
{
constexpr int width = 8;
constexpr int maximumGroups = 4; // all 32 voices' saws of a slot in one run
using Floats = float __attribute__((vector_size(32)));
using Doubles = double __attribute__((vector_size(64)));
using FloatMask = int __attribute__((vector_size(32)));

AVX512_KERNEL_TARGET [[gnu::always_inline]] inline unsigned bits(FloatMask mask) noexcept
{
    return static_cast<unsigned>(_mm256_movemask_ps(reinterpret_cast<__m256>(mask)));
}
// One conversion instruction each way (the compiler's own conversion splits the octet in halves;
// the all-lanes mask keeps GCC 12 from warning about the unmasked forms' undefined source).
AVX512_KERNEL_TARGET [[gnu::always_inline]] inline Doubles widen(Floats f) noexcept
{
    return reinterpret_cast<Doubles>(_mm512_maskz_cvtps_pd(0xff, reinterpret_cast<__m256>(f)));
}
AVX512_KERNEL_TARGET [[gnu::always_inline]] inline Floats narrow(Doubles d) noexcept
{
    return reinterpret_cast<Floats>(_mm512_maskz_cvtpd_ps(0xff, reinterpret_cast<__m512d>(d)));
}
/** Eight rows of eight floats turned into eight columns, in AVX registers. */
AVX512_KERNEL_TARGET [[gnu::always_inline]] inline void transpose(__m256 (&r)[8]) noexcept
{
    __m256 t[8], u[8];
    for (int i = 0; i < 8; i += 2)
    {
        t[i] = _mm256_unpacklo_ps(r[i], r[i + 1]);
        t[i + 1] = _mm256_unpackhi_ps(r[i], r[i + 1]);
    }
    for (int i = 0; i < 8; i += 4)
    {
        u[i] = _mm256_shuffle_ps(t[i], t[i + 2], 0x44);
        u[i + 1] = _mm256_shuffle_ps(t[i], t[i + 2], 0xee);
        u[i + 2] = _mm256_shuffle_ps(t[i + 1], t[i + 3], 0x44);
        u[i + 3] = _mm256_shuffle_ps(t[i + 1], t[i + 3], 0xee);
    }
    for (int i = 0; i < 4; ++i)
    {
        r[i] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x20);
        r[i + 4] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x31);
    }
}

/** Elements 0 .. length - 1 of the lanes' `rows` into `table`, eight floats per element: eight
    elements at a time through one 8 x 8 transpose (the rest four lanes at a time). */
AVX512_KERNEL_TARGET [[gnu::always_inline]] inline void toTable(float* table, float* const* rows, int length) noexcept
{
    int x = 0;
    for (; x + 8 <= length; x += 8)
    {
        __m256 r[8];
        for (int l = 0; l < 8; ++l)
            r[l] = _mm256_loadu_ps(rows[l] + x);
        transpose(r);
        for (int i = 0; i < 8; ++i)
            _mm256_store_ps(table + (x + i) * width, r[i]);
    }
    if (x < length)
    {
        const float* rest[width];
        for (int l = 0; l < width; ++l)
            rest[l] = rows[l] + x;
        for (int h = 0; h < 2; ++h)
            toLanesStrided(table + x * width + 4 * h, width, rest + 4 * h, length - x);
    }
}

AVX512_KERNEL_TARGET [[gnu::always_inline]] inline void fromTable(float* const* rows, const float* table, int length) noexcept
{
    int x = 0;
    for (; x + 8 <= length; x += 8)
    {
        __m256 r[8];
        for (int i = 0; i < 8; ++i)
            r[i] = _mm256_load_ps(table + (x + i) * width);
        transpose(r);
        for (int l = 0; l < 8; ++l)
            _mm256_storeu_ps(rows[l] + x, r[l]);
    }
    if (x < length)
    {
        float* rest[width];
        for (int l = 0; l < width; ++l)
            rest[l] = rows[l] + x;
        for (int h = 0; h < 2; ++h)
            fromLanesStrided(rest + 4 * h, table + x * width + 4 * h, width, length - x);
    }
}
} // namespace OctetSaws

#define LANE_SPACE QuadSaws
#define LANE_TARGET AVX_KERNEL_TARGET
#include "Modules/AnalogOscillatorSawLanesBody.h"
#undef LANE_TARGET
#undef LANE_SPACE

#define LANE_SPACE OctetSaws
#define LANE_TARGET AVX512_KERNEL_TARGET
#include "Modules/AnalogOscillatorSawLanesBody.h"
#undef LANE_TARGET
#undef LANE_SPACE
#endif

int AnalogOscillator::renderSawLanes(AnalogOscillator* const* oscillators, int count) noexcept
{
    int done = 0;
#if AVX_KERNELS
    if (count >= OctetSaws::width && avx512KernelsAvailable())
        done = OctetSaws::render(oscillators, count);
    if (count - done >= QuadSaws::width && avxKernelsAvailable())
        done += QuadSaws::render(oscillators + done, count - done);
#else
    (void) oscillators;
    (void) count;
#endif
    return done;
}
