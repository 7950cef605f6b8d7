// Per block: inputs and parameters give one frequency (with a small random drift) and one target
// width; the phase increment then moves linearly across the block from this block's value toward
// the previous block's, and the widths likewise. The band-limited waveforms keep a correction buffer
// each: corrections for a jump or corner are added from the current slot on, the naive value 4 slots
// ahead, and the slot being left is the corrected output, smoothed by a one-pole. The saw has a loop
// of its own; pulse and triangle share one loop over two halves split at the width, and differ only
// in the corrections their corners and restarts place and in how they form the output sample.

#include "Modules/AnalogOscillator.h"

#include "Configs/GeneratedConfigs/AnalogOscillatorConfig.h"
#include "Modules/VectorKernels.h"
#include "Modules/BandLimitedSteps.h"
#include "Modules/BatchKernels.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
constexpr float sineWave = 1.0f;
constexpr float sawWave = 2.0f;
constexpr float pulseWave = 3.0f;
constexpr float triangleWave = 5.0f;

constexpr float twoPi = 6.2831855f;
constexpr float pulseSmoothing = 0.6f;
constexpr float triangleSmoothing = 0.92f;
// The pulse's DC blocker corner, as 1 - 126 / rate (about 20 Hz at 88.2 kHz).
constexpr double dcBlockerRadiansPerSecond = 126.0;
constexpr int stepLastEntry = BandLimitedStepTables::stepEntries - 1;
constexpr int slopeLastEntry = BandLimitedStepTables::slopeEntries - 1;
constexpr int phases = BandLimitedStepTables::phases;

/** The phase after one cycle wrap. An increment of a cycle or more per sample can leave it at 1 or
    above; fmod then finishes the reduction in one bounded step. */
inline float wrapCycle(float phase) noexcept
{
    phase -= 1.0f;
    if (phase >= 1.0f)
        phase = std::fmod(phase, 1.0f);
    return phase;
}

/** A restart time published by another oscillator: at least the marker, and finite. */
inline bool isSyncPulse(float value) noexcept
{
    return value >= AnalogOscillator::syncMarker && value <= FLT_MAX;
}

/** Phase travelled since the master restarted: its published time in samples times this
    oscillator's increment, reduced into one cycle. */
inline float restartPhase(float syncValue, double increment) noexcept
{
    float phase = static_cast<float>((syncValue - AnalogOscillator::syncMarker) * increment);
    if (phase >= 1.0f)
        phase = std::fmod(phase, 1.0f);
    return phase;
}

inline float publishedSyncTime(float phase, double increment) noexcept
{
    return static_cast<float>(phase / increment + AnalogOscillator::syncMarker);
}

/** Splits a correction's timing r (1/64 samples since the event) into table entry, fraction and
    slot. Returns false when no slot of the buffer is reached (or r is not finite). */
inline bool locateCorrection(float r, int lastEntry, int& index, int& entry, float& fraction) noexcept
{
    // Below lastEntry, r - 0.5 rounds to at most the entry before the last, which still has a
    // tap to add. The lower bound only keeps the integer conversion defined: an event that far
    // ahead would land past the buffer anyway.
    if (!(r < static_cast<float>(lastEntry) && r >= -static_cast<float>(phases * AnalogOscillator::correctionBufferLength)))
        return false;
    const float rounded = std::nearbyint(r - 0.5f); // ties to even
    entry = static_cast<int>(rounded);
    fraction = r - rounded;
    if (entry < 0)
    {
        const int shift = (entry - (phases - 1)) / phases; // floor(entry / 64)
        index -= shift;
        entry -= phases * shift;
    }
    return entry < lastEntry;
}
} // namespace

ModuleBase* createModuleAnalogOscillator()
{
    auto* module = new AnalogOscillator();
    module->initalizeInternal();
    return module;
}

AnalogOscillator::AnalogOscillator() : tables(&bandLimitedStepTables())
{
    bindOutputPin(0, audio);
    bindOutputPin(1, syncOut);
}

