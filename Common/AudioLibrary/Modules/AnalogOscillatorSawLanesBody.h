// The body of the analog saws' side-by-side render, for one width of vector lanes. Included by
// AnalogOscillatorSawLanes.cpp once per width, each time inside the namespace LANE_SPACE that
// holds that width's types (Floats, Doubles, width, maximumGroups) and helpers (bits, widen,
// narrow, toTable, fromTable), with LANE_TARGET the instruction set: the arithmetic is written
// once, for every width.

#ifndef LANE_SPACE
#error "include from AnalogOscillatorSawLanes.cpp only"
#endif

namespace LANE_SPACE
{
template <typename Vector>
LANE_TARGET [[gnu::always_inline]] inline Vector load(const void* from) noexcept
{
    Vector v;
    __builtin_memcpy(&v, from, sizeof v);
    return v;
}

template <typename Vector>
LANE_TARGET [[gnu::always_inline]] inline void store(void* to, Vector v) noexcept
{
    __builtin_memcpy(to, &v, sizeof v);
}

/** restartCorrections in eight-float moves: the library's moves of these few hundred bytes
    (string instructions) cost more to start than to run. */
LANE_TARGET [[gnu::always_inline]] inline void restart(AnalogOscillatorSawLanes::Wave& wave) noexcept
{
    using Eight = float __attribute__((vector_size(32)));
    constexpr int buffered = AnalogOscillator::bufferedSamples;
    constexpr int length = AnalogOscillator::correctionBufferLength;
    static_assert(buffered % 8 == 0 && length % 8 == 0, "whole moves");
    float* cells = wave.corrections;
#pragma GCC unroll 16
    for (int i = 0; i < length - buffered; i += 8)
        store(cells + i, load<Eight>(cells + buffered + i));
#pragma GCC unroll 64
    for (int i = length - buffered; i < length; i += 8)
        store(cells + i, Eight {});
    wave.index = 0;
}

/** `groups` x `width` saws of one block length, each lane the arithmetic of sawSample. Every
    group's phase and smoothing stay in registers through the block, and the groups' steps
    alternate, so that their latency chains (the phase through double and back, the smoothing)
    overlap. The correction cells a block reads or gives its naive value (the window: samples 0 ..
    n + 3 from the wave's index) are taken into a table of the group's lanes side by side, so that
    a sample adds and reads all of them with one vector each; the corrections of a wrap or restart
    land in the table where they fall inside the window and in the wave's buffer beyond it, in the
    same order as alone, so each cell sums the same numbers in the same order. A wave whose index
    would pass the buffer's restart within the block has its corrections still ahead moved to the
    buffer's start first (what the restart would do, earlier: the same cells in other places). */
template <int groups>
LANE_TARGET void renderGroups(AnalogOscillator* const* oscillators) noexcept
{
    using Saws = AnalogOscillatorSawLanes;
    constexpr int tap = BandLimitedStepTables::eventTap;
    const int n = oscillators[0]->samplesPerRender;
    const int window = n + tap;

    alignas(64) float cells[groups][maximumSamplesPerRender + tap][width];
    alignas(64) float out[groups][maximumSamplesPerRender][width];
    Floats phases[groups], smoothed[groups];
    Doubles increments0[groups], incrementSteps[groups];
    float* windows[groups][width];
    bool followSync = false;
    for (int q = 0; q < groups; ++q)
    {
        alignas(64) float phase[width], smooth[width];
        alignas(64) double increment0[width], incrementStep[width];
        for (int l = 0; l < width; ++l)
        {
            AnalogOscillator& o = *oscillators[width * q + l];
            auto& wave = Saws::wave(o);
            if (wave.index + n > Saws::bufferedSamples)
                Saws::shift(wave);
            windows[q][l] = wave.corrections + wave.index;
            phase[l] = wave.phase;
            smooth[l] = wave.smoothed;
            increment0[l] = Saws::increment0(o);
            incrementStep[l] = Saws::incrementStep(o);
            followSync = followSync || Saws::followsSync(o);
        }
        phases[q] = load<Floats>(phase);
        smoothed[q] = load<Floats>(smooth);
        increments0[q] = load<Doubles>(increment0);
        incrementSteps[q] = load<Doubles>(incrementStep);
        toTable(cells[q][0], windows[q], window);
    }

    const Floats one = Floats {} + 1.0f;
    const Floats halfLevel = Floats {} + 0.5f;
    const Floats smoothing = Floats {} + Saws::smoothing;
    for (int k = 1; k <= n; ++k)
    {
        const Doubles step = Doubles {} + static_cast<double>(k);
#pragma GCC unroll 8
        for (int q = 0; q < groups; ++q)
        {
            // increment = increment0 + k x step; q = (float) (phase + increment).
            const Doubles increment = increments0[q] + step * incrementSteps[q];
            Floats phase = narrow(widen(phases[q]) + increment);
            unsigned events = bits(phase >= one);
            AnalogOscillator* const* lanes = oscillators + width * q;
            if (followSync)
                events |= Saws::syncEvents(lanes, width, k);
            if (events != 0)
            {
                alignas(64) float before[width], after[width];
                store(before, phases[q]);
                store(after, phase);
                Saws::placeEvents(lanes, width, events, k, before, after, cells[q][0]);
                phase = load<Floats>(after);
            }
            phases[q] = phase;

            // advance(): the naive value 4 samples ahead, the corrected sample smoothed.
            float* ahead = cells[q][k - 1 + tap];
            store(ahead, load<Floats>(ahead) + (halfLevel - phase));
            smoothed[q] = smoothed[q] + (load<Floats>(cells[q][k - 1]) - smoothed[q]) * smoothing;
            store(out[q][k - 1], smoothed[q]);
        }
    }

    for (int q = 0; q < groups; ++q)
    {
        float* audio[width];
        float* rest[width];
        for (int l = 0; l < width; ++l)
        {
            audio[l] = Saws::audio(*oscillators[width * q + l]);
            rest[l] = windows[q][l] + n;
        }
        fromTable(audio, out[q][0], n);
        fromTable(rest, cells[q][n], tap);

        alignas(64) float phase[width], smooth[width];
        store(phase, phases[q]);
        store(smooth, smoothed[q]);
        for (int l = 0; l < width; ++l)
        {
            auto& wave = Saws::wave(*oscillators[width * q + l]);
            wave.phase = phase[l];
            wave.smoothed = smooth[l];
            // The restart where the wave's own advance would make it.
            if ((wave.index += n) == Saws::bufferedSamples)
                restart(wave);
        }
    }
}

/** The first count - count % width saws of `oscillators`, in runs of at most maximumGroups
    groups; returns how many it rendered. */
LANE_TARGET inline int render(AnalogOscillator* const* oscillators, int count) noexcept
{
    int done = 0;
    for (int groups = count / width; groups > 0;)
    {
        const int run = groups < maximumGroups ? groups : maximumGroups;
        switch (run)
        {
            case 1: renderGroups<1>(oscillators + done); break;
            case 2: renderGroups<2>(oscillators + done); break;
            case 3: renderGroups<3>(oscillators + done); break;
            default: renderGroups<4>(oscillators + done); break;
        }
        done += run * width;
        groups -= run;
    }
    return done;
}
} // namespace LANE_SPACE
