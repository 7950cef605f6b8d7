// Per block: inputs and parameters give one frequency (with a small random drift) and one target
// width; the phase increment then moves linearly across the block from this block's value toward
// the previous block's, and the widths likewise. The band-limited waveforms keep a correction buffer
// each: corrections for a jump or corner are added from the current slot on, the naive value 4 slots
// ahead, and the slot being left is the corrected output, smoothed by a one-pole.

#include "Modules/AnalogOscillator.h"

#include "Configs/GeneratedConfigs/AnalogOscillatorConfig.h"
#include "Misc/ValueCurves.h"
#include "Modules/BandLimitedSteps.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
enum Parameter
{
    waveTypeParameter = 0,
    coarseTuneParameter = 1,
    fineTuneParameter = 2,
    subOnParameter = 3,
    pulseWidthParameter = 4,
    syncOnParameter = 5
};

constexpr float sineWave = 1.0f;
constexpr float sawWave = 2.0f;
constexpr float pulseWave = 3.0f;
constexpr float triangleWave = 5.0f;

constexpr float twoPi = 6.2831855f;
constexpr float narrowestWidth = 0.01f;
constexpr float widestWidth = 0.998f;
constexpr double widthGlidePerBlock = 0.05;
constexpr double driftHz = 0.01;
constexpr float sawSmoothing = 0.6f;
constexpr float pulseSmoothing = 0.6f;
constexpr float triangleSmoothing = 0.92f;
// The pulse's DC blocker corner, as 1 - 126 / rate (about 20 Hz at 88.2 kHz).
constexpr double dcBlockerRadiansPerSecond = 126.0;
constexpr int bufferedSamples = 256;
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
    // The lower bound only keeps the integer conversion defined: an event that far ahead would
    // land past the buffer anyway.
    if (!(r <= static_cast<float>(lastEntry) - 0.5f && r >= -static_cast<float>(phases * AnalogOscillator::correctionBufferLength)))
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

AnalogOscillator::AnalogOscillator() : tables(&bandLimitedStepTables()) {}

void AnalogOscillator::initalizeInternal()
{
    cleanBuffer(audio);
    cleanBuffer(syncOut);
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

void AnalogOscillator::configure(ConfigBase& newConfig)
{
    config = static_cast<const AnalogOscillatorConfig*>(&newConfig);
}

float* AnalogOscillator::getOutputPin(int pin)
{
    switch (pin)
    {
        case 0:
            return audio;
        case 1:
            return syncOut;
        default:
            return nullptr;
    }
}

void AnalogOscillator::setInputPinConnection(int pin, const Connection* connection)
{
    if (pin >= 0 && pin < 4)
        inputConnections[pin] = connection;
}

void AnalogOscillator::setModuleOnOff(int onOff)
{
    ModuleBase::setModuleOnOff(onOff);
    // The state belongs to the audio thread: the next block restarts it (see processModule).
    pendingReset.request(1u);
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
    for (; entry < stepLastEntry && index < correctionBufferLength; entry += phases, ++index)
        buffer[index] += (tables->step_dd_table[entry][0] + tables->step_dd_table[entry][1] * fraction) * height;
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

float AnalogOscillator::advance(CorrectedWave& wave, float naiveValue, float smoothing) noexcept
{
    wave.corrections[wave.index + BandLimitedStepTables::eventTap] += naiveValue;
    wave.smoothed += (wave.corrections[wave.index] - wave.smoothed) * smoothing;
    if (++wave.index == bufferedSamples)
    {
        constexpr int carried = correctionBufferLength - bufferedSamples;
        std::memmove(wave.corrections, wave.corrections + bufferedSamples, sizeof(float) * carried);
        std::memset(wave.corrections + carried, 0, sizeof(float) * (correctionBufferLength - carried));
        wave.index = 0;
    }
    return wave.smoothed;
}

void AnalogOscillator::processModule()
{
    if (pendingReset.take() != 0)
        initalizeInternal();

    const int n = samplesPerRender;
    cleanBuffer(syncOut);
    cleanBuffer(pitchIn);
    cleanBuffer(syncIn);
    frequencyModulation = widthModulation = 0.0f;
    processInputConnection(inputConnections[0], pitchIn);
    processInputConnection(inputConnections[1], &frequencyModulation);
    processInputConnection(inputConnections[2], &widthModulation);
    processInputConnection(inputConnections[3], syncIn);
    if (config == nullptr)
    {
        cleanBuffer(audio);
        return;
    }

    const float waveType = config->mapped(waveTypeParameter);
    const float coarseTune = config->mapped(coarseTuneParameter);
    const float fineTune = config->mapped(fineTuneParameter);
    const float subOn = config->mapped(subOnParameter);
    const float widthParameter = config->mapped(pulseWidthParameter);
    const bool followSync = config->mapped(syncOnParameter) == 1.0f;

    const float detune = 1.0f + seed * 0.1f * getDetuneAmount();
    const float baseHz = subOn != 0.0f ? subBaseFrequencyHz : baseFrequencyHz;
    float frequencyHz = baseHz * coarseTune * (1.0f + frequencyModulation) * fineTune * detune * getGlobalTune()
                        * semitonesToRatio(pitchIn[0]);

    float widthTarget = widthParameter * (1.0f + widthModulation);
    if (!(widthTarget >= narrowestWidth)) // NaN too
        widthTarget = narrowestWidth;
    if (widthTarget > widestWidth)
        widthTarget = widestWidth;
    pulseWidth = static_cast<float>(pulseWidth - (pulseWidth - static_cast<double>(widthTarget)) * widthGlidePerBlock);
    triangleWidth = static_cast<float>(triangleWidth - (triangleWidth - static_cast<double>(widthTarget)) * widthGlidePerBlock);

    frequencyHz = static_cast<float>(frequencyHz + driftHz * detune * drift.next());

    if (!std::isfinite(frequencyHz))
    {
        // No increment can be formed: silence, and the next good block ramps from the last good one.
        cleanBuffer(audio);
    }
    else
    {
        // The corrections assume a phase that only moves forward.
        if (frequencyHz < 0.0f)
            frequencyHz = 0.0f;
        // Above the Nyquist frequency only aliases remain, and the slope corrections grow with
        // the increment until they swamp the wave: hold the frequency there.
        const auto nyquistHz = static_cast<float>(0.5 * sampleRate);
        if (frequencyHz > nyquistHz)
            frequencyHz = nyquistHz;
        const double increment0 = frequencyHz * inverseSampleRate;
        const double incrementStep = (previousFrequencyHz * inverseSampleRate - increment0) / n;
        if (waveType == sineWave)
            renderSine(n, increment0, incrementStep, frequencyHz);
        else if (waveType == sawWave)
            renderSaw(n, increment0, incrementStep, followSync);
        else if (waveType == pulseWave)
            renderPulse(n, increment0, incrementStep, followSync);
        else if (waveType == triangleWave)
            renderTriangle(n, increment0, incrementStep, followSync);
        else
            cleanBuffer(audio); // a value between the editor's choices selects silence
        previousFrequencyHz = frequencyHz;
    }
    previousPulseWidth = pulseWidth;
    previousTriangleWidth = triangleWidth;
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
            syncOut[k - 1] = publishedSyncTime(counter, increment);
        }
    }
    sineCycleCounter = counter;
}