void AnalogOscillator::initalizeInternal()
{
    cleanBuffer(audio);
    cleanBuffer(syncOut);
    syncOutSilent = true;
    previousFrequencyHz = 440.0f;
    pulseWidth = triangleWidth = previousPulseWidth = previousTriangleWidth = 0.5f;
    drift.reset();
    sinePhaseRadians = 0.0f;
    sineCycleCounter = 0.5f;

    saw = CorrectedWave {};
    saw.phase = 0.5f;
    pulse = CorrectedWave {};
    pulseHigh = true;
    pulseLevel = 0.5f;
    triangle = CorrectedWave {};
    triangle.phase = 0.25f;
    triangleRising = true;
    triangleValue = 0.5f;

    dcBlockerCoefficient = 1.0 - dcBlockerRadiansPerSecond * inverseSampleRate;
    dcBlockerInput = dcBlockerOutput = 0.0;
}

void AnalogOscillator::switchChanged(int)
{
    initalizeInternal();
}

void AnalogOscillator::setCurrentPlaybackSampleRate(double rate)
{
    ModuleBase::setCurrentPlaybackSampleRate(rate);
    dcBlockerCoefficient = 1.0 - dcBlockerRadiansPerSecond * inverseSampleRate;
}

void AnalogOscillator::placeBlep(float* buffer, int index, float offset, float increment, float height) const noexcept
{
    int entry = 0;
    float fraction = 0.0f;
    if (!locateCorrection(offset * static_cast<float>(phases) / increment, stepLastEntry, index, entry, fraction))
        return;
    addStepTaps(buffer, index, entry, fraction, height);
}

void AnalogOscillator::addStepTaps(float* buffer, int index, int entry, float fraction, float height) const noexcept
{
    // The taps entry, entry + 64, ... below the last entry, from their phase's row.
    const float* residuals = tables->stepRowResiduals[entry % phases];
    const float* differences = tables->stepRowDifferences[entry % phases];
    const int count = std::min(BandLimitedStepTables::stepTaps - entry / phases, correctionBufferLength - index);
    if (count <= 0)
        return;
    residuals += entry / phases;
    differences += entry / phases;
    buffer += index;
    for (int m = 0; m < count; ++m)
        buffer[m] += (residuals[m] + differences[m] * fraction) * height;
}

void AnalogOscillator::placeBlepInWindow(int index, float offset, float increment, float height, float* laneCells,
                                         int stride, int windowStart, int windowEnd) noexcept
{
    // placeBlep's arithmetic; the cells from windowStart to windowEnd live in `laneCells`, `stride`
    // floats apart.
    int entry = 0;
    float fraction = 0.0f;
    if (!locateCorrection(offset * static_cast<float>(phases) / increment, stepLastEntry, index, entry, fraction))
        return;
    // The taps' values first, in vector lanes; then added one by one into the table's cells, and
    // the rest in vector lanes into the buffer.
    const float* residuals = tables->stepRowResiduals[entry % phases] + entry / phases;
    const float* differences = tables->stepRowDifferences[entry % phases] + entry / phases;
    const int taps = std::min(BandLimitedStepTables::stepTaps - entry / phases, correctionBufferLength - index);
    if (taps <= 0)
        return;
    float values[BandLimitedStepTables::stepTaps];
    for (int m = 0; m < taps; ++m)
        values[m] = (residuals[m] + differences[m] * fraction) * height;
    const int inWindow = std::max(std::min(taps, windowEnd - index), 0);
    if (inWindow > 0)
    {
        float* cell = laneCells + stride * (index - windowStart);
        for (int m = 0; m < inWindow; ++m)
            cell[m * stride] += values[m];
    }
    float* beyond = saw.corrections + index;
    for (int m = inWindow; m < taps; ++m)
        beyond[m] += values[m];
}

