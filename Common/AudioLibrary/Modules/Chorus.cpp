/*
 * Renders a stereo block through modulated feedback delay lines. processModule takes a pending
 * reset first and moves the base delay and gains on by one block. prepareOscillators then sets the
 * oscillator state and returns the sweep form, which selects one instantiation of render. That
 * loop turns oscillator values into delays, reads and refills the lines and mixes in the dry
 * input. Oscillator, delay and write-position members carry over between blocks, so
 * prepareOscillators has to run once before each render.
 */
#include "Modules/Chorus.h"

#include "Misc/ValueCurves.h"
#include "Modules/FourPointInterpolation.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/SignalGuards.h"

#include <cmath>
#include <cstring>

namespace
{
enum Parameter
{
    inputMix = ChorusConfig::inputMix,
    rateParameter = ChorusConfig::rate,
    depthParameter = ChorusConfig::depth,
    modShape = ChorusConfig::modShape,
    hostSync = ChorusConfig::hostSync,
    feedbackParameter = ChorusConfig::feedback,
    delayTime = ChorusConfig::delayTime,
    spreadParameter = ChorusConfig::spread,
    outputVol = ChorusConfig::outputVol
};
enum Pin
{
    mixPin = 4,
    volumePin = 5
};

// Oscillator k runs at this share of the rate.
constexpr double rateRatios[Chorus::numberOfOscillators] = { 1.0, 0.707106, 0.35355299711227417 };
constexpr float longestBaseSeconds = 0.4f;
constexpr double baseSmoothing = 0.005;
// A square or ramp target is reached over one 32-sample block of the effect voice.
constexpr float glideShare = 0.03125f;
// Semitones of sweep at full depth and full oscillator value, and the extra share at full spread.
constexpr double depthSemitonesAtFull = 64.0;
constexpr double spreadShare = 0.059;

inline double limitedBaseSeconds(double seconds) noexcept
{
    // The negated comparison also catches NaN. With seconds <= 0.0 a NaN would fall through both
    // tests and come out as the longest base.
    if (!(seconds > 0.0))
        return 0.0;
    return seconds < longestBaseSeconds ? seconds : longestBaseSeconds;
}
} // namespace

void Chorus::initalizeInternal()
{
    clearOutputs();
    dryWet.reset();
    std::memset(lines, 0, sizeof(lines));
    for (int j = 0; j < numberOfLines; ++j)
    {
        writePositions[j] = 0;
        smoothedDelays[j] = 0.0;
    }
    smoothedBaseSeconds = 0.0;
    for (int k = 0; k < numberOfOscillators; ++k)
    {
        sinePhases[k] = 0.0;
        sineSteps[k] = 0.0;
        sineCosines[k] = 0.0;
        sinePrevious[k] = 0.0;
        sineBeforePrevious[k] = 0.0;
        rampPhases[k] = 0.0f;
        squarePhases[k] = 0.0f;
        // Must not start at the member initialiser's 0: flipping the sign of 0 changes nothing,
        // and the square target would stay at 0.5.
        squareValues[k] = 1.0f;
        reached[k] = 0.0f;
        glideSteps[k] = 0.0f;
    }
}