void AnalogOscillator::renderSaw(int n, double increment0, double incrementStep, bool followSync)
{
    float phase = saw.phase;
    for (int k = 1; k <= n; ++k)
    {
        const double increment = increment0 + k * incrementStep;
        const float incrementF = static_cast<float>(increment);
        const float syncValue = syncIn[k - 1];
        float q = static_cast<float>(phase + increment);
        if (followSync && isSyncPulse(syncValue))
        {
            const float t = restartPhase(syncValue, increment);
            float reached = q - t;
            if (reached >= 1.0f)
            {
                reached = wrapCycle(reached);
                placeBlep(saw.corrections, saw.index, reached + t, incrementF, 1.0f);
            }
            // The restart jumps from 0.5 - reached up to 0.5.
            placeBlep(saw.corrections, saw.index, t, incrementF, reached);
            q = t;
            syncOut[k - 1] = syncValue;
        }
        else if (q >= 1.0f)
        {
            q = wrapCycle(q);
            syncOut[k - 1] = publishedSyncTime(q, increment);
            placeBlep(saw.corrections, saw.index, q, incrementF, 1.0f);
        }
        phase = q;
        audio[k - 1] = advance(saw, 0.5f - q, sawSmoothing);
    }
    saw.phase = phase;
}

bool AnalogOscillator::placePulseEvents(float& q, bool& high, double increment, double width, float extraOffset)
{
    const float incrementF = static_cast<float>(increment);
    bool wrapped = false;
    if (high)
    {
        if (q >= width)
        {
            placeBlep(pulse.corrections, pulse.index, static_cast<float>(q - width) + extraOffset, incrementF, -1.0f);
            high = false;
        }
        if (q >= 1.0f)
        {
            q = wrapCycle(q);
            wrapped = true;
            placeBlep(pulse.corrections, pulse.index, q + extraOffset, incrementF, 1.0f);
            high = true;
        }
    }
    else if (q >= 1.0f)
    {
        q = wrapCycle(q);
        wrapped = true;
        placeBlep(pulse.corrections, pulse.index, q + extraOffset, incrementF, 1.0f);
        high = !(q >= width);
        if (!high)
            placeBlep(pulse.corrections, pulse.index, static_cast<float>(q - width) + extraOffset, incrementF, -1.0f);
    }
    return wrapped;
}

