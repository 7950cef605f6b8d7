// The reverb's samples: the pre-delay with its early reflections a block at a time, the late lines
// one after the other (the portable loop), and the late lines side by side in vectors (to the bit
// the same).

#include "Modules/Reverb.h"

#include "Modules/FourPointInterpolation.h"

namespace QorlReverb
{
namespace
{
constexpr double lateOutputScale = 0.3;
// A quarter of the sum of all outputs minus the line's own: the Householder matrix 0.25 J - I.
constexpr double householderShare = 0.25;

/** Asks for the cache lines of `n` samples from `first` on. */
inline void prefetchSamples(const double* first, int n) noexcept
{
    constexpr int perCacheLine = 64 / sizeof(double);
    for (int i = 0; i < n; i += perCacheLine)
        __builtin_prefetch(first + i);
    __builtin_prefetch(first + n - 1);
}
} // namespace

[[gnu::always_inline]] inline void Reverb::preDelayBlock(const Block& b, Reflections& r) noexcept
{
    const int start = preDelayPosition;
    // Each sample hears the taps in tap order. A tap at 0 reads its sample before the sample
    // overwrites it: the one a whole line back.
    const auto firstRead = [start](int offset) {
        const int index = start - (offset > 0 ? offset : preDelayLength);
        return index < 0 ? index + preDelayStorage : index;
    };
    // The voices rendered since the last block have pushed the taps' samples out of the caches:
    // they are fetched while the input filters run.
    for (int c = 0; c < 2; ++c)
    {
        const int* offsets = c == 0 ? b.leftOffsets : b.rightOffsets;
        for (int k = 0; k <= numberOfEarlyTaps; ++k)
            prefetchSamples(preDelay[c] + firstRead(k < numberOfEarlyTaps ? offsets[k] : b.lateInputOffset), b.n);
    }

    int position = start;
    for (int i = 0; i < b.n; ++i)
    {
        const double x[2] = { inputLeft[i], inputRight[i] };
        for (int c = 0; c < 2; ++c)
        {
            const double u = inputHighPass[c].process(inputHighPassCoefficients, x[c]);
            inputLowPass[c] = u + inputLowPassCoefficient * (inputLowPass[c] - u);
            preDelay[c][position] = inputLowPass[c];
            if (position < maximumSamplesPerRender)
                preDelay[c][preDelayStorage + position] = inputLowPass[c];
        }
        position = position + 1 < preDelayStorage ? position + 1 : 0;
    }
    preDelayPosition = position;

    for (int c = 0; c < 2; ++c)
    {
        const int* offsets = c == 0 ? b.leftOffsets : b.rightOffsets;
        const double* gains = c == 0 ? b.leftGains : b.rightGains;
        const double* taps[numberOfEarlyTaps];
        for (int k = 0; k < numberOfEarlyTaps; ++k)
            taps[k] = preDelay[c] + firstRead(offsets[k]);
        // Four samples at a time, their sums in registers.
        double* early = r.early[c];
        int i = 0;
        for (; i + 4 <= b.n; i += 4)
        {
            double sum[4] = { 0.0, 0.0, 0.0, 0.0 };
            for (int k = 0; k < numberOfEarlyTaps; ++k)
                for (int l = 0; l < 4; ++l)
                    sum[l] += taps[k][i + l] * gains[k];
            for (int l = 0; l < 4; ++l)
                early[i + l] = sum[l];
        }
        for (; i < b.n; ++i)
        {
            double sum = 0.0;
            for (int k = 0; k < numberOfEarlyTaps; ++k)
                sum += taps[k][i] * gains[k];
            early[i] = sum;
        }
        const double* lateIn = preDelay[c] + firstRead(b.lateInputOffset);
        for (i = 0; i < b.n; ++i)
            r.lateIn[c][i] = lateIn[i];
    }
}

inline void Reverb::outputStep(const Block& b, int i, const Reflections& r, const double (&lateSum)[2]) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        const float wetSignal = static_cast<float>(static_cast<float>(lateOutputScale * lateSum[c]) + r.early[c][i]);
        const double x = (c == 0 ? inputLeft : inputRight)[i];
        float* out = c == 0 ? outputLeft : outputRight;
        out[i] = static_cast<float>(wetSignal * b.wet * b.volume + x * b.dry);
    }
}

void Reverb::nextModulationStep(const Block& b, int j) noexcept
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

