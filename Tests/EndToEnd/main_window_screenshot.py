#!/usr/bin/env python3
"""Writes a PNG of the application's main window as it first comes up, under a private X server
with a dummy JACK server for its audio device, in a fresh home folder that holds the factory
wavetables, installed as a player's first run installs them.

Also writes, beside it, the window with its Options menu open (<name>-menu.png) and the audio and
MIDI settings dialog that menu opens (<name>-audio-settings.png).

Usage: main_window_screenshot.py <the Vemlo executable> <PNG file>"""

import os
import subprocess
import sys
import time

import vemlo_harness as harness


def painted(app, size, window=None):
    """True once the window (the main one by default) shows more than one colour and two captures in a
    row agree."""
    window = window or app.window
    first = app.x11.capture(window, size)
    second = app.x11.capture(window, size)
    points = [(x, y) for y in range(0, size[1], 16) for x in range(0, size[0], 16)]
    colours = {first(x, y) for x, y in points}
    return len(colours) > 1 and all(first(x, y) == second(x, y) for x, y in points)


INSTALL_WAVETABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                                  "install-wavetables.sh")


def install_wavetables(home):
    """The factory wavetables in the support folder under `home`, by the script a player runs."""
    result = subprocess.run([INSTALL_WAVETABLES], env=dict(os.environ, HOME=home), stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT)
    if result.returncode != 0:
        raise harness.Failure("installing the factory wavetables failed: %s" % result.stdout.decode(errors="replace"))


def photograph_options(app, stem):
    """The Options menu open over the window, then the settings dialog its first item opens."""
    x11 = app.x11
    (x, y), (width, height) = x11.geometry(app.window)
    menu = app.open_menu()
    (left, top), (menu_width, menu_height) = x11.geometry(menu)
    # The menu and the window's top left corner it opens over, as the screen shows them.
    crop = "%dx%d+%d+%d" % (max(left + menu_width, x + 320) - x, max(top + menu_height, y + 120) - y, x, y)
    time.sleep(0.5)
    subprocess.run(["import", "-display", x11.display, "-window", "root", "-crop", crop, "+repage",
                    stem + "-menu.png"], check=True, timeout=30)
    print("wrote", stem + "-menu.png")
    x11.xdotool("key", "Escape")
    harness.wait_for(lambda: x11.find_window(app.process.pid, "menu") is None, 20, "the menu to close")
    app.choose_from_menu(0)
    dialog = harness.wait_for(lambda: x11.find_window(app.process.pid, "Audio & Midi Settings"), 20, "the dialog")
    _, size = x11.geometry(dialog)
    harness.wait_for(lambda: painted(app, size, dialog), 30, "the dialog to be painted")
    x11.capture_png(dialog, stem + "-audio-settings.png")
    print("wrote", stem + "-audio-settings.png")
    x11.focus(dialog)
    x11.xdotool("key", "Escape")
    harness.wait_for(lambda: x11.find_window(app.process.pid, "Audio & Midi Settings") is None, 20,
                     "the dialog to close")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    executable, target = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    home, remove_home = harness.temporary_home()
    try:
        install_wavetables(home)
        with harness.machine_lock(), harness.x_display() as display:
            x11 = harness.X11(display)
            with harness.jack_server("vemlo-shot-%d" % os.getpid()) as jack:
                with harness.running(executable, home, x11, jack) as app:
                    _, size = x11.geometry(app.window)
                    harness.wait_for(lambda: painted(app, size), 30, "the window to be painted")
                    x11.capture_png(app.window, target)
                    photograph_options(app, os.path.splitext(target)[0])
                    app.close()
    except harness.Failure as failure:
        sys.exit("main_window_screenshot: %s" % failure)
    finally:
        remove_home()
    print("wrote", target)


if __name__ == "__main__":
    main()
