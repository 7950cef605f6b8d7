// The analog oscillators' saws side by side: the slot-by-slot render hands the oscillators of one
// slot of every playing voice to processBlocks, and the saws among them run their sample loops
// eight per vector where the CPU runs AVX-512, four where it runs AVX, each lane doing sawSample's
// arithmetic in its order and precision (AnalogOscillatorSawLanesBody.h).

#include "Modules/AnalogOscillator.h"

#include "Modules/BandLimitedSteps.h"
#include "Misc/ValueCurves.h"
#include "Modules/VectorKernels.h"

#include <cfloat>

/** What the lanes' body reads and writes of an oscillator. */
struct AnalogOscillatorSawLanes
{
    using Wave = AnalogOscillator::CorrectedWave;
    using SetUp = AnalogOscillator::SetUpLanes;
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
/** Elements 0 .. length - 1 of the lanes' `rows` into `table`, eight floats per element. */
AVX512_KERNEL_TARGET [[gnu::always_inline]] inline void toTable(float* table, float* const* rows, int length) noexcept
{
    toLanes8(table, rows, length);
}
AVX512_KERNEL_TARGET [[gnu::always_inline]] inline void fromTable(float* const* rows, const float* table, int length) noexcept
{
    fromLanes8(rows, table, length);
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

int AnalogOscillator::computeSetUpLanes(SetUpLanes& lanes, int count) noexcept
{
    int done = 0;
#if AVX_KERNELS
    if (count >= OctetSaws::width && avx512KernelsAvailable())
        done = OctetSaws::computeSetUps(lanes, count);
    if (count - done >= QuadSaws::width && avxKernelsAvailable())
        done = QuadSaws::computeSetUps(lanes, count, done);
#else
    (void) lanes;
    (void) count;
#endif
    return done;
}
