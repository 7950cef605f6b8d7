// The body of the wavetable oscillator's side-by-side render, for one width of vector lanes: each
// group of `width` oscillators runs its whole block with its state in registers, each lane
// renderCycles' arithmetic in its order and precision. WavetableOscillatorLanes.cpp includes it
// once per width, each time inside the namespace LANE_SPACE that holds that width's lane types
// (Floats, Ints, width) and instruction-set helpers (any, select, gatherLanes, loadNeighbours,
// storeRows), with LANE_TARGET the instruction set and LANE_FUNCTION the member it defines: the
// arithmetic is written once, the instructions that move data are each width's own.

#ifndef LANE_SPACE
#error "include from WavetableOscillatorLanes.cpp only"
#endif

namespace LANE_SPACE
{
/** One group's cycle reads: the four levels' offsets from the group's base, the two levels' masks
    and scales, and the crossfades. */
struct GroupCycles
{
    const float* base;
    Ints lowerA, upperA, lowerB, upperB;
    Ints lowerMask, upperMask;
    Floats lowerScale, upperScale;
    Floats crossfade, fader;
};

/** WavetableCycles::readCycle in every lane, at the positions of `index` and `t` within the
    cycle that `offset` starts and `mask` wraps; `inside` when no lane's neighbours wrap. */
LANE_TARGET [[gnu::always_inline]] inline Floats readCycles(const float* base, Ints offset, Ints mask,
                                                                     Ints index, Floats t, bool inside) noexcept
{
    Floats before, at, next, afterNext;
    if (inside)
        loadNeighbours(base, offset, index, before, at, next, afterNext);
    else
    {
        before = gatherLanes(base, offset + ((index - 1) & mask));
        at = gatherLanes(base, offset + (index & mask));
        next = gatherLanes(base, offset + ((index + 1) & mask));
        afterNext = gatherLanes(base, offset + ((index + 2) & mask));
    }
    const Floats c = (t * t - 1.0f) * WavetableCycles::sixth;
    const Floats h = (t + 1.0f) * 0.5f;
    return at + t * (c * afterNext + (h - 3.0f * c) * next + (3.0f * c - t) * at + (h - 1.0f - c) * before);
}

/** renderCycles' sample loop in each of the group's lanes, from `phase` and `smoothed` (advanced),
    into rows of eight lanes per sample; `followsSync` marks the lanes that follow their sync
    inputs (none: no sync input is read). */
LANE_TARGET [[gnu::always_inline]] inline void renderGroup(const GroupCycles& c, Floats& phaseInOut,
                                                                   Floats& smoothedInOut, Floats startIncrement,
                                                                   Floats incrementStep, Ints followsSync,
                                                                   const float* const* syncInputs, int n,
                                                                   Floats* audioRows, Floats* syncRows) noexcept
{
    using namespace WavetableCycles;
    const Floats largest = Floats {} + FLT_MAX;
    const Ints magnitudeBits = Ints {} + 0x7fffffff;
    const bool anyFollowsSync = any(followsSync);
    const Floats keep = 1.0f - c.crossfade;
    const Floats keepB = 1.0f - c.fader;
    Floats phase = phaseInOut;
    Floats smoothed = smoothedInOut;
    for (int j = 0; j < n; ++j)
    {
        const float step = static_cast<float>(j + 1);
        const Floats increment = startIncrement + step * incrementStep;
        phase = phase + increment;

        // The sync restart, else the wrap at 1 or below 0 (renderCycles' branches as masks).
        Ints restart = Ints {};
        Floats sync = Floats {};
        if (anyFollowsSync)
        {
            for (int k = 0; k < width; ++k)
                sync[k] = syncInputs[k][j];
            const Floats magnitude = reinterpret_cast<Floats>(reinterpret_cast<Ints>(sync) & magnitudeBits);
            restart = followsSync & (sync != 0.0f) & (magnitude <= largest);
        }
        const Ints up = ~restart & (phase >= 1.0f);
        const Ints down = ~restart & ~up & (phase < 0.0f);
        if (any(restart | up | down))
        {
            syncRows[j] = select(restart, sync,
                                 select(up, (phase - 1.0f) / increment + syncOffset,
                                        select(down, phase / increment + syncOffset, Floats {})));
            phase = select(restart, (sync - syncOffset) * increment,
                           select(up, phase - 1.0f, select(down, phase + 1.0f, phase)));
        }
        else
            syncRows[j] = Floats {};
        const Ints outside = ~((phase >= 0.0f) & (phase < 1.0f));
        if (any(outside))
            for (int k = 0; k < width; ++k)
                if (outside[k] != 0)
                    phase[k] = wrapPhaseIntoUnit(phase[k]);

        const Floats lowerPosition = phase * c.lowerScale;
        const Ints lowerIndex = __builtin_convertvector(lowerPosition, Ints);
        const Floats lowerT = lowerPosition - __builtin_convertvector(lowerIndex, Floats);
        const Floats upperPosition = phase * c.upperScale;
        const Ints upperIndex = __builtin_convertvector(upperPosition, Ints);
        const Floats upperT = upperPosition - __builtin_convertvector(upperIndex, Floats);
        // The neighbours i - 1 .. i + 2 wrap only near the cycle's ends.
        const bool lowerInside = !any((lowerIndex < 1) | (lowerIndex + 2 > c.lowerMask));
        const bool upperInside = !any((upperIndex < 1) | (upperIndex + 2 > c.upperMask));
        const Floats a = readCycles(c.base, c.lowerA, c.lowerMask, lowerIndex, lowerT, lowerInside) * keep +
                          readCycles(c.base, c.upperA, c.upperMask, upperIndex, upperT, upperInside) * c.crossfade;
        const Floats b = readCycles(c.base, c.lowerB, c.lowerMask, lowerIndex, lowerT, lowerInside) * keep +
                          readCycles(c.base, c.upperB, c.upperMask, upperIndex, upperT, upperInside) * c.crossfade;
        const Floats value = b * keepB + a * c.fader;
        smoothed += (value - smoothed) * smoothing;
        audioRows[j] = smoothed * outputGain;
    }
    phaseInOut = phase;
    smoothedInOut = smoothed;
}
} // namespace LANE_SPACE

