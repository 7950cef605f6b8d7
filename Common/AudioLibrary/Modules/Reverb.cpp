#include "Modules/Reverb.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/SignalGuards.h"
#include "Modules/VectorKernels.h"

#include <cmath>
#include <cstring>

namespace QorlReverb
{
namespace
{
enum Parameter
{
    inputMix = ReverbConfig::inputMix,
    predelay = ReverbConfig::predelay,
    diffuse = ReverbConfig::diffuse,
    size = ReverbConfig::size,
    lowCut = ReverbConfig::lowCut,
    highCut = ReverbConfig::highCut,
    outputVol = ReverbConfig::outputVol,
    inputLowCut = ReverbConfig::inputLowCut,
    inputHighCut = ReverbConfig::inputHighCut
};
enum Pin
{
    mixPin = 4,
    volumePin,
    sizePin
};

// Early reflections: offsets in units of size x 400 (left) or x 399 (right) samples, gains in
// units of Diffuse x 1.5 x the side's tap scale.
constexpr float leftTapFactors[Reverb::numberOfEarlyTaps] = { 1.615f, 14.95f, 18.075f, 19.375f, 20.965f, 31.889f, 56.771f, 60.205f };
constexpr double leftTapGains[Reverb::numberOfEarlyTaps] = { -0.2, 0.14, -0.132, 0.122, -0.111, 0.101, -0.073, 0.053 };
constexpr float rightTapFactors[Reverb::numberOfEarlyTaps] = { 1.315f, 14.05f, 17.97f, 19.485f, 20.962f, 32.895f, 57.715f, 59.801f };
constexpr double rightTapGains[Reverb::numberOfEarlyTaps] = { 0.21, -0.15, 0.13, -0.125, 0.114, -0.1023, 0.071, -0.057 };
constexpr double leftTapScale = 1.8;
constexpr double rightTapScale = 1.7999999523162842;
constexpr float leftTapSpacing = 400.0f;
constexpr float rightTapSpacing = 399.0f;
// The late lines take their input at the third left tap.
constexpr int lateInputTap = 2;

// Late lines: mutually prime base delays, modulation depth and period in samples (at rates other
// than 44100 Hz), and the modulation offset each starts from.
constexpr int lateDelays[Reverb::numberOfLateLines] = { 2473, 2767, 3217, 3557, 3907, 4127, 2143, 1933 };
constexpr float lateAmplitudes[Reverb::numberOfLateLines] = { 44.1f, 48.51f, 74.97f, 26.46f, 44.1f, 48.51f, 74.97f, 26.46f };
constexpr int latePeriods[Reverb::numberOfLateLines] = { 14225, 12600, 39729, 11099, 18838, 23247, 494948, 13691 };
constexpr float lateStartOffsets[Reverb::numberOfLateLines] = { 0.321321f, -0.9321f, 1.321f, -1.32f, 0.543f, 1.3212f, -0.32132f, 0.729532f };

// The late lines read further back than a block reaches, even at half length and with the widest
// modulation and the interpolation's reach: a block's reads never see the samples it writes.
constexpr bool readsStayBehindTheBlock()
{
    for (int j = 0; j < Reverb::numberOfLateLines; ++j)
        if (lateDelays[j] / 2 - lateAmplitudes[j] - 3 <= maximumSamplesPerRender)
            return false;
    return true;
}
static_assert(readsStayBehindTheBlock());

constexpr float largestSize = 0.96f;
constexpr float smallestSize = 0.01f;
constexpr float highestDampingHz = 9820.0f;
constexpr double rootTwo = 1.4142135623730951;
// The rows of the four cuts span 6.875 Hz .. 13290 Hz (here rounded up): near the Nyquist
// frequency the late lines' high-pass lifts what the loop feeds back, and the reverb runs away.
constexpr float lowestCutHz = 6.875f;
constexpr float highestCutHz = 13300.0f;

inline float cutWithinRowHz(float frequencyHz) noexcept
{
    return SignalGuards::heldWithin(frequencyHz, lowestCutHz, highestCutHz);
}

/** Coefficient of the one-pole low-pass y = x + c (y - x) for the angle w. */
inline double onePoleCoefficient(double w) noexcept
{
    const double b = 2.0 - std::cos(w);
    return b - std::sqrt(b * b - 1.0);
}

/** The high-pass for `frequencyHz`, with K and K squared in single precision. */
inline BiquadCoefficients highPassFor(float frequencyHz, double rateHz) noexcept
{
    const float k = static_cast<float>(std::tan(3.141592653589793 * frequencyHz / rateHz));
    return butterworthHighPass(k, static_cast<float>(k * k), rootTwo);
}

/** The length scale of the late lines: half length at exactly 44100 Hz. */
inline double lengthScale(double rateHz) noexcept
{
    return rateHz == 44100.0 ? 0.5 : 1.0;
}

/** An early-tap offset in samples kept inside the pre-delay line. */
inline int tapOffset(float offsetSamples) noexcept
{
    if (!(offsetSamples > 0.0f))
        return 0;
    return offsetSamples < Reverb::preDelayLength - 1 ? static_cast<int>(offsetSamples) : Reverb::preDelayLength - 1;
}
} // namespace

void Reverb::clearDelayLines() noexcept
{
    for (LateLine& line : late)
        std::memset(line.ring, 0, sizeof(line.ring));
    std::memset(preDelay, 0, sizeof(preDelay));
}

void Reverb::initalizeInternal()
{
    clearOutputs();
    dryWet.reset();
    clearDelayLines();
    for (int j = 0; j < numberOfLateLines; ++j)
    {
        LateLine& line = late[j];
        line.offset = lateStartOffsets[j];
        line.slope = 0.0;
        line.counter = 0;
        line.highPass.reset();
        line.output = 0.0;
    }
    lateWritePosition = 0;
    preDelayPosition = 0;
    for (int c = 0; c < 2; ++c)
    {
        inputHighPass[c].reset();
        inputLowPass[c] = 0.0;
    }
    randomState = 10000000u;
    damping = 0.0;
    inputLowPassCoefficient = 0.0;
    lateHighPassCoefficients = BiquadCoefficients {};
    inputHighPassCoefficients = BiquadCoefficients {};
    // A rate of 0 makes the first block compute every coefficient.
    computedRateHz = 0.0;
}

void Reverb::updateCoefficients(float dampingHz, float inputHighCutHz, float lowCutHz, float inputLowCutHz,
                                double frequencyScale) noexcept
{
    const double rate = sampleRate;
    // The rate is part of every coefficient, so a rate change recomputes them all.
    const bool rateChanged = rate != computedRateHz;
    computedRateHz = rate;
    if (rateChanged || dampingHz != computedDampingHz)
    {
        damping = onePoleCoefficient(static_cast<double>(twoPiFloat * dampingHz) / rate * 1.7 * frequencyScale);
        computedDampingHz = dampingHz;
    }
    if (rateChanged || inputHighCutHz != computedInputHighCutHz)
    {
        inputLowPassCoefficient = onePoleCoefficient(static_cast<double>(twoPiFloat * inputHighCutHz) / rate * 2.0 * frequencyScale);
        computedInputHighCutHz = inputHighCutHz;
    }
    if (rateChanged || lowCutHz != computedLowCutHz)
    {
        lateHighPassCoefficients = highPassFor(lowCutHz, rate);
        computedLowCutHz = lowCutHz;
    }
    if (rateChanged || inputLowCutHz != computedInputLowCutHz)
    {
        inputHighPassCoefficients = highPassFor(inputLowCutHz, rate);
        computedInputLowCutHz = inputLowCutHz;
    }
}

void Reverb::processModule()
{
    if (takeSwitchRequest())
        initalizeInternal();
    if (config == nullptr)
        return;
    sumInputs();

    const double rate = sampleRate;
    const int lineCount = econMode == 1 ? economyLateLines : numberOfLateLines;
    dryWet.update(config->mapped(inputMix), value(mixPin), config->mapped(outputVol), value(volumePin));

    float h = config->mapped(size) * (1.0f + value(sizePin));
    if (h >= largestSize)
        h = largestSize;
    if (!(h > smallestSize))
        h = 0.0f;

    const float inputHighCutHz = cutWithinRowHz(config->mapped(inputHighCut));
    const float highCutHz = cutWithinRowHz(config->mapped(highCut));
    const float dampingHz = inputHighCutHz > highestDampingHz ? highestDampingHz
                                                              : (highCutHz < highestDampingHz ? highCutHz : highestDampingHz);

    const double predelaySamples = static_cast<double>(config->mapped(predelay)) * rate;
    // The diffusion row: 0.0001..1.
    const double diffusion = SignalGuards::heldWithin(config->mapped(diffuse), 0.0001f, 1.0f);
    Block b;
    for (int k = 0; k < numberOfEarlyTaps; ++k)
    {
        b.leftOffsets[k] = tapOffset(static_cast<float>(leftTapFactors[k] * h * leftTapSpacing + predelaySamples));
        b.rightOffsets[k] = tapOffset(static_cast<float>(rightTapFactors[k] * h * rightTapSpacing + predelaySamples));
        b.leftGains[k] = leftTapGains[k] * diffusion * 1.5 * leftTapScale;
        b.rightGains[k] = rightTapGains[k] * diffusion * 1.5 * rightTapScale;
    }

    const double scale = lengthScale(rate);
    updateCoefficients(cutoffBelowNyquistHz(dampingHz, rate), cutoffBelowNyquistHz(inputHighCutHz, rate),
                       cutoffBelowNyquistHz(cutWithinRowHz(config->mapped(lowCut)), rate),
                       cutoffBelowNyquistHz(cutWithinRowHz(config->mapped(inputLowCut)), rate),
                       scale == 0.5 ? 1.6 : 1.0);

    for (int j = 0; j < numberOfLateLines; ++j)
    {
        b.delays[j] = static_cast<int>(lateDelays[j] * scale);
        b.amplitudes[j] = static_cast<float>(lateAmplitudes[j] * scale);
        b.periods[j] = static_cast<int>(latePeriods[j] * scale);
    }
    b.lateInputOffset = b.leftOffsets[lateInputTap];
    b.n = samplesPerRender;
    b.wet = dryWet.wetGain;
    b.volume = dryWet.smoothedVolume;
    b.dry = dryWet.dryGain;
    b.h = h;

#if AVX_KERNELS
    if (avxKernelsAvailable())
        renderLinesSideBySide(b, lineCount);
    else
#endif
        renderLineByLine(b, lineCount);

    // A NaN that came in, or a loop that ran away, would stay in the lines for good: the reverb
    // starts again from silence.
    bool broken = SignalGuards::anyBroken(inputLowPass[0], inputLowPass[1], inputHighPass[0].y1, inputHighPass[1].y1);
    for (const LateLine& line : late)
        broken |= SignalGuards::anyBroken(line.output, line.highPass.y1, line.highPass.y2);
    if (broken)
        initalizeInternal();
}
} // namespace QorlReverb

ModuleBase* createModuleReverb()
{
    auto* module = new QorlReverb::Reverb();
    module->initalizeInternal();
    return module;
}