int Reverb::samplesToNextSlope(const Block& b, int lineCount) const noexcept
{
    // A line takes a new slope at the first step that finds its counter at its period or beyond.
    int nearest = b.periods[0] - late[0].counter;
    for (int j = 1; j < lineCount; ++j)
    {
        const int samples = b.periods[j] - late[j].counter;
        nearest = samples < nearest ? samples : nearest;
    }
    return nearest > 0 ? nearest : 0;
}

void Reverb::renderLineByLine(const Block& b, int lineCount) noexcept
{
    const double dampingCoefficient = damping;
    Reflections r;
    preDelayBlock(b, r);
    for (int i = 0; i < b.n; ++i)
    {

        double outputSum = 0.0;
        for (const LateLine& line : late)
            outputSum += line.output;
        const double sigma = householderShare * outputSum;

        const int w = lateWritePosition;
        double lateSum[2] = { 0.0, 0.0 };
        for (int j = 0; j < lineCount; ++j)
        {
            LateLine& line = late[j];
            // Lines 1, 3, 5, 7 (even index) take the right pre-delay and are heard on the left.
            const int side = j & 1;
            storeInRing(line.ring, w, r.lateIn[1 - side][i] + sigma - line.output);
            nextModulationStep(b, j);

            const double read = readFourPoint(line.ring + 1, lateRingLength, w - (b.delays[j] + line.offset));
            const double z = line.highPass.process(lateHighPassCoefficients, read) * b.h;
            line.output = z + dampingCoefficient * (line.output - z);
            line.offset += line.slope;
            lateSum[side] += line.output;
        }
        lateWritePosition = w + 1 < lateRingLength ? w + 1 : 0;
        outputStep(b, i, r, lateSum);
    }
}

#if AVX_KERNELS
namespace
{
/** Field `field` of lines first .. first + 3 as one vector. */
template <typename Line>
AVX_KERNEL_TARGET inline __m256d linesField(const Line* lines, double Line::*field) noexcept
{
    return _mm256_set_pd(lines[3].*field, lines[2].*field, lines[1].*field, lines[0].*field);
}

/** Stores the lanes of `values` below `count` into field `field` of lines first .. first + 3. */
template <typename Line>
AVX_KERNEL_TARGET inline void storeLinesField(Line* lines, double Line::*field, __m256d values, int count) noexcept
{
    alignas(32) double v[4];
    _mm256_store_pd(v, values);
    for (int l = 0; l < 4 && l < count; ++l)
        lines[l].*field = v[l];
}

/** (((start + a0) + a1) + a2) + a3. */
AVX_KERNEL_TARGET inline double sumInLaneOrder(double start, __m256d a) noexcept
{
    const __m128d low = _mm256_castpd256_pd128(a);
    const __m128d high = _mm256_extractf128_pd(a, 1);
    double sum = start + _mm_cvtsd_f64(low);
    sum += _mm_cvtsd_f64(_mm_unpackhi_pd(low, low));
    sum += _mm_cvtsd_f64(high);
    return sum + _mm_cvtsd_f64(_mm_unpackhi_pd(high, high));
}
} // namespace

template <int lineCount>
AVX_KERNEL_TARGET void Reverb::readLateLines(const Block& b, double (*reads)[numberOfLateLines]) noexcept
{
    // readFourPoint(ring, length, writePosition - (delay + offset)) of lines 0..3 and 4..7 in the
    // lanes of two vectors, each line's four samples side by side in its ring; the lanes past
    // `lineCount` read silence. The modulation steps run line by line (they share the random
    // state), at the samples where a line takes a new slope; in between they only count.
    constexpr int groups = numberOfLateLines / 4;
    __m256d offset[groups], slope[groups], delay[groups];
    for (int g = 0; g < groups; ++g)
    {
        offset[g] = linesField(late + 4 * g, &LateLine::offset);
        slope[g] = linesField(late + 4 * g, &LateLine::slope);
        delay[g] = _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b.delays + 4 * g)));
    }
    const __m128i length = _mm_set1_epi32(lateRingLength);
    static const double silence[4] {};

    int w = lateWritePosition;
    int counted = 0; // the samples the counters have counted
    int nextSlope = samplesToNextSlope(b, lineCount);
    for (int i = 0; i < b.n; ++i)
    {
        if (i - counted == nextSlope)
        {
            // A new slope starts from the line's offset, which moves in the lanes.
            for (int g = 0; g < groups; ++g)
                storeLinesField(late + 4 * g, &LateLine::offset, offset[g], lineCount - 4 * g);
            for (int j = 0; j < lineCount; ++j)
                late[j].counter += i - counted;
            for (int j = 0; j < lineCount; ++j)
                nextModulationStep(b, j);
            for (int g = 0; g < groups; ++g)
                slope[g] = linesField(late + 4 * g, &LateLine::slope);
            counted = i + 1;
            nextSlope = samplesToNextSlope(b, lineCount);
        }

        const __m256d writePosition = _mm256_set1_pd(static_cast<double>(w));
        for (int g = 0; g < groups; ++g)
        {
            const __m256d position = _mm256_sub_pd(writePosition, _mm256_add_pd(delay[g], offset[g]));
            int first[4];
            __m256d t;
            fourPointLanes(position, length, first, t);
            const double* samples[4];
            for (int l = 0; l < 4; ++l)
                samples[l] = 4 * g + l < lineCount ? late[4 * g + l].ring + first[l] : silence;
            _mm256_store_pd(reads[i] + 4 * g, readFourPointLanes(samples, t));
            offset[g] = _mm256_add_pd(offset[g], slope[g]);
        }
        w = w + 1 < lateRingLength ? w + 1 : 0;
    }
    for (int j = 0; j < lineCount; ++j)
        late[j].counter += b.n - counted;
    for (int g = 0; g < groups; ++g)
        storeLinesField(late + 4 * g, &LateLine::offset, offset[g], lineCount - 4 * g);
}