LANE_TARGET void WavetableOscillator::LANE_FUNCTION(WavetableOscillator* const* oscillators, int count) noexcept
{
    using namespace WavetableCycles;
    using namespace LANE_SPACE;
    constexpr int groupCount = laneCount / width;
    struct Group
    {
        Floats phase, smoothed, startIncrement, incrementStep;
        Ints followsSync;
        bool anyFollowsSync;
        GroupCycles cycles;
        const float* syncInputs[width];
        float* audio[width];
        float* syncOut[width];
    };

    const int groups = (count + width - 1) / width;
    Group group[groupCount];
    for (int o = 0; o < groups; ++o)
    {
        Group& u = group[o];
        const WavetableOscillator* first = oscillators[width * o];
        u.cycles.base = first->blockMips.lowerA;
        u.anyFollowsSync = false;
        // Offsets in floats from the group's base; a wavetable too far away for a 32-bit gather
        // index sends the group through the scalar loops.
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
        for (int k = 0; k < width; ++k)
        {
            const int l = width * o + k;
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
            for (int k = 0; k < width && width * o + k < count; ++k)
                oscillators[width * o + k]->renderCycles();
            u.cycles.base = nullptr;
        }
    }

    const int n = oscillators[0]->samplesPerRender;
    for (int o = 0; o < groups; ++o)
    {
        Group& u = group[o];
        if (u.cycles.base == nullptr)
            continue;
        // The whole block of one group with its state in registers; the outputs go sample by sample
        // into rows of `width` lanes, turned into the oscillators' buffers afterwards.
        alignas(sizeof(Floats)) Floats audioRows[maximumSamplesPerRender];
        alignas(sizeof(Floats)) Floats syncRows[maximumSamplesPerRender];
        renderGroup(u.cycles, u.phase, u.smoothed, u.startIncrement, u.incrementStep,
                    u.anyFollowsSync ? u.followsSync : Ints {}, u.syncInputs, n, audioRows, syncRows);
        const int lanes = count - width * o < width ? count - width * o : width;
        storeRows(audioRows, n, u.audio, lanes);
        storeRows(syncRows, n, u.syncOut, lanes);
    }

    for (int l = 0; l < count; ++l)
    {
        const Group& u = group[l / width];
        if (u.cycles.base == nullptr)
            continue;
        oscillators[l]->phase = u.phase[l % width];
        oscillators[l]->smoothedOutput = u.smoothed[l % width];
    }
}
