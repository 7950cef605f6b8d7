// How the residuals are made: a Blackman-windowed sinc low-pass (cutoff 0.45 of the sample rate,
// 64 samples long, sampled at 64 points per sample) is turned into its minimum-phase twin through
// the real cepstrum (Smith, "Introduction to Digital Filters", appendix on minimum phase; the
// "minBLEP" of Brandt, "Hard sync without aliasing", ICMC 2001). The minimum-phase impulse keeps the
// low-pass magnitude (about -79 dB from half the sample rate on) but puts its energy near its start,
// so only 4 samples of look-ahead are needed. Its running integral is the band-limited step.
//
// The ideal step is placed at the impulse's centre of mass. That makes the step residual integrate
// to zero, so the slope residual (the integral of the band-limited step minus the ideal ramp) also
// returns to zero at its end instead of leaving a constant offset behind.

#include "Modules/BandLimitedSteps.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace
{
using Complex = std::complex<double>;

constexpr double pi = 3.14159265358979323846;
constexpr double cutoffCyclesPerSample = 0.45;
constexpr int prototypeSamples = 64;
// The cepstrum of the prototype is long-tailed: a transform 32 times the prototype's length keeps
// its time aliasing below the precision of the float tables.
constexpr int transformSize = 1 << 17;
// Floor of the log magnitude at the prototype's spectral zeros (-240 dB).
constexpr double magnitudeFloor = 1e-12;

void fourierTransform(std::vector<Complex>& data, bool inverse)
{
    const size_t n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = (inverse ? 2.0 : -2.0) * pi / static_cast<double>(length);
        const Complex rotation(std::cos(angle), std::sin(angle));
        for (size_t start = 0; start < n; start += length)
        {
            Complex twiddle(1.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const Complex even = data[start + k];
                const Complex odd = data[start + k + length / 2] * twiddle;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                twiddle *= rotation;
            }
        }
    }
    if (inverse)
        for (Complex& value : data)
            value /= static_cast<double>(n);
}

std::vector<double> windowedSinc(int length)
{
    std::vector<double> impulse(static_cast<size_t>(length));
    const double centre = (length - 1) / 2.0;
    for (int i = 0; i < length; ++i)
    {
        const double x = 2.0 * cutoffCyclesPerSample * (i - centre) / BandLimitedStepTables::phases;
        const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(pi * x) / (pi * x);
        const double phase = 2.0 * pi * i / (length - 1);
        const double blackman = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
        impulse[static_cast<size_t>(i)] = sinc * blackman;
    }
    return impulse;
}

std::vector<double> minimumPhase(const std::vector<double>& impulse)
{
    std::vector<Complex> spectrum(transformSize);
    std::copy(impulse.begin(), impulse.end(), spectrum.begin());
    fourierTransform(spectrum, false);
    for (Complex& value : spectrum)
        value = std::log(std::max(std::abs(value), magnitudeFloor));
    fourierTransform(spectrum, true);
    // Fold the real cepstrum onto positive quefrencies: that keeps the magnitude and makes the
    // phase minimal.
    for (size_t i = 1; i < transformSize / 2; ++i)
    {
        spectrum[i] *= 2.0;
        spectrum[transformSize - i] = 0.0;
    }
    spectrum[transformSize / 2] = spectrum[transformSize / 2].real();
    fourierTransform(spectrum, false);
    for (Complex& value : spectrum)
        value = std::exp(value);
    fourierTransform(spectrum, true);
    std::vector<double> result(impulse.size());
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = spectrum[i].real();
    return result;
}

void fillTables(BandLimitedStepTables& tables)
{
    constexpr int phases = BandLimitedStepTables::phases;
    const std::vector<double> impulse = minimumPhase(windowedSinc(prototypeSamples * phases));

    double area = 0.0, moment = 0.0;
    for (size_t i = 0; i < impulse.size(); ++i)
    {
        area += impulse[i];
        moment += static_cast<double>(i) * impulse[i];
    }
    // Running integral, normalised to end at exactly 1; integral[i] is the step at grid point i.
    std::vector<double> integral(impulse.size() + 1, 0.0);
    for (size_t i = 0; i < impulse.size(); ++i)
        integral[i + 1] = integral[i] + impulse[i] / area;

    // The impulse's sample i is centred at i + 0.5 on the grid of `integral`.
    const double centreOfMass = moment / area + 0.5;
    const auto bandLimitedStep = [&](int entry) {
        const double x = centreOfMass + (entry - BandLimitedStepTables::eventTap * phases);
        if (x <= 0.0)
            return 0.0;
        if (x >= static_cast<double>(impulse.size()))
            return 1.0;
        const auto i = static_cast<size_t>(x);
        return integral[i] + (integral[i + 1] - integral[i]) * (x - static_cast<double>(i));
    };
    const int eventEntry = BandLimitedStepTables::eventTap * phases;

    std::vector<double> stepResidual(BandLimitedStepTables::stepEntries);
    for (int e = 0; e < BandLimitedStepTables::stepEntries; ++e)
        stepResidual[static_cast<size_t>(e)] = bandLimitedStep(e) - (e >= eventEntry ? 1.0 : 0.0);
    for (int e = 0; e < BandLimitedStepTables::stepEntries; ++e)
    {
        // The entry just before the ideal step interpolates toward the band-limited step's next
        // value, not across the ideal jump: a correction that lands between those two entries
        // belongs to a sample before the naive step, and crossing the jump there would click.
        const double next = e + 1 < BandLimitedStepTables::stepEntries ? bandLimitedStep(e + 1) - (e >= eventEntry ? 1.0 : 0.0)
                                                                         : stepResidual[static_cast<size_t>(e)];
        tables.step_dd_table[e][0] = static_cast<float>(stepResidual[static_cast<size_t>(e)]);
        tables.step_dd_table[e][1] = static_cast<float>(next - stepResidual[static_cast<size_t>(e)]);
    }

    for (int phi = 0; phi < phases; ++phi)
        for (int m = 0; m < BandLimitedStepTables::stepTaps; ++m)
        {
            tables.stepRowResiduals[phi][m] = tables.step_dd_table[m * phases + phi][0];
            tables.stepRowDifferences[phi][m] = tables.step_dd_table[m * phases + phi][1];
        }

    // Integral of the band-limited step (trapezoids, in samples) minus the ideal ramp from tap 4.
    double rampIntegral = 0.0;
    for (int e = 0; e < BandLimitedStepTables::slopeEntries; ++e)
    {
        if (e > 0)
            rampIntegral += 0.5 * (bandLimitedStep(e) + bandLimitedStep(e - 1)) / phases;
        const double idealRamp = std::max(0.0, static_cast<double>(e - eventEntry) / phases);
        tables.slope_dd_table[e] = static_cast<float>(rampIntegral - idealRamp);
    }
}
} // namespace

const BandLimitedStepTables& bandLimitedStepTables()
{
    static const std::unique_ptr<BandLimitedStepTables> tables = [] {
        auto made = std::make_unique<BandLimitedStepTables>();
        fillTables(*made);
        return made;
    }();
    return *tables;
}