template <int lineCount>
AVX_KERNEL_TARGET void Reverb::renderLinesSideBySide(const Block& b) noexcept
{
    // renderLineByLine with lines 0..3 and 4..7 in the lanes of two vectors: each lane the
    // arithmetic of its line in the same order (the high-pass, the size, the damping), the sums
    // over the lines taken in line order. The lanes past `lineCount` filter silence, and their
    // outputs stay as they are (the Householder sum hears every line).
    constexpr int groups = numberOfLateLines / 4;
    // The rings' samples for the block are fetched while the pre-delay runs (the offsets move by
    // far less than a sample per block).
    for (int j = 0; j < lineCount; ++j)
    {
        int first = lateWritePosition - b.delays[j] - static_cast<int>(late[j].offset) - 2;
        first = first < 0 ? first + lateRingLength : first;
        for (int i = 0; i < b.n + 16; i += 8)
            __builtin_prefetch(late[j].ring + (first + i < lateRingLength ? first + i : first + i - lateRingLength));
    }
    Reflections r;
    preDelayBlock(b, r);
    alignas(32) double reads[maximumSamplesPerRender][numberOfLateLines];
    readLateLines<lineCount>(b, reads);

    __m256d output[groups], x1[groups], x2[groups], y1[groups], y2[groups];
    const __m256d silent = _mm256_setzero_pd();
    for (int g = 0; g < groups; ++g)
    {
        const LateLine* lines = late + 4 * g;
        output[g] = linesField(lines, &LateLine::output);
        x1[g] = _mm256_set_pd(lines[3].highPass.x1, lines[2].highPass.x1, lines[1].highPass.x1, lines[0].highPass.x1);
        x2[g] = _mm256_set_pd(lines[3].highPass.x2, lines[2].highPass.x2, lines[1].highPass.x2, lines[0].highPass.x2);
        y1[g] = _mm256_set_pd(lines[3].highPass.y1, lines[2].highPass.y1, lines[1].highPass.y1, lines[0].highPass.y1);
        y2[g] = _mm256_set_pd(lines[3].highPass.y2, lines[2].highPass.y2, lines[1].highPass.y2, lines[0].highPass.y2);
    }
    if constexpr (lineCount < numberOfLateLines)
    {
        static_assert(lineCount == 6, "economy leaves out the second vector's upper half");
        x1[1] = _mm256_blend_pd(x1[1], silent, 0b1100);
        x2[1] = _mm256_blend_pd(x2[1], silent, 0b1100);
        y1[1] = _mm256_blend_pd(y1[1], silent, 0b1100);
        y2[1] = _mm256_blend_pd(y2[1], silent, 0b1100);
    }
    const __m256d resting = output[1];
    const BiquadCoefficients& c = lateHighPassCoefficients;
    const __m256d b0 = _mm256_set1_pd(c.b0), b1 = _mm256_set1_pd(c.b1), b2 = _mm256_set1_pd(c.b2);
    const __m256d a1 = _mm256_set1_pd(c.a1), a2 = _mm256_set1_pd(c.a2);
    const __m256d dampingCoefficient = _mm256_set1_pd(damping);
    const __m256d size = _mm256_set1_pd(static_cast<double>(b.h));
    const __m256d share = _mm256_set1_pd(householderShare);

    // First the lines' filters over the block (their outputs depend on the reads alone), then the
    // ring stores and the sums, which have no chain from sample to sample.
    alignas(32) double outputs[maximumSamplesPerRender + 1][numberOfLateLines]; // before sample i at i
    for (int g = 0; g < groups; ++g)
        _mm256_store_pd(outputs[0] + 4 * g, output[g]);
    for (int i = 0; i < b.n; ++i)
    {
        for (int g = 0; g < groups; ++g)
        {
            // The high-pass (BiquadHistory::process), then the size and the damping.
            const __m256d read = _mm256_load_pd(reads[i] + 4 * g);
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
        }
        if constexpr (lineCount < numberOfLateLines)
            output[1] = _mm256_blend_pd(output[1], resting, 0b1100);
        for (int g = 0; g < groups; ++g)
            _mm256_store_pd(outputs[i + 1] + 4 * g, output[g]);
    }

    int w = lateWritePosition;
    for (int i = 0; i < b.n; ++i)
    {
        const __m256d before[groups] = { _mm256_load_pd(outputs[i]), _mm256_load_pd(outputs[i] + 4) };
        const __m256d sigma = _mm256_mul_pd(share, _mm256_set1_pd(sumInLaneOrder(sumInLaneOrder(0.0, before[0]), before[1])));
        // Even lines take the right pre-delay.
        const __m256d lateInputs = _mm256_set_pd(r.lateIn[0][i], r.lateIn[1][i], r.lateIn[0][i], r.lateIn[1][i]);
        const bool inMargin = w < 3 || w == lateRingLength - 1;
        for (int g = 0; g < groups; ++g)
        {
            const __m256d written = _mm256_sub_pd(_mm256_add_pd(lateInputs, sigma), before[g]);
            LateLine* lines = late + 4 * g;
            if (inMargin)
            {
                alignas(32) double v[4];
                _mm256_store_pd(v, written);
                for (int l = 0; l < 4 && 4 * g + l < lineCount; ++l)
                    storeInRing(lines[l].ring, w, v[l]);
            }
            else
            {
                const __m128d low = _mm256_castpd256_pd128(written), high = _mm256_extractf128_pd(written, 1);
                _mm_storel_pd(lines[0].ring + w + 1, low);
                _mm_storeh_pd(lines[1].ring + w + 1, low);
                if (4 * g + 2 < lineCount)
                {
                    _mm_storel_pd(lines[2].ring + w + 1, high);
                    _mm_storeh_pd(lines[3].ring + w + 1, high);
                }
            }
        }
        w = w + 1 < lateRingLength ? w + 1 : 0;

        // Left: lines 0, 2, 4, 6 in order; right: 1, 3, 5, 7.
        const double* after = outputs[i + 1];
        __m128d sides = _mm_add_pd(_mm_setzero_pd(), _mm_load_pd(after));
        sides = _mm_add_pd(sides, _mm_load_pd(after + 2));
        sides = _mm_add_pd(sides, _mm_load_pd(after + 4));
        if constexpr (lineCount == numberOfLateLines)
            sides = _mm_add_pd(sides, _mm_load_pd(after + 6));
        const double lateSum[2] = { _mm_cvtsd_f64(sides), _mm_cvtsd_f64(_mm_unpackhi_pd(sides, sides)) };
        outputStep(b, i, r, lateSum);
    }
    lateWritePosition = w;

    for (int g = 0; g < groups; ++g)
    {
        LateLine* lines = late + 4 * g;
        const int count = lineCount - 4 * g;
        storeLinesField(lines, &LateLine::output, output[g], count);
        alignas(32) double hx1[4], hx2[4], hy1[4], hy2[4];
        _mm256_store_pd(hx1, x1[g]);
        _mm256_store_pd(hx2, x2[g]);
        _mm256_store_pd(hy1, y1[g]);
        _mm256_store_pd(hy2, y2[g]);
        for (int l = 0; l < count && l < 4; ++l)
        {
            lines[l].highPass.x1 = hx1[l];
            lines[l].highPass.x2 = hx2[l];
            lines[l].highPass.y1 = hy1[l];
            lines[l].highPass.y2 = hy2[l];
        }
    }
}

void Reverb::renderLinesSideBySide(const Block& b, int lineCount) noexcept
{
    if (lineCount == numberOfLateLines)
        renderLinesSideBySide<numberOfLateLines>(b);
    else
        renderLinesSideBySide<economyLateLines>(b);
}
#endif
} // namespace QorlReverb