void AnalogOscillator::placeSlope(float* buffer, int index, float offset, float increment, float slopeChange) const noexcept
{
    int entry = 0;
    float fraction = 0.0f;
    if (!locateCorrection(offset * static_cast<float>(phases) / increment, slopeLastEntry, index, entry, fraction))
        return;
    const float* s = tables->slope_dd_table;
    for (; entry < slopeLastEntry && index < correctionBufferLength; entry += phases, ++index)
        buffer[index] += (s[entry] + (s[entry + 1] - s[entry]) * fraction) * increment * slopeChange;
}

inline float AnalogOscillator::advance(CorrectedWave& wave, float naiveValue, float smoothing) noexcept
{
    wave.corrections[wave.index + BandLimitedStepTables::eventTap] += naiveValue;
    wave.smoothed += (wave.corrections[wave.index] - wave.smoothed) * smoothing;
    if (++wave.index == bufferedSamples)
        restartCorrections(wave);
    return wave.smoothed;
}

void AnalogOscillator::restartCorrections(CorrectedWave& wave) noexcept
{
    constexpr int carried = correctionBufferLength - bufferedSamples;
    std::memmove(wave.corrections, wave.corrections + bufferedSamples, sizeof(float) * carried);
    std::memset(wave.corrections + carried, 0, sizeof(float) * (correctionBufferLength - carried));
    wave.index = 0;
}

void AnalogOscillator::renderSine(int n, double increment0, double incrementStep, float frequencyHz)
{
    const float omega = static_cast<float>(static_cast<double>(frequencyHz * twoPi) * inverseSampleRate);
    if (!std::isfinite(omega))
    {
        cleanBuffer(audio);
        return;
    }
    float phase = sinePhaseRadians;
    if (phase > twoPi)
        phase = std::fmod(phase, twoPi);

    // Chebyshev recurrence: y_m = 2 cos(w) y_(m-1) - y_(m-2), seeded so that y_0 = sin(phase).
    const double twoCosOmega = 2.0 * std::cos(static_cast<double>(omega));
    double previous = std::sin(static_cast<double>(phase) - omega);
    double beforePrevious = std::sin(static_cast<double>(phase) - 2.0 * static_cast<double>(omega));
    for (int m = 0; m < n; ++m)
    {
        const double y = twoCosOmega * previous - beforePrevious;
        audio[m] = static_cast<float>(0.5 * y);
        beforePrevious = previous;
        previous = y;
        phase += omega;
    }
    sinePhaseRadians = phase;

    // The sine ignores its sync input but publishes its own cycle starts.
    float counter = sineCycleCounter;
    for (int k = 1; k <= n; ++k)
    {
        const double increment = increment0 + k * incrementStep;
        counter = static_cast<float>(counter + increment);
        if (counter >= 1.0f)
        {
            counter = wrapCycle(counter);
            publishSync(k, publishedSyncTime(counter, increment));
        }
    }
    sineCycleCounter = counter;
}

template <typename Place>
inline float AnalogOscillator::sawPhase(int k, float phase, Place&& place) noexcept
{
    const double increment = sawIncrement0 + k * sawIncrementStep;
    const float incrementF = static_cast<float>(increment);
    const float syncValue = syncIn[k - 1];
    float q = static_cast<float>(phase + increment);
    if (sawFollowsSync && isSyncPulse(syncValue))
    {
        const float t = restartPhase(syncValue, increment);
        float reached = q - t;
        if (reached >= 1.0f)
        {
            reached = wrapCycle(reached);
            place(reached + t, incrementF, 1.0f);
        }
        // The restart jumps from 0.5 - reached up to 0.5.
        place(t, incrementF, reached);
        q = t;
        publishSync(k, syncValue);
    }
    else if (q >= 1.0f)
    {
        q = wrapCycle(q);
        publishSync(k, publishedSyncTime(q, increment));
        place(q, incrementF, 1.0f);
    }
    return q;
}

