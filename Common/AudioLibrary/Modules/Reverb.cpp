#include "Modules/Reverb.h"

#include "Modules/FourPointInterpolation.h"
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

inline void Reverb::preDelayStep(const Block& b, int i, double (&x)[2], double (&early)[2], double (&lateIn)[2]) noexcept
{
    x[0] = inputLeft[i];
    x[1] = inputRight[i];
    const int position = preDelayPosition;
    early[0] = early[1] = 0.0;
    for (int k = 0; k < numberOfEarlyTaps; ++k)
    {
        early[0] += preDelay[0][wrappedBack(position, b.leftOffsets[k], preDelayLength)] * b.leftGains[k];
        early[1] += preDelay[1][wrappedBack(position, b.rightOffsets[k], preDelayLength)] * b.rightGains[k];
    }
    const int lateIndex = wrappedBack(position, b.lateInputOffset, preDelayLength);
    lateIn[0] = preDelay[0][lateIndex];
    lateIn[1] = preDelay[1][lateIndex];

    for (int c = 0; c < 2; ++c)
    {
        const double u = inputHighPass[c].process(inputHighPassCoefficients, x[c]);
        inputLowPass[c] = u + inputLowPassCoefficient * (inputLowPass[c] - u);
        preDelay[c][position] = inputLowPass[c];
    }
    preDelayPosition = position + 1 < preDelayLength ? position + 1 : 0;
}

inline void Reverb::outputStep(const Block& b, int i, const double (&x)[2], const double (&early)[2],
                               const double (&lateSum)[2]) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        const float wetSignal = static_cast<float>(static_cast<float>(lateOutputScale * lateSum[c]) + early[c]);
        float* out = c == 0 ? outputLeft : outputRight;
        out[i] = static_cast<float>(wetSignal * b.wet * b.volume + x[c] * b.dry);
    }
}

inline void Reverb::nextModulationStep(const Block& b, int j) noexcept
{
    LateLine& line = late[j];
    if (line.counter < b.periods[j])
        ++line.counter;
    else
    {
        randomState = randomState * 296314169u + 970633518u;
        const float r = static_cast<float>(static_cast<std::int32_t>(randomState) * 4.656612873077393e-10) * b.amplitudes[j];
        line.slope = (r - line.offset) / b.periods[j];
        line.counter = 1;
    }
}

void Reverb::renderLineByLine(const Block& b, int lineCount) noexcept
{
    const double dampingCoefficient = damping;
    for (int i = 0; i < b.n; ++i)
    {
        double x[2], early[2], lateIn[2];
        preDelayStep(b, i, x, early, lateIn);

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
            nextModulationStep(b, j);

            const double read = readFourPoint(line.ring, lateRingLength, line.writePosition - (b.delays[j] + line.offset));
            const double z = line.highPass.process(lateHighPassCoefficients, read) * b.h;
            line.output = z + dampingCoefficient * (line.output - z);
            line.writePosition = line.writePosition + 1 < lateRingLength ? line.writePosition + 1 : 0;
            line.offset += line.slope;
            lateSum[side] += line.output;
        }
        outputStep(b, i, x, early, lateSum);
    }
}