void AnalogOscillator::renderPulse(int n, double increment0, double incrementStep, bool followSync)
{
    float phase = pulse.phase;
    bool high = pulseHigh;
    const double widthStep = (static_cast<double>(previousPulseWidth) - pulseWidth) / n;
    for (int k = 1; k <= n; ++k)
    {
        const double increment = increment0 + k * incrementStep;
        const double width = pulseWidth + k * widthStep;
        const float syncValue = syncIn[k - 1];
        float q = static_cast<float>(phase + increment);
        if (followSync && isSyncPulse(syncValue))
        {
            const float incrementF = static_cast<float>(increment);
            const float t = restartPhase(syncValue, increment);
            float reached = q - t;
            placePulseEvents(reached, high, increment, width, t);
            if (!high)
                placeBlep(pulse.corrections, pulse.index, t, incrementF, 1.0f);
            q = t;
            high = !(t >= width);
            if (!high)
                placeBlep(pulse.corrections, pulse.index, static_cast<float>(t - width), incrementF, -1.0f);
            syncOut[k - 1] = syncValue;
        }
        else if (placePulseEvents(q, high, increment, width, 0.0f))
            syncOut[k - 1] = publishedSyncTime(q, increment);
        phase = q;
        pulseLevel = high ? 0.5f : -0.5f;

        const double x = advance(pulse, pulseLevel, pulseSmoothing);
        const double y = dcBlockerCoefficient * dcBlockerOutput + (x - dcBlockerInput);
        dcBlockerInput = x;
        dcBlockerOutput = y;
        audio[k - 1] = static_cast<float>(y);
    }
    pulse.phase = phase;
    pulseHigh = high;
}

bool AnalogOscillator::placeTriangleEvents(float& q, bool& rising, double increment, double width, float extraOffset)
{
    const float incrementF = static_cast<float>(increment);
    const auto widthCorner = static_cast<float>(-1.0 / (1.0 - width) - 1.0 / width);
    bool wrapped = false;
    if (rising)
    {
        if (q >= width)
        {
            placeSlope(triangle.corrections, triangle.index, static_cast<float>(q - width) + extraOffset, incrementF, widthCorner);
            rising = false;
        }
        if (q >= 1.0f)
        {
            q = wrapCycle(q);
            wrapped = true;
            placeSlope(triangle.corrections, triangle.index, q + extraOffset, incrementF, -widthCorner);
            rising = true;
        }
    }
    else if (q >= 1.0f)
    {
        q = wrapCycle(q);
        wrapped = true;
        placeSlope(triangle.corrections, triangle.index, q + extraOffset, incrementF, -widthCorner);
        rising = !(q >= width);
        if (!rising)
            placeSlope(triangle.corrections, triangle.index, static_cast<float>(q - width) + extraOffset, incrementF, widthCorner);
    }
    return wrapped;
}

void AnalogOscillator::renderTriangle(int n, double increment0, double incrementStep, bool followSync)
{
    float phase = triangle.phase;
    bool rising = triangleRising;
    const double widthStep = (static_cast<double>(previousTriangleWidth) - triangleWidth) / n;
    const auto valueAt = [](float q, bool isRising, double width) {
        return static_cast<float>(isRising ? q / width - 0.5 : 0.5 - (q - width) / (1.0 - width));
    };
    for (int k = 1; k <= n; ++k)
    {
        const double increment = increment0 + k * incrementStep;
        const double width = triangleWidth + k * widthStep;
        const float syncValue = syncIn[k - 1];
        float q = static_cast<float>(phase + increment);
        if (followSync && isSyncPulse(syncValue))
        {
            const float incrementF = static_cast<float>(increment);
            const float t = restartPhase(syncValue, increment);
            float reached = q - t;
            placeTriangleEvents(reached, rising, increment, width, t);
            // The restart jumps to the bottom corner (-0.5) and, from a falling half, turns upward.
            placeBlep(triangle.corrections, triangle.index, t, incrementF, -0.5f - valueAt(reached, rising, width));
            const auto wrapCorner = static_cast<float>(1.0 / (1.0 - width) + 1.0 / width);
            if (!rising)
                placeSlope(triangle.corrections, triangle.index, t, incrementF, wrapCorner);
            q = t;
            rising = !(t >= width);
            if (!rising)
                placeSlope(triangle.corrections, triangle.index, static_cast<float>(t - width), incrementF, -wrapCorner);
            syncOut[k - 1] = syncValue;
        }
        else if (placeTriangleEvents(q, rising, increment, width, 0.0f))
            syncOut[k - 1] = publishedSyncTime(q, increment);
        phase = q;
        triangleValue = valueAt(q, rising, width);
        audio[k - 1] = advance(triangle, triangleValue, triangleSmoothing);
    }
    triangle.phase = phase;
    triangleRising = rising;
}
