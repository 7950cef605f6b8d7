#!/usr/bin/env python3
"""Writes a PNG of the application's main window as it first comes up, under a private X server
with a dummy JACK server for its audio device, in a fresh home folder.

Usage: main_window_screenshot.py <the Vemlo executable> <PNG file>"""

import os
import sys

import vemlo_harness as harness


def painted(app, size):
    """True once the window shows more than one colour and two captures in a row agree."""
    first = app.x11.capture(app.window, size)
    second = app.x11.capture(app.window, size)
    points = [(x, y) for y in range(0, size[1], 16) for x in range(0, size[0], 16)]
    colours = {first(x, y) for x, y in points}
    return len(colours) > 1 and all(first(x, y) == second(x, y) for x, y in points)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    executable, target = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    home, remove_home = harness.temporary_home()
    try:
        with harness.machine_lock(), harness.x_display() as display:
            x11 = harness.X11(display)
            with harness.jack_server("vemlo-shot-%d" % os.getpid()) as jack:
                with harness.running(executable, home, x11, jack) as app:
                    _, size = x11.geometry(app.window)
                    harness.wait_for(lambda: painted(app, size), 30, "the window to be painted")
                    x11.capture_png(app.window, target)
                    app.close()
    except harness.Failure as failure:
        sys.exit("main_window_screenshot: %s" % failure)
    finally:
        remove_home()
    print("wrote", target)


if __name__ == "__main__":
    main()
