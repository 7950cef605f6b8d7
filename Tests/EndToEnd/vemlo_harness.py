"""Drives the real Vemlo application from outside, as a player meets it: a private X server (Xvfb),
a private JACK server on the dummy back end, key presses and window moves through xdotool, the
window manager's close request, recordings through jack_rec and screenshots through ImageMagick.

Every wait polls a condition with a deadline; nothing waits a fixed time for something to happen.
Only the standard library is used."""

import contextlib
import ctypes
import fcntl
import math
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import wave
import xml.etree.ElementTree as ElementTree

WINDOW_TITLE = "Vemlo-Standalone"
SCREEN = "1600x1200x24"
MENU_TITLE_OFFSET = (30, 12)  # "Options" in the window's menu bar, from the window's corner
MENU_ITEM_HEIGHT = 20  # JUCE names its popup menu windows "menu"
JUCE_FAILURES = ("JUCE Assertion failure", "Leaked objects detected")


class Failure(Exception):
    pass


def wait_for(condition, timeout, what, interval=0.05):
    """Polls condition() until it answers something true; returns that answer or fails."""
    deadline = time.monotonic() + timeout
    while True:
        answer = condition()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def stop(process, timeout=10):
    """Ends a process this harness started, by its own handle."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


@contextlib.contextmanager
def machine_lock():
    """One end-to-end run at a time per machine: the application allows one instance (a lock
    file in /var/tmp), and JACK clients of one name clash when they start at once."""
    with open(os.path.join(tempfile.gettempdir(), "vemlo-end-to-end.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


@contextlib.contextmanager
def x_display():
    """The display named by VEMLO_TEST_DISPLAY (CI starts one), else a private Xvfb. Never the
    player's own desktop, where the keys would land in the player's windows."""
    given = os.environ.get("VEMLO_TEST_DISPLAY")
    if given:
        yield given
        return
    log = tempfile.TemporaryFile()
    read_end, write_end = os.pipe()
    # -noreset: a server that resets whenever its last client leaves refuses the next one for a
    # moment. It still starts without the window-manager atoms, which the application must make.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", SCREEN,
                               "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=log, stderr=log)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as numbers:
            display = ":" + numbers.readline().strip()

        def accepting():
            if server.poll() is not None:
                log.seek(0)
                raise Failure("Xvfb ended (%d): %s" % (server.returncode, log.read().decode(errors="replace")))
            return X11(display).screen_size() != (0, 0)

        wait_for(accepting, 20, "Xvfb on %s to accept clients" % display)
        yield display
    finally:
        stop(server)


@contextlib.contextmanager
def jack_server(name):
    """A JACK server of its own name on the dummy back end at 48 kHz."""
    server = subprocess.Popen(["jackd", "--no-realtime", "-n", name, "-d", "dummy", "-r", "48000", "-p", "256"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        subprocess.run(["jack_wait", "-s", name, "-w", "-t", "20"], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        yield name
    finally:
        stop(server)


class X11:
    """What the window manager and the player's hands do to a window."""

    def __init__(self, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)

    def xdotool(self, *arguments, timeout=20):
        done = subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True, timeout=timeout)
        return done.stdout if done.returncode == 0 else None

    def find_window(self, pid, title):
        pattern = "^%s$" % re.sub(r"([.^$*+?()\[\]{}\\|])", r"\\\1", title)  # an extended regular expression
        found = self.xdotool("search", "--all", "--onlyvisible", "--pid", str(pid), "--name", pattern)
        return int(found.split()[0]) if found else None

    def geometry(self, window):
        text = self.xdotool("getwindowgeometry", str(window)) or ""
        position = re.search(r"Position: (-?\d+),(-?\d+)", text)
        size = re.search(r"Geometry: (\d+)x(\d+)", text)
        if not position or not size:
            raise Failure("no geometry for window %d" % window)
        return tuple(map(int, position.groups())), tuple(map(int, size.groups()))

    def screen_size(self):
        """(0, 0) while the display does not answer."""
        return tuple(map(int, (self.xdotool("getdisplaygeometry") or "0 0").split()))

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", str(window))

    def move(self, window, x, y):
        self.xdotool("windowmove", "--sync", str(window), str(x), str(y))

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def request_close(self, window):
        """Sends WM_DELETE_WINDOW, as a window manager does when the player clicks the close button."""
        library = ctypes.cdll.LoadLibrary("libX11.so.6")
        library.XOpenDisplay.restype = ctypes.c_void_p
        library.XOpenDisplay.argtypes = [ctypes.c_char_p]
        library.XInternAtom.restype = ctypes.c_ulong
        library.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        library.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        library.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        library.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

        connection = library.XOpenDisplay(self.display.encode())
        if not connection:
            raise Failure("cannot open display %s" % self.display)
        try:
            event = Event()
            event.client.type = 33  # ClientMessage
            event.client.window = window
            event.client.message_type = library.XInternAtom(connection, b"WM_PROTOCOLS", 0)
            event.client.format = 32
            event.client.data[0] = library.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
            library.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
            library.XSync(connection, 0)
        finally:
            library.XCloseDisplay(connection)

    def capture(self, window, size):
        """The window's pixels: a function of (x, y) answering (r, g, b)."""
        width, height = size
        raw = subprocess.run(["import", "-display", self.display, "-window", str(window), "-depth", "8", "rgb:-"],
                             capture_output=True, timeout=30).stdout
        if len(raw) != width * height * 3:
            raise Failure("screenshot of %d bytes for a %dx%d window" % (len(raw), width, height))
        return lambda x, y: tuple(raw[(y * width + x) * 3:(y * width + x) * 3 + 3])

    def capture_png(self, window, path):
        subprocess.run(["import", "-display", self.display, "-window", str(window), path], check=True, timeout=30)