#if AVX_KERNELS
AVX_KERNEL_TARGET void Reverb::renderLinesSideBySide(const Block& b) noexcept
{
    // renderLineByLine with all eight late lines, lines 0..3 and 4..7 in the lanes of two
    // vectors: each lane the arithmetic of its line in the same order (readFourPoint, the
    // high-pass, the damping), the sums over the lines taken lane by lane in line order, and the
    // modulation steps line by line (they share the random state).
    constexpr int groups = numberOfLateLines / 4;
    __m256d output[groups], offset[groups], slope[groups], x1[groups], x2[groups], y1[groups], y2[groups], delay[groups];
    for (int g = 0; g < groups; ++g)
    {
        double o[4], f[4], s[4], hx1[4], hx2[4], hy1[4], hy2[4], d[4];
        for (int l = 0; l < 4; ++l)
        {
            const LateLine& line = late[4 * g + l];
            o[l] = line.output;
            f[l] = line.offset;
            s[l] = line.slope;
            hx1[l] = line.highPass.x1;
            hx2[l] = line.highPass.x2;
            hy1[l] = line.highPass.y1;
            hy2[l] = line.highPass.y2;
            d[l] = b.delays[4 * g + l];
        }
        output[g] = _mm256_loadu_pd(o);
        offset[g] = _mm256_loadu_pd(f);
        slope[g] = _mm256_loadu_pd(s);
        x1[g] = _mm256_loadu_pd(hx1);
        x2[g] = _mm256_loadu_pd(hx2);
        y1[g] = _mm256_loadu_pd(hy1);
        y2[g] = _mm256_loadu_pd(hy2);
        delay[g] = _mm256_loadu_pd(d);
    }
    const BiquadCoefficients& c = lateHighPassCoefficients;
    const __m256d b0 = _mm256_set1_pd(c.b0), b1 = _mm256_set1_pd(c.b1), b2 = _mm256_set1_pd(c.b2);
    const __m256d a1 = _mm256_set1_pd(c.a1), a2 = _mm256_set1_pd(c.a2);
    const __m256d dampingCoefficient = _mm256_set1_pd(damping);
    const __m256d size = _mm256_set1_pd(static_cast<double>(b.h));
    const __m256d one = _mm256_set1_pd(1.0), three = _mm256_set1_pd(3.0), halfOf = _mm256_set1_pd(0.5);
    const __m256d sixth = _mm256_set1_pd(0.16666666667);
    int writePositions[numberOfLateLines];
    for (int j = 0; j < numberOfLateLines; ++j)
        writePositions[j] = late[j].writePosition;

    for (int i = 0; i < b.n; ++i)
    {
        double x[2], early[2], lateIn[2];
        preDelayStep(b, i, x, early, lateIn);

        double outputs[numberOfLateLines];
        _mm256_storeu_pd(outputs, output[0]);
        _mm256_storeu_pd(outputs + 4, output[1]);
        double outputSum = 0.0;
        for (double o : outputs)
            outputSum += o;
        const __m256d sigma = _mm256_set1_pd(householderShare * outputSum);
        // Even lines take the right pre-delay.
        const __m256d lateInputs = _mm256_set_pd(lateIn[0], lateIn[1], lateIn[0], lateIn[1]);

        bool newSlope = false;
        for (int j = 0; j < numberOfLateLines; ++j)
            newSlope |= !(late[j].counter < b.periods[j]);
        if (newSlope)
        {
            // A new slope starts from the line's offset, which moves in the lanes.
            double f[numberOfLateLines];
            _mm256_storeu_pd(f, offset[0]);
            _mm256_storeu_pd(f + 4, offset[1]);
            for (int j = 0; j < numberOfLateLines; ++j)
                late[j].offset = f[j];
        }
        for (int j = 0; j < numberOfLateLines; ++j)
            nextModulationStep(b, j);
        if (newSlope)
        {
            double s[numberOfLateLines];
            for (int j = 0; j < numberOfLateLines; ++j)
                s[j] = late[j].slope;
            slope[0] = _mm256_loadu_pd(s);
            slope[1] = _mm256_loadu_pd(s + 4);
        }

        double newOutputs[numberOfLateLines];
        for (int g = 0; g < groups; ++g)
        {
            double written[4];
            _mm256_storeu_pd(written, _mm256_sub_pd(_mm256_add_pd(lateInputs, sigma), output[g]));
            const __m128i positions = _mm_loadu_si128(reinterpret_cast<const __m128i*>(writePositions + 4 * g));
            int at[4];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), positions);
            for (int l = 0; l < 4; ++l)
                late[4 * g + l].ring[at[l]] = written[l];

            // readFourPoint(ring, length, writePosition - (delay + offset)).
            const __m256d position = _mm256_sub_pd(_mm256_cvtepi32_pd(positions), _mm256_add_pd(delay[g], offset[g]));
            const __m128i whole = _mm256_cvttpd_epi32(position);
            const __m256d t = _mm256_sub_pd(position, _mm256_cvtepi32_pd(whole));
            int i0[4];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(i0), whole);
            double ym1[4], y0[4], yp1[4], yp2[4];
            for (int l = 0; l < 4; ++l)
            {
                const double* ring = late[4 * g + l].ring;
                int k0 = i0[l];
                if (k0 < 0)
                    k0 += lateRingLength;
                int km1 = k0 - 1;
                int k1 = k0 + 1;
                int k2 = k0 + 2;
                if (km1 < 0)
                    km1 += lateRingLength;
                if (k0 >= lateRingLength)
                    k0 -= lateRingLength;
                if (k1 >= lateRingLength)
                    k1 -= lateRingLength;
                if (k2 >= lateRingLength)
                    k2 -= lateRingLength;
                ym1[l] = ring[km1];
                y0[l] = ring[k0];
                yp1[l] = ring[k1];
                yp2[l] = ring[k2];
            }
            const __m256d vm1 = _mm256_loadu_pd(ym1), v0 = _mm256_loadu_pd(y0), v1 = _mm256_loadu_pd(yp1), v2 = _mm256_loadu_pd(yp2);
            const __m256d cubic = _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(t, t), one), sixth);
            const __m256d half = _mm256_mul_pd(_mm256_add_pd(t, one), halfOf);
            __m256d sum = _mm256_mul_pd(_mm256_sub_pd(_mm256_sub_pd(half, one), cubic), vm1);
            sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(three, cubic), t), v0));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_sub_pd(half, _mm256_mul_pd(three, cubic)), v1));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(cubic, v2));
            const __m256d read = _mm256_add_pd(v0, _mm256_mul_pd(t, sum));

            // The high-pass (BiquadHistory::process), then the size and the damping.
            __m256d filtered = _mm256_add_pd(_mm256_mul_pd(b0, read), _mm256_mul_pd(b1, x1[g]));
            filtered = _mm256_add_pd(filtered, _mm256_mul_pd(b2, x2[g]));
            filtered = _mm256_sub_pd(filtered, _mm256_mul_pd(a1, y1[g]));
            filtered = _mm256_sub_pd(filtered, _mm256_mul_pd(a2, y2[g]));
            x2[g] = x1[g];
            x1[g] = read;
            y2[g] = y1[g];
            y1[g] = filtered;
            const __m256d z = _mm256_mul_pd(filtered, size);
            output[g] = _mm256_add_pd(z, _mm256_mul_pd(dampingCoefficient, _mm256_sub_pd(output[g], z)));
            offset[g] = _mm256_add_pd(offset[g], slope[g]);
            _mm256_storeu_pd(newOutputs + 4 * g, output[g]);
        }
        for (int& position : writePositions)
            position = position + 1 < lateRingLength ? position + 1 : 0;

        double lateSum[2] = { 0.0, 0.0 };
        for (int j = 0; j < numberOfLateLines; ++j)
            lateSum[j & 1] += newOutputs[j];
        outputStep(b, i, x, early, lateSum);
    }

    for (int g = 0; g < groups; ++g)
    {
        double o[4], f[4], hx1[4], hx2[4], hy1[4], hy2[4];
        _mm256_storeu_pd(o, output[g]);
        _mm256_storeu_pd(f, offset[g]);
        _mm256_storeu_pd(hx1, x1[g]);
        _mm256_storeu_pd(hx2, x2[g]);
        _mm256_storeu_pd(hy1, y1[g]);
        _mm256_storeu_pd(hy2, y2[g]);
        for (int l = 0; l < 4; ++l)
        {
            LateLine& line = late[4 * g + l];
            line.output = o[l];
            line.offset = f[l];
            line.highPass.x1 = hx1[l];
            line.highPass.x2 = hx2[l];
            line.highPass.y1 = hy1[l];
            line.highPass.y2 = hy2[l];
        }
    }
    for (int j = 0; j < numberOfLateLines; ++j)
        late[j].writePosition = writePositions[j];
}
#endif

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
    if (lineCount == numberOfLateLines && avxKernelsAvailable())
        renderLinesSideBySide(b);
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
