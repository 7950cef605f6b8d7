"""Drives the real Vemlo application from outside, as a player meets it: a private X server (Xvfb),
a private JACK server on the dummy back end, key presses, clicks and window moves through xdotool,
the window manager's close request and screenshots through ImageMagick. vemlo_sound records what
it plays, vemlo_stored reads and writes what it stores.

Every wait polls a condition with a deadline; nothing waits a fixed time for something to happen.
Only the standard library is used."""

import contextlib
import ctypes
import fcntl
import os
import re
import shutil
import subprocess
import tempfile
import time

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


def temporary_home():
    home = tempfile.mkdtemp(prefix="vemlo-home-")
    return home, lambda: shutil.rmtree(home, ignore_errors=True)
