#pragma once

// Measurements of rendered sound, the way a listener would judge it.

#include <cstddef>
#include <vector>

namespace probes
{
using std::size_t;
}
namespace probes
{
float rms(const std::vector<float>& x, size_t from = 0, size_t to = 0);
float peak(const std::vector<float>& x, size_t from = 0, size_t to = 0);
float mean(const std::vector<float>& x, size_t from = 0, size_t to = 0);
/** Largest jump between neighbouring samples (clicks). */
float largestStep(const std::vector<float>& x, size_t from = 0, size_t to = 0);
bool allFinite(const std::vector<float>& x);
/** Frequency from rising zero crossings (with linear interpolation between samples). */
double zeroCrossingFrequency(const std::vector<float>& x, double sampleRate, size_t from = 0);
/** Amplitude of the component at `frequencyHz` (a single-bin DFT with a Hann window). */
double amplitudeAt(const std::vector<float>& x, double sampleRate, double frequencyHz, size_t from = 0, size_t to = 0);
/** Frequency of the strongest spectral peak between loHz and hiHz, searched in steps of stepHz. */
double peakFrequency(const std::vector<float>& x, double sampleRate, double loHz, double hiHz, double stepHz, size_t from = 0);
/** Level in dB of a linear amplitude (floor -300 dB). */
double toDb(double linear);
} // namespace probes
