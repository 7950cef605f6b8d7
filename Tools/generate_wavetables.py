#!/usr/bin/env python3
"""Writes the factory wavetables into Resources/Wavetables (run from the repository root).

Each file "<number> <name>.wdf" holds one cycle of one waveform at 11 mip levels, 2048, 1024, ...,
2 values, as little-endian 32-bit floats one level after the other (16,376 bytes, no header).

Level k (n = 2048 / 2^k values) holds the harmonics 1 .. n / 4 only. The oscillator plays level k
for pitches up to rate x 2^(k - 10), where n / 4 harmonics reach at most half the rate, so no level
ever aliases. Every level of one wavetable is scaled by the same factor, chosen so that level 0
peaks at 0.5 (the level of the analog oscillator), and holds no DC.

A waveform is given either by its harmonics (amplitude and phase of the sines) or as a function of
the phase 0..1, whose harmonics are measured with a discrete Fourier transform over 16,384 points
(the harmonics used lie far below that, so the measurement error stays near -80 dB).

Python 3 standard library only; the output is the same on every run.
"""
import cmath
import math
import struct
from pathlib import Path

LEVELS = 11
LARGEST = 2048
MAX_HARMONIC = LARGEST // 4
ANALYSIS_POINTS = 16384
TARGET_PEAK = 0.5
OUT = Path("Resources/Wavetables")


def fft(values, inverse=False):
    """Iterative radix-2 FFT of a list of complex numbers (its length a power of two)."""
    n = len(values)
    data = list(values)
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            data[i], data[j] = data[j], data[i]
    size = 2
    sign = 1 if inverse else -1
    while size <= n:
        step = cmath.exp(sign * 2j * math.pi / size)
        for start in range(0, n, size):
            w = 1.0
            half = size // 2
            for k in range(start, start + half):
                a, b = data[k], data[k + half] * w
                data[k], data[k + half] = a + b, a - b
                w *= step
        size *= 2
    return data


def spectrum_of(shape):
    """Complex amplitudes c[h], h = 1..MAX_HARMONIC, of a function of the phase: the waveform is
    the sum over h of Re(c[h] e^(2 pi i h phase))."""
    samples = [complex(shape(i / ANALYSIS_POINTS)) for i in range(ANALYSIS_POINTS)]
    bins = fft(samples)
    return [0j] + [2 * bins[h] / ANALYSIS_POINTS for h in range(1, MAX_HARMONIC + 1)]


def sines(amplitudes):
    """Complex amplitudes of sum over h of amplitudes[h] sin(2 pi h phase); amplitudes is a dict."""
    c = [0j] * (MAX_HARMONIC + 1)
    for h, a in amplitudes.items():
        if 1 <= h <= MAX_HARMONIC:
            c[h] = -1j * a
    return c


def schroeder(amplitudes):
    """Like sines, with the phases pi h^2 / H spread so that many equal harmonics do not pile up
    into one spike (a crest factor near that of a sine instead of one that grows with H)."""
    count = max(amplitudes)
    return [0j] + [amplitudes.get(h, 0.0) * -1j * cmath.exp(1j * math.pi * h * h / count)
                   for h in range(1, MAX_HARMONIC + 1)]


def level(c, size):
    """One cycle of `size` values holding the harmonics up to size / 4."""
    bins = [0j] * size
    for h in range(1, size // 4 + 1):
        bins[h] = c[h] / 2
        bins[size - h] = c[h].conjugate() / 2
    return [v.real for v in fft(bins, inverse=True)]


def formant(peaks, fundamental_hz=110.0):
    """Harmonic amplitudes of a voice at `fundamental_hz` through resonances (centre Hz, width Hz,
    gain); the formants then move with the pitch, as wavetable formants do."""
    amplitudes = {}
    for h in range(1, MAX_HARMONIC + 1):
        f = h * fundamental_hz
        amplitudes[h] = sum(g / (1 + ((f - centre) / width) ** 2) for centre, width, g in peaks) / math.sqrt(h)
    return sines(amplitudes)


def pulse(width):
    return spectrum_of(lambda p: 1.0 if p < width else -1.0)


WAVETABLES = [
    (1, "Sine", sines({1: 1.0})),
    (2, "Triangle", sines({h: (-1) ** ((h - 1) // 2) / h ** 2 for h in range(1, MAX_HARMONIC + 1, 2)})),
    (3, "Saw", sines({h: 1.0 / h for h in range(1, MAX_HARMONIC + 1)})),
    (4, "Square", sines({h: 1.0 / h for h in range(1, MAX_HARMONIC + 1, 2)})),
    (5, "Pulse 25", pulse(0.25)),
    (6, "Pulse 10", pulse(0.10)),
    (7, "Half Sine", spectrum_of(lambda p: max(0.0, math.sin(2 * math.pi * p)))),
    (8, "Organ", sines({1: 1.0, 2: 0.8, 3: 0.6, 4: 0.5, 6: 0.35, 8: 0.3, 10: 0.15, 12: 0.1, 16: 0.08})),
    (9, "Reed", sines({1: 1.0, 3: 0.75, 5: 0.5, 7: 0.14, 9: 0.5, 11: 0.12, 13: 0.17, 15: 0.08, 17: 0.05})),
    (10, "Vowel A", formant([(800, 80, 1.0), (1150, 90, 0.5), (2900, 120, 0.25), (3900, 130, 0.1)])),
    (11, "Vowel E", formant([(400, 60, 1.0), (1600, 80, 0.4), (2700, 120, 0.3), (3300, 120, 0.1)])),
    (12, "Vowel I", formant([(250, 60, 1.0), (1750, 90, 0.3), (2600, 100, 0.3), (3050, 120, 0.2)])),
    (13, "Vowel O", formant([(450, 70, 1.0), (800, 80, 0.6), (2830, 100, 0.1), (3800, 130, 0.05)])),
    (14, "Vowel U", formant([(325, 50, 1.0), (700, 60, 0.4), (2530, 170, 0.05), (3500, 180, 0.02)])),
    (15, "Bright", schroeder({h: 1.0 / math.sqrt(h) for h in range(1, MAX_HARMONIC + 1)})),
    (16, "Soft Saw", sines({h: math.exp(-h / 12.0) / h for h in range(1, MAX_HARMONIC + 1)})),
    (17, "Even", sines({h: (1.0 if h == 1 else 1.0 / h) for h in [1] + list(range(2, MAX_HARMONIC + 1, 2))})),
    (18, "Glass", sines({h * h: 1.0 / h for h in range(1, 23)})),
    (19, "Sync Saw", spectrum_of(lambda p: 1.0 - 2.0 * ((2.5 * p) % 1.0))),
    (20, "Additive Bell", sines({1: 1.0, 2: 0.6, 5: 0.5, 7: 0.4, 11: 0.35, 13: 0.25, 17: 0.2, 19: 0.15, 23: 0.1})),
]


def write(number, name, c):
    levels = [level(c, LARGEST >> k) for k in range(LEVELS)]
    scale = TARGET_PEAK / max(abs(v) for v in levels[0])
    data = b"".join(struct.pack("<%df" % len(values), *(v * scale for v in values)) for values in levels)
    assert len(data) == 16376
    (OUT / f"{number:02d} {name}.wdf").write_bytes(data)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for stale in OUT.glob("*.wdf"):
        stale.unlink()
    for number, name, c in WAVETABLES:
        write(number, name, c)


if __name__ == "__main__":
    main()