inline void AnalogOscillator::sawSample(int k, float& phase) noexcept
{
    phase = sawPhase(k, phase, [this](float offset, float increment, float height)
                     { placeBlep(saw.corrections, saw.index, offset, increment, height); });
    audio[k - 1] = advance(saw, 0.5f - phase, sawSmoothing);
}

void AnalogOscillator::shiftCorrections(CorrectedWave& wave) noexcept
{
    const int carried = correctionBufferLength - wave.index;
    std::memmove(wave.corrections, wave.corrections + wave.index, sizeof(float) * static_cast<size_t>(carried));
    std::memset(wave.corrections + carried, 0, sizeof(float) * static_cast<size_t>(correctionBufferLength - carried));
    wave.index = 0;
}

void AnalogOscillator::renderSaws(AnalogOscillator* const* oscillators, int count) noexcept
{
    const int alone = renderSawLanes(oscillators, count);
    // Each saw's samples are computed exactly as alone; alternating them lets the CPU overlap the
    // saws' phase and smoothing chains.
    float phases[laneCount];
    for (int l = alone; l < count; ++l)
        phases[l] = oscillators[l]->saw.phase;
    const int n = oscillators[0]->samplesPerRender;
    for (int k = 1; k <= n; ++k)
        for (int l = alone; l < count; ++l)
            oscillators[l]->sawSample(k, phases[l]);
    for (int l = alone; l < count; ++l)
        oscillators[l]->saw.phase = phases[l];
}

void AnalogOscillator::placeSawEvents(AnalogOscillator* const* lanes, int width, unsigned events, int k,
                                      const float* before, float* after, float* cells) noexcept
{
    for (int l = 0; l < width; ++l)
        if ((events & (1u << l)) != 0)
        {
            AnalogOscillator& lane = *lanes[l];
            // The cell of this sample: index k - 1 of the window.
            const int start = lane.saw.index;
            const int windowEnd = start + lane.samplesPerRender + BandLimitedStepTables::eventTap;
            float* laneCells = cells + l;
            after[l] = lane.sawPhase(k, before[l],
                                     [&](float offset, float increment, float height)
                                     {
                                         lane.placeBlepInWindow(start + k - 1, offset, increment, height, laneCells,
                                                                width, start, windowEnd);
                                     });
        }
}

namespace
{
/** Places the events a two-half wave (pulse, triangle) meets when its phase reaches `q`: the
    corner at the width and the wrap at 1, each with its distance past the event plus
    `extraOffset`. `firstHalf` is the high (pulse) or rising (triangle) half. Returns whether the
    cycle wrapped; `q` is then the wrapped phase. */
template <typename AtWidth, typename AtWrap>
bool placeTwoHalfEvents(float& q, bool& firstHalf, double width, float extraOffset, AtWidth atWidth, AtWrap atWrap)
{
    bool wrapped = false;
    if (firstHalf)
    {
        if (q >= width)
        {
            atWidth(static_cast<float>(q - width) + extraOffset);
            firstHalf = false;
        }
        if (q >= 1.0f)
        {
            q = wrapCycle(q);
            wrapped = true;
            atWrap(q + extraOffset);
            firstHalf = true;
        }
    }
    else if (q >= 1.0f)
    {
        q = wrapCycle(q);
        wrapped = true;
        atWrap(q + extraOffset);
        firstHalf = !(q >= width);
        if (!firstHalf)
            atWidth(static_cast<float>(q - width) + extraOffset);
    }
    return wrapped;
}
} // namespace

/** The pulse: level +0.5 in the high half, -0.5 in the low half, through the DC blocker. */
struct AnalogOscillator::PulseShape
{
    AnalogOscillator& o;
    CorrectedWave& wave() { return o.pulse; }
    bool& firstHalf() { return o.pulseHigh; }
    double width() const { return o.pulseWidth; }
    double previousWidth() const { return o.previousPulseWidth; }

