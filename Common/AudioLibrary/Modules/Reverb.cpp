#include "Modules/Reverb.h"

#include "Modules/FourPointInterpolation.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/SignalGuards.h"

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

constexpr float largestSize = 0.96f;
constexpr float smallestSize = 0.01f;
constexpr float highestDampingHz = 9820.0f;
constexpr double rootTwo = 1.4142135623730951;
constexpr double lateOutputScale = 0.3;
// A quarter of the sum of all outputs minus the line's own: the Householder matrix 0.25 J - I.
constexpr double householderShare = 0.25;
constexpr int economyLateLines = 6;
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

inline int wrappedBack(int position, int back, int length) noexcept
{
    const int index = position - back;
    return index < 0 ? index + length : index;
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
        line.writePosition = 0;
        line.offset = lateStartOffsets[j];
        line.slope = 0.0;
        line.counter = 0;
        line.highPass.reset();
        line.output = 0.0;
    }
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
    int leftOffsets[numberOfEarlyTaps];
    int rightOffsets[numberOfEarlyTaps];
    double leftGains[numberOfEarlyTaps];
    double rightGains[numberOfEarlyTaps];
    for (int k = 0; k < numberOfEarlyTaps; ++k)
    {
        leftOffsets[k] = tapOffset(static_cast<float>(leftTapFactors[k] * h * leftTapSpacing + predelaySamples));
        rightOffsets[k] = tapOffset(static_cast<float>(rightTapFactors[k] * h * rightTapSpacing + predelaySamples));
        leftGains[k] = leftTapGains[k] * diffusion * 1.5 * leftTapScale;
        rightGains[k] = rightTapGains[k] * diffusion * 1.5 * rightTapScale;
    }

    const double scale = lengthScale(rate);
    updateCoefficients(cutoffBelowNyquistHz(dampingHz, rate), cutoffBelowNyquistHz(inputHighCutHz, rate),
                       cutoffBelowNyquistHz(cutWithinRowHz(config->mapped(lowCut)), rate),
                       cutoffBelowNyquistHz(cutWithinRowHz(config->mapped(inputLowCut)), rate),
                       scale == 0.5 ? 1.6 : 1.0);

    int delays[numberOfLateLines];
    float amplitudes[numberOfLateLines];
    int periods[numberOfLateLines];
    for (int j = 0; j < numberOfLateLines; ++j)
    {
        delays[j] = static_cast<int>(lateDelays[j] * scale);
        amplitudes[j] = static_cast<float>(lateAmplitudes[j] * scale);
        periods[j] = static_cast<int>(latePeriods[j] * scale);
    }
    const int lateInputOffset = leftOffsets[lateInputTap];

    const int n = samplesPerRender;
    const double wet = dryWet.wetGain;
    const double volume = dryWet.smoothedVolume;
    const double dry = dryWet.dryGain;
    const double dampingCoefficient = damping;
    const double inputCoefficient = inputLowPassCoefficient;

    for (int i = 0; i < n; ++i)
    {
        const double x[2] = { inputLeft[i], inputRight[i] };
        const int position = preDelayPosition;

        double early[2] = { 0.0, 0.0 };
        for (int k = 0; k < numberOfEarlyTaps; ++k)
        {
            early[0] += preDelay[0][wrappedBack(position, leftOffsets[k], preDelayLength)] * leftGains[k];
            early[1] += preDelay[1][wrappedBack(position, rightOffsets[k], preDelayLength)] * rightGains[k];
        }
        const int lateIndex = wrappedBack(position, lateInputOffset, preDelayLength);
        const double lateIn[2] = { preDelay[0][lateIndex], preDelay[1][lateIndex] };

        for (int c = 0; c < 2; ++c)
        {
            const double u = inputHighPass[c].process(inputHighPassCoefficients, x[c]);
            inputLowPass[c] = u + inputCoefficient * (inputLowPass[c] - u);
            preDelay[c][position] = inputLowPass[c];
        }
        preDelayPosition = position + 1 < preDelayLength ? position + 1 : 0;

        double outputSum = 0.0;
        for (const LateLine& line : late)
            outputSum += line.output;
        const double sigma = householderShare * outputSum;

        double lateSum[2] = { 0.0, 0.0 };
        for (int j = 0; j < lineCount; ++j)
        {
            LateLine& line = late[j];
            // Lines 1, 3, 5, 7 (even index) take the right pre-delay and are heard on the left.
            const int side = j & 1;
            line.ring[line.writePosition] = lateIn[1 - side] + sigma - line.output;

            if (line.counter < periods[j])
                ++line.counter;
            else
            {
                randomState = randomState * 296314169u + 970633518u;
                const float r = static_cast<float>(static_cast<std::int32_t>(randomState) * 4.656612873077393e-10) * amplitudes[j];
                line.slope = (r - line.offset) / periods[j];
                line.counter = 1;
            }

            const double read = readFourPoint(line.ring, lateRingLength, line.writePosition - (delays[j] + line.offset));
            const double z = line.highPass.process(lateHighPassCoefficients, read) * h;
            line.output = z + dampingCoefficient * (line.output - z);
            line.writePosition = line.writePosition + 1 < lateRingLength ? line.writePosition + 1 : 0;
            line.offset += line.slope;
            lateSum[side] += line.output;
        }

        for (int c = 0; c < 2; ++c)
        {
            const float wetSignal = static_cast<float>(static_cast<float>(lateOutputScale * lateSum[c]) + early[c]);
            float* out = c == 0 ? outputLeft : outputRight;
            out[i] = static_cast<float>(wetSignal * wet * volume + x[c] * dry);
        }
    }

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