Chorus::Sweep Chorus::prepareOscillators(float shape, float rateHz, int n) noexcept
{
    if (shape == 0.0f)
    {
        double omega = static_cast<double>(twoPiFloat * rateHz) / sampleRate;
        if (!std::isfinite(omega))
            omega = 0.0;
        for (int k = 0; k < numberOfOscillators; ++k)
        {
            const double step = omega * rateRatios[k];
            sineSteps[k] = step;
            sineCosines[k] = 2.0 * std::cos(step);
            // Seeds the recurrence one and two steps behind the phase, so render's first value is
            // the sine of the phase itself. Seeding afresh each block keeps rounding errors from
            // building up in the recurrence.
            sinePrevious[k] = std::sin(sinePhases[k] - step);
            sineBeforePrevious[k] = std::sin(sinePhases[k] - 2.0 * step);
            sinePhases[k] = reducedRadians(sinePhases[k]);
        }
        return Sweep::sine;
    }

    const bool square = shape == 0.5f;
    if (!square && shape != 1.0f)
    {
        // Without modulation the stored values go back to 0, so a later square or ramp glides up
        // from there.
        for (float& value : reached)
            value = 0.0f;
        return Sweep::none;
    }

    const double delta = static_cast<double>(rateHz) * n / sampleRate;
    for (int k = 0; k < numberOfOscillators; ++k)
    {
        const float deltaK = static_cast<float>(rateRatios[k] * delta);
        float target;
        if (square)
        {
            // The sign flips each time advanceCycles returns true, so one high and one low stretch
            // together take two such returns. The target is then 1 for +1 and 0 for -1.
            if (advanceCycles(squarePhases[k], deltaK))
                squareValues[k] = -squareValues[k];
            target = (squareValues[k] + 1.0f) * 0.5f;
        }
        else
        {
            advanceCycles(rampPhases[k], deltaK);
            target = rampPhases[k];
        }
        // A step per sample: from 0 to 1 it is 0.03125, which arrives after 32 samples and is
        // halfway after 16. An empty block renders no steps, so the value is set directly below.
        glideSteps[k] = (target - reached[k]) * glideShare;
        if (n < 1)
            reached[k] = target;
    }
    return Sweep::glide;
}

template <Chorus::Sweep sweep>
void Chorus::render(int n, double depthSemitones, float feedback) noexcept
{
#if AVX_KERNELS
    // The vector version replaces the loop below and updates the same members. A change to the
    // arithmetic or its order here has to be made there too, or the two stop matching to the bit.
    if (avxKernelsAvailable())
    {
        renderSideBySide<sweep>(n, depthSemitones, feedback);
        return;
    }
#endif
    const double rate = sampleRate;
    const double base = smoothedBaseSeconds;
    const double wet = dryWet.wetGain;
    const double volume = dryWet.smoothedVolume;
    const float dry = dryWet.dryGain;

    for (int i = 0; i < n; ++i)
    {
        // Modulation value of each line: oscillator k drives lines 2k (first value) and 2k + 1.
        float modulation[numberOfLines];
        for (int k = 0; k < numberOfOscillators; ++k)
        {
            float first = 0.0f;
            float second = 0.0f;
            if constexpr (sweep == Sweep::sine)
            {
                // Uses sin(a + step) = 2 cos(step) sin(a) - sin(a - step), which saves a sine call
                // per sample. The phase is still advanced below because the next block seeds from
                // it.
                const double y = sineCosines[k] * sinePrevious[k] - sineBeforePrevious[k];
                sineBeforePrevious[k] = sinePrevious[k];
                sinePrevious[k] = y;
                sinePhases[k] += sineSteps[k];
                // Halving the sine keeps both values within about 0.25 to 0.75, mirrored around
                // 0.5.
                const float s = static_cast<float>(0.5 * y);
                first = (1.0f + s) * 0.5f;
                second = (1.0f - s) * 0.5f;
            }
            else if constexpr (sweep == Sweep::glide)
            {
                reached[k] += glideSteps[k];
                first = reached[k];
                // Opposite signs give reciprocal ratios: at 12 semitones one line's delay doubles
                // while its partner's halves.
                second = -first;
            }
            modulation[2 * k] = first;
            modulation[2 * k + 1] = second;
            // Remembered so that a change to square or ramp glides on from the last sine value
            // instead of jumping.
            if constexpr (sweep == Sweep::sine)
                reached[k] = first;
        }

        const float inLeft = inputLeft[i];
        const float inRight = inputRight[i];
        double sum[2] = { 0.0, 0.0 };
        for (int j = 0; j < numberOfLines; ++j)
        {
            const int length = lineLengths[j];
            const float semitones = static_cast<float>(modulation[j] * depthSemitones);
            // In samples: a 10 ms base at 48 kHz is 480, and 32 semitones (ratio about 6.35) make
            // it about 3048.
            const double target = base * semitonesToRatio(semitones) * rate;
            double d = smoothedDelays[j] + delaySmoothing * (target - smoothedDelays[j]);
            // The cap is needed even without a sweep: a 0.4 s base at 48 kHz is 19200 samples,
            // more than any line holds. NaN fails this comparison and so has its own test.
            if (d > length)
                d = length;
            else if (std::isnan(d))
                d = 0.0; // the read position must stay a number
            smoothedDelays[j] = d;

            const int w = writePositions[j];
            // The read has to precede the store, because the stored value contains y. The + 1
            // skips the margin copy, and w - d is negative when the delay reaches back past the
            // start of the line.
            const double y = readFourPoint(lines[j] + 1, length, w - d);
            // Even lines run on the left, odd lines on the right.
            storeInLine(j, w, ((j & 1) == 0 ? inLeft : inRight) - feedback * y);
            writePositions[j] = w + 1 < length ? w + 1 : 0;
            sum[j & 1] += y;
        }

        // The dry product is formed in float and the wet one in double, as in the vector loop;
        // other types would round differently.
        outputLeft[i] = static_cast<float>(wet * (volume * sum[0] * perSide) + static_cast<double>(dry * inLeft));
        outputRight[i] = static_cast<float>(wet * (volume * sum[1] * perSide) + static_cast<double>(dry * inRight));
    }
}