    void atWidth(float offset, float increment, double) { o.placeBlep(o.pulse.corrections, o.pulse.index, offset, increment, -1.0f); }
    void atWrap(float offset, float increment, double) { o.placeBlep(o.pulse.corrections, o.pulse.index, offset, increment, 1.0f); }
    /** A restart from the low half rises to the high level. */
    void atRestart(float t, float, bool high, float increment, double)
    {
        if (!high)
            o.placeBlep(o.pulse.corrections, o.pulse.index, t, increment, 1.0f);
    }
    float output(float, bool high, double)
    {
        o.pulseLevel = high ? 0.5f : -0.5f;
        const double x = advance(o.pulse, o.pulseLevel, pulseSmoothing);
        const double y = o.dcBlockerCoefficient * o.dcBlockerOutput + (x - o.dcBlockerInput);
        o.dcBlockerInput = x;
        o.dcBlockerOutput = y;
        return static_cast<float>(y);
    }
};

/** The triangle: rising from -0.5 to +0.5 below the width, falling back above it. */
struct AnalogOscillator::TriangleShape
{
    AnalogOscillator& o;
    CorrectedWave& wave() { return o.triangle; }
    bool& firstHalf() { return o.triangleRising; }
    double width() const { return o.triangleWidth; }
    double previousWidth() const { return o.previousTriangleWidth; }

    static float valueAt(float q, bool rising, double width)
    {
        return static_cast<float>(rising ? q / width - 0.5 : 0.5 - (q - width) / (1.0 - width));
    }
    /** Slope change at the wrap, in waveform units per cycle: from falling to rising. */
    static float wrapCorner(double width) { return static_cast<float>(1.0 / (1.0 - width) + 1.0 / width); }

    void atWidth(float offset, float increment, double width)
    {
        o.placeSlope(o.triangle.corrections, o.triangle.index, offset, increment, -wrapCorner(width));
    }
    void atWrap(float offset, float increment, double width)
    {
        o.placeSlope(o.triangle.corrections, o.triangle.index, offset, increment, wrapCorner(width));
    }
    /** A restart jumps to the bottom corner (-0.5) and, from the falling half, turns upward. */
    void atRestart(float t, float reached, bool rising, float increment, double width)
    {
        o.placeBlep(o.triangle.corrections, o.triangle.index, t, increment, -0.5f - valueAt(reached, rising, width));
        if (!rising)
            atWrap(t, increment, width);
    }
    float output(float q, bool rising, double width)
    {
        o.triangleValue = valueAt(q, rising, width);
        return advance(o.triangle, o.triangleValue, triangleSmoothing);
    }
};

template <typename Shape>
void AnalogOscillator::renderTwoHalfWave(int n, double increment0, double incrementStep, bool followSync, Shape shape)
{
    CorrectedWave& wave = shape.wave();
    float phase = wave.phase;
    bool firstHalf = shape.firstHalf();
    const double width0 = shape.width();
    const double widthStep = (shape.previousWidth() - width0) / n;
    for (int k = 1; k <= n; ++k)
    {
        const double increment = increment0 + k * incrementStep;
        const auto incrementF = static_cast<float>(increment);
        const double width = width0 + k * widthStep;
        const auto atWidth = [&](float offset) { shape.atWidth(offset, incrementF, width); };
        const auto atWrap = [&](float offset) { shape.atWrap(offset, incrementF, width); };
        const float syncValue = syncIn[k - 1];
        float q = static_cast<float>(phase + increment);
        if (followSync && isSyncPulse(syncValue))
        {
            const float t = restartPhase(syncValue, increment);
            float reached = q - t;
            placeTwoHalfEvents(reached, firstHalf, width, t, atWidth, atWrap);
            shape.atRestart(t, reached, firstHalf, incrementF, width);
            // From phase 0 in the first half on to t: the width corner, if t already passed it.
            q = t;
            firstHalf = true;
            placeTwoHalfEvents(q, firstHalf, width, 0.0f, atWidth, atWrap);
            publishSync(k, syncValue);
        }
        else if (placeTwoHalfEvents(q, firstHalf, width, 0.0f, atWidth, atWrap))
            publishSync(k, publishedSyncTime(q, increment));
        phase = q;
        audio[k - 1] = shape.output(q, firstHalf, width);
    }
    wave.phase = phase;
    shape.firstHalf() = firstHalf;
}

