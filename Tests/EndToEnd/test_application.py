#!/usr/bin/env python3
"""End-to-end test of the Vemlo application, run as a player meets it, under a private X server and
a private JACK server on the dummy back end.

1. First start: the window comes up centred; "s" held in the window plays note 72 out of the JACK
   ports at its pitch; the window is moved and closed; the settings file holds its four keys.
   On the way, Options > Audio & Midi Settings opens the dialog, with the device state stored first.
2. Second start: the window is where it was left and the stored state is back. The editor's panels
   that would change the sound do not exist yet, so the test edits the stored state as they would
   (oscillator 1 an octave up, the OSC receiver on): note 72 sounds an octave higher and the
   receiver listens on its port. Options > Reset brings the first sound back and the receiver off,
   and closing stores that.
3. A start with no audio server and no sound card, over a damaged settings file: the window comes
   up and says that no audio device is open; the damaged file is set aside and a good one written.

Usage: test_application.py <the application, e.g. build/Vemlo>"""

import os
import socket
import sys
import time

import vemlo_harness as harness
import vemlo_sound as sound
import vemlo_stored as stored
from vemlo_harness import Failure

NOTE_72_HZ = 440.0 * 2 ** ((72 - 69) / 12)
# A semitone is 5.9 %; an engine that took 48 kHz for 44.1 kHz would be 8.8 % sharp.
PITCH_TOLERANCE = 0.01
HOLD_SECONDS = 1.0  # how long the player holds the key
MOVED_TO = (150, 90)
SETTINGS_KEYS = {"audioDeviceState", "filterState", "windowX", "windowY"}
NOTICE_YELLOW = (211, 207, 22)
DAMAGED_SETTINGS = b"<?xml version='1.0'?><PROPERTIES><VALUE name='windowX' val='1"


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok:", message, flush=True)


def note_72_pitch(app, jack, folder):
    """Holds "s" in the focused window while recording the JACK outputs; the left channel's pitch."""
    app.x11.focus(app.window)

    def press():
        app.x11.key_down("s")
        time.sleep(HOLD_SECONDS)
        app.x11.key_up("s")

    channels, rate = sound.record(jack, ["Vemlo:out_1", "Vemlo:out_2"], 4, os.path.join(folder, "note.wav"), press)
    if sound.rms(channels[0]) < 30:
        raise Failure("note 72 made no sound (left channel RMS %.1f of 32768)" % sound.rms(channels[0]))
    return sound.pitch_hz(channels[0], rate)


def notice_share(app):
    """The share of the strip over the bottom of the content in the notice's yellow."""
    (_, _), (width, height) = app.x11.geometry(app.window)
    pixel = app.x11.capture(app.window, (width, height))
    samples = [pixel(x, y) for y in range(height - 25, height - 5, 5) for x in range(0, width - 200, 7)]
    near = [p for p in samples if all(abs(a - b) <= 12 for a, b in zip(p, NOTICE_YELLOW))]
    return len(near) / len(samples)


def first_start(executable, home, x11, jack, folder):
    with harness.running(executable, home, x11, jack) as app:
        (x, y), (width, height) = x11.geometry(app.window)
        screen_width, screen_height = x11.screen_size()
        check(abs(x - (screen_width - width) // 2) <= 1 and abs(y - (screen_height - height) // 2) <= 1,
              "first start: the window is centred (%d, %d; %dx%d)" % (x, y, width, height))
        pitch = note_72_pitch(app, jack, folder)
        check(abs(pitch / NOTE_72_HZ - 1) < PITCH_TOLERANCE,
              "\"s\" plays note 72 out of JACK: %.2f Hz for %.2f Hz" % (pitch, NOTE_72_HZ))
        check(notice_share(app) < 0.05, "with a device open the window shows no notice")
        app.choose_from_menu(0)
        dialog = harness.wait_for(lambda: x11.find_window(app.process.pid, "Audio & Midi Settings"), 20, "the dialog")
        check(dialog is not None, "Options > Audio & Midi Settings opens the settings dialog")
        check("audioDeviceState" in stored.read_settings(home), "the device state is stored before the dialog opens")
        x11.focus(dialog)
        x11.xdotool("key", "Escape")
        harness.wait_for(lambda: x11.find_window(app.process.pid, "Audio & Midi Settings") is None, 20,
                         "the dialog to close")
        print("ok: the escape key closes the dialog")
        x11.move(app.window, *MOVED_TO)
        check(app.close() == 0, "the close request quits the application")
    values = stored.read_settings(home)
    check(SETTINGS_KEYS <= set(values), "the settings file holds %s" % ", ".join(sorted(SETTINGS_KEYS)))
    check((values["windowX"], values["windowY"]) == tuple(map(str, MOVED_TO)),
          "the window's position is stored (%s, %s)" % (values["windowX"], values["windowY"]))


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("0.0.0.0", 0))
        return probe.getsockname()[1]