void Chorus::processModule()
{
    if (takeSwitchRequest())
        initalizeInternal();
    if (config == nullptr)
        return;
    sumInputs();

    const float rate = config->mapped(hostSync) != 0.0f
                           ? TempoDivision::rateHz(config->unmapped(rateParameter), TempoDivision::modulationRows, getCurrentBpm())
                           : config->mapped(rateParameter);

    const double baseTarget = limitedBaseSeconds(config->mapped(delayTime));
    // Moves 0.5 % of the way per block, not per sample, so the speed follows the block length:
    // with 32 samples at 48 kHz the time constant is about 200 blocks, or 133 ms.
    smoothedBaseSeconds = limitedBaseSeconds(smoothedBaseSeconds + baseSmoothing * (baseTarget - smoothedBaseSeconds));

    dryWet.update(config->mapped(inputMix), value(mixPin), config->mapped(outputVol), value(volumePin));

    const int n = samplesPerRender;
    // Square and ramp phases advance by the whole block in this call, while sine phases advance
    // inside render.
    const Sweep sweep = prepareOscillators(config->mapped(modShape), rate, n);
    // Depth and spread as their rows, 0..1, and the feedback row, 0..0.98: a NaN depth would make
    // every delay a NaN, a feedback past 1 makes the lines ring louder and louder.
    const double depthSemitones = SignalGuards::heldWithin(config->mapped(depthParameter), 0.0f, 1.0f) * depthSemitonesAtFull
                                  * (1.0 + spreadShare * SignalGuards::heldWithin(config->mapped(spreadParameter), 0.0f, 1.0f));
    const float feedback = SignalGuards::heldWithin(config->mapped(feedbackParameter), 0.0f, 0.98f);

    switch (sweep)
    {
        case Sweep::sine:
            render<Sweep::sine>(n, depthSemitones, feedback);
            break;
        case Sweep::glide:
            render<Sweep::glide>(n, depthSemitones, feedback);
            break;
        case Sweep::none:
            render<Sweep::none>(n, depthSemitones, feedback);
            break;
    }

    // A NaN that came in would circle in the lines for good: the chorus starts again from silence.
    bool broken = false;
    for (int j = 0; j < numberOfLines; ++j)
    {
        const int last = writePositions[j] > 0 ? writePositions[j] - 1 : lineLengths[j] - 1;
        broken |= SignalGuards::anyBroken(lines[j][last + 1], smoothedDelays[j]);
    }
    if (broken)
        initalizeInternal();
}

ModuleBase* createModuleChorus()
{
    auto* module = new Chorus();
    module->initalizeInternal();
    return module;
}