bool AnalogOscillator::renderAllButSaw(const SetUpLanes& lanes, int l) noexcept
{
    const int n = samplesPerRender;
    bool sawToRender = false;
    pulseWidth = lanes.pulseWidth[l];
    triangleWidth = lanes.triangleWidth[l];
    if (lanes.finite[l] == 0)
    {
        // No increment can be formed: silence, and the next good block ramps from the last good one.
        cleanBuffer(audio);
    }
    else
    {
        const float frequencyHz = lanes.frequencyHz[l];
        const double increment0 = lanes.increment0[l];
        const double incrementStep = lanes.incrementStep[l];
        if (waveType == sineWave)
            renderSine(n, increment0, incrementStep, frequencyHz);
        else if (waveType == sawWave)
        {
            // The saw reads none of the values updated below.
            sawIncrement0 = increment0;
            sawIncrementStep = incrementStep;
            sawFollowsSync = followSync;
            sawToRender = true;
        }
        else if (waveType == pulseWave)
            renderTwoHalfWave(n, increment0, incrementStep, followSync, PulseShape { *this });
        else if (waveType == triangleWave)
            renderTwoHalfWave(n, increment0, incrementStep, followSync, TriangleShape { *this });
        else
            cleanBuffer(audio); // a value between the editor's choices selects silence
        previousFrequencyHz = frequencyHz;
    }
    previousPulseWidth = pulseWidth;
    previousTriangleWidth = triangleWidth;
    return sawToRender;
}

void AnalogOscillator::processModule()
{
    // A batch of one: the same walk as the slot-by-slot render's.
    ModuleBase* self = this;
    processBlocks(&self, 1);
}

void AnalogOscillator::processBlocks(ModuleBase* const* oscillators, int count) noexcept
{
    // Per run of up to laneCount oscillators: every set-up's inputs, then their arithmetic side by
    // side (independent chains instead of one long chain per oscillator), then each one's waves,
    // the saws in lane groups.
    for (int first = 0; first < count; first += laneCount)
    {
        const int run = std::min(count - first, laneCount);
        SetUpLanes lanes;
        AnalogOscillator* active[laneCount];
        int taken = 0;
        // The oscillators' objects are far apart, each one's first read a miss: their lines are
        // asked for some oscillators ahead.
        constexpr int ahead = 4;
        for (int i = 0; i < std::min(run, ahead); ++i)
            static_cast<AnalogOscillator*>(oscillators[first + i])->prefetchSetUp();
        for (int i = 0; i < run; ++i)
        {
            if (i + ahead < run)
                static_cast<AnalogOscillator*>(oscillators[first + i + ahead])->prefetchSetUp();
            static_cast<AnalogOscillator*>(oscillators[first + i])->gatherInputs(lanes, i);
        }
        for (int i = 0; i < run; ++i)
        {
            auto* o = static_cast<AnalogOscillator*>(oscillators[first + i]);
            if (o->gatherSetUp(lanes, taken, i))
                active[taken++] = o;
        }
        for (int l = computeSetUpLanes(lanes, taken); l < taken; ++l)
            computeSetUp(lanes, l);
        ModuleBase* saws[laneCount];
        int sawCount = 0;
        for (int l = 0; l < taken; ++l)
            if (active[l]->renderAllButSaw(lanes, l))
                saws[sawCount++] = active[l];
        renderInLaneGroups<AnalogOscillator, laneCount>(
            saws, sawCount, [](AnalogOscillator&) { return true; },
            [](const AnalogOscillator& o) { return o.samplesPerRender; }, &renderSaws);
    }
}