def udp_port_bound(port):
    with open("/proc/net/udp") as table:
        return any(int(line.split()[1].split(":")[1], 16) == port for line in list(table)[1:])


def edit_stored_state(home, port):
    values = stored.read_settings(home)
    document = stored.state_xml(stored.juce_base64_decode(values["filterState"]))
    oscillator = document.find("./Vemlo_Preset/module[@name='AnalogOscillator'][@number='1']")
    if oscillator is None or oscillator.get("CoarseTune") is None:
        raise Failure("the stored sound has no first analog oscillator")
    oscillator.set("CoarseTune", "0.75")  # -24..+24 semitones: +12
    document.set("oscenabled", "1")
    document.set("oscport", str(port))
    values["filterState"] = stored.juce_base64_encode(stored.state_block(document))
    stored.write_settings(home, values)


def second_start(executable, home, x11, jack, folder):
    port = free_udp_port()
    edit_stored_state(home, port)
    with harness.running(executable, home, x11, jack) as app:
        position, _ = x11.geometry(app.window)
        check(position == MOVED_TO, "second start: the window is where it was left %s" % (position,))
        pitch = note_72_pitch(app, jack, folder)
        check(abs(pitch / (2 * NOTE_72_HZ) - 1) < PITCH_TOLERANCE,
              "the stored sound is back: note 72 an octave up, %.2f Hz" % pitch)
        check(udp_port_bound(port), "the stored OSC receiver listens on port %d" % port)
        app.choose_from_menu(1)
        pitch = note_72_pitch(app, jack, folder)
        check(abs(pitch / NOTE_72_HZ - 1) < PITCH_TOLERANCE,
              "Options > Reset brings back the first sound: note 72 at %.2f Hz" % pitch)
        check(not udp_port_bound(port), "after Reset the OSC receiver is off")
        check(app.close() == 0, "the close request quits the application")
    document = stored.state_xml(stored.juce_base64_decode(stored.read_settings(home)["filterState"]))
    oscillator = document.find("./Vemlo_Preset/module[@name='AnalogOscillator'][@number='1']")
    check(oscillator is not None and oscillator.get("CoarseTune") == "0.5" and document.get("oscenabled") == "0",
          "closing stores the state after Reset")


def has_sound_card():
    try:
        with open("/proc/asound/cards") as cards:
            return "no soundcards" not in cards.read()
    except OSError:
        return False


def start_without_audio(executable, home, x11):
    if has_sound_card():
        print("skipped: the start without any audio device (this machine has a sound card)")
        return
    path = stored.settings_path(home)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as damaged:
        damaged.write(DAMAGED_SETTINGS)
    with harness.running(executable, home, x11, "vemlo-e2e-no-server-%d" % os.getpid()) as app:
        print("ok: no audio server, no sound card, a damaged settings file: the window is up")
        shares = []
        harness.wait_for(lambda: shares.append(notice_share(app)) or shares[-1] > 0.5, 20, "the notice")
        share = shares[-1]
        check(share > 0.5, "the window says that no audio device is open (%.0f %% of its strip)" % (100 * share))
        with open(path + ".unreadable", "rb") as aside:
            check(aside.read() == DAMAGED_SETTINGS, "the damaged settings file is set aside unchanged")
        check(app.close() == 0, "the close request quits the application")
    check(SETTINGS_KEYS <= set(stored.read_settings(home)), "a readable settings file is written in its place")


def main():
    if len(sys.argv) != 2 or not os.access(sys.argv[1], os.X_OK):
        sys.exit("usage: test_application.py <the Vemlo executable>")
    executable = os.path.abspath(sys.argv[1])
    started = time.monotonic()
    with harness.machine_lock(), harness.x_display() as display:
        x11 = harness.X11(display)
        homes = [harness.temporary_home() for _ in range(2)]
        work, remove_work = harness.temporary_home()
        try:
            with harness.jack_server("vemlo-e2e-%d" % os.getpid()) as jack:
                first_start(executable, homes[0][0], x11, jack, work)
                second_start(executable, homes[0][0], x11, jack, work)
            start_without_audio(executable, homes[1][0], x11)
        except (Failure, OSError, KeyError) as failure:
            print("FAILED:", failure, file=sys.stderr)
            return 1
        finally:
            for _, remove in homes:
                remove()
            remove_work()
    print("end-to-end test passed in %.1f s" % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
