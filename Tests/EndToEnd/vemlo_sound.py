"""What the application plays: recordings of its JACK ports through jack_rec, and their pitch and
level. Only the standard library is used."""

import math
import os
import struct
import subprocess
import wave

from vemlo_harness import Failure, stop, wait_for


def record(jack_name, ports, seconds, path, while_recording):
    """Records the ports with jack_rec; runs while_recording() once jack_rec is connected."""
    env = dict(os.environ, JACK_DEFAULT_SERVER=jack_name, JACK_NO_START_SERVER="1")

    def ports_exist():
        listing = subprocess.run(["jack_lsp"], env=env, capture_output=True, text=True).stdout.split()
        return all(port in listing for port in ports)

    wait_for(ports_exist, 20, "the JACK ports %s" % ", ".join(ports))
    recorder = subprocess.Popen(["jack_rec", "-f", path, "-d", str(seconds), "-b", "16", *ports], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        def connected():
            listing = subprocess.run(["jack_lsp", "-c", "jackrec"], env=env, capture_output=True, text=True).stdout
            return all(port in listing for port in ports)

        wait_for(connected, 20, "jack_rec to connect to %s" % ", ".join(ports))
        while_recording()
        recorder.wait(seconds + 30)
    finally:
        stop(recorder)
    with wave.open(path) as file:
        frames = file.readframes(file.getnframes())
        channels, rate = file.getnchannels(), file.getframerate()
    samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
    return [samples[c::channels] for c in range(channels)], rate


def pitch_hz(samples, rate):
    """The fundamental of the loudest stretch: autocorrelation over 2048 frames from the middle of
    the part above a tenth of the peak, first lag within 10 % of the best, refined by a parabola."""
    peak = max(abs(v) for v in samples)
    if peak == 0:
        raise Failure("the recording is silent")
    loud = [i for i, v in enumerate(samples) if abs(v) > peak / 10]
    start = (loud[0] + loud[-1]) // 2 - 1024
    window = samples[start:start + 2048 + 1000]
    mean = sum(window) / len(window)
    window = [v - mean for v in window]

    def correlation(lag):
        return sum(window[i] * window[i + lag] for i in range(2048))

    lags = range(rate // 2000, rate // 60)
    values = {lag: correlation(lag) for lag in range(lags.start - 1, lags.stop + 1)}
    best = max(values[lag] for lag in lags)
    for lag in lags:
        if values[lag] >= 0.9 * best and values[lag] >= values[lag - 1] and values[lag] >= values[lag + 1]:
            left, middle, right = values[lag - 1], values[lag], values[lag + 1]
            bend = left - 2 * middle + right
            shift = 0.5 * (left - right) / bend if bend != 0 else 0.0
            return rate / (lag + shift)
    raise Failure("no period found")


def rms(samples):
    return math.sqrt(sum(v * v for v in samples) / max(1, len(samples)))