class Application:
    """One run of the application with its own HOME, on a given display and JACK server name."""

    def __init__(self, executable, home, x11, jack_name):
        self.x11 = x11
        env = dict(os.environ, HOME=home, DISPLAY=x11.display, JACK_DEFAULT_SERVER=jack_name,
                   JACK_NO_START_SERVER="1")
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen([executable], env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.window = wait_for(self._window_or_exit, 60, "the main window")

    def _window_or_exit(self):
        if self.process.poll() is not None:
            raise Failure("the application exited (%d) before its window appeared (is another Vemlo running?)\n%s"
                          % (self.process.returncode, self.output()))
        return self.x11.find_window(self.process.pid, WINDOW_TITLE)

    def choose_from_menu(self, item):
        """Opens the window's "Options" menu with a click and clicks its item number `item` (from 0)."""
        (x, y), _ = self.x11.geometry(self.window)
        self.x11.xdotool("mousemove", str(x + MENU_TITLE_OFFSET[0]), str(y + MENU_TITLE_OFFSET[1]), "click", "1")
        menu = wait_for(lambda: self.x11.find_window(self.process.pid, "menu"), 20, "the Options menu")
        (left, top), _ = self.x11.geometry(menu)
        self.x11.xdotool("mousemove", str(left + 30), str(top + MENU_ITEM_HEIGHT * item + MENU_ITEM_HEIGHT // 2))

        # JUCE ignores a click that comes too soon after the menu opened: click until it closes.
        def clicked():
            if self.x11.find_window(self.process.pid, "menu") is None:
                return True
            self.x11.xdotool("click", "1")
            return False

        wait_for(clicked, 20, "the menu to take the click", interval=0.1)

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def close(self, timeout=30):
        """Closes the window as the player does and waits for the program to end; its exit code.
        JUCE only prints its assertions and leaked objects: either fails the run."""
        self.x11.request_close(self.window)
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            stop(self.process)
            raise Failure("the application did not quit within %d s of the close request" % timeout)
        for marker in JUCE_FAILURES:
            if marker in self.output():
                raise Failure("the application printed \"%s\"" % marker)
        return code

    def kill(self):
        stop(self.process)


@contextlib.contextmanager
def running(executable, home, x11, jack_name):
    """The application while the block runs; a failure inside carries the program's output."""
    app = Application(executable, home, x11, jack_name)
    try:
        yield app
    except Failure as failure:
        raise Failure("%s\n--- the application's output ---\n%s" % (failure, app.output())) from None
    finally:
        app.kill()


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


# ---- The settings file and the processor's state block -------------------------------------------

def settings_path(home):
    return os.path.join(home, ".config", "Vemlo", "Vemlo.settings")


def read_settings(home):
    """The settings file's values by key; JUCE stores an XML value as a child element."""
    values = {}
    for entry in ElementTree.parse(settings_path(home)).getroot().iter("VALUE"):
        child = list(entry)
        values[entry.get("name")] = ElementTree.tostring(child[0], encoding="unicode") if child else entry.get("val")
    return values


def write_settings(home, values):
    root = ElementTree.Element("PROPERTIES")
    for name, value in values.items():
        ElementTree.SubElement(root, "VALUE", name=name, val=value)
    os.makedirs(os.path.dirname(settings_path(home)), exist_ok=True)
    ElementTree.ElementTree(root).write(settings_path(home), encoding="UTF-8", xml_declaration=True)


# JUCE's MemoryBlock base64: "<byte count>.<characters>", six bits per character, low bits first.
JUCE_BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def juce_base64_decode(text):
    count, characters = text.split(".", 1)
    number = 0
    for index, character in enumerate(characters):
        number |= JUCE_BASE64.index(character) << (6 * index)
    return (number & ((1 << (8 * int(count))) - 1)).to_bytes(int(count), "little")


def juce_base64_encode(data):
    number = int.from_bytes(data, "little")
    characters = (len(data) * 8 + 5) // 6
    return "%d.%s" % (len(data), "".join(JUCE_BASE64[(number >> (6 * i)) & 63] for i in range(characters)))


def state_xml(block):
    """The document of a state block: the tag "VC2!", a little-endian length, the UTF-8 text."""
    if block[:4] != b"VC2!":
        raise Failure("the state block does not start with VC2!")
    length = struct.unpack("<I", block[4:8])[0]
    return ElementTree.fromstring(block[8:8 + length].rstrip(b"\0").decode())


def state_block(document):
    text = ElementTree.tostring(document, encoding="unicode").encode()
    return b"VC2!" + struct.pack("<I", len(text)) + text + b"\0\0"


def temporary_home():
    home = tempfile.mkdtemp(prefix="vemlo-home-")
    return home, lambda: shutil.rmtree(home, ignore_errors=True)
