// Before JUCE's first connection to the X display: the window-manager atoms JUCE only looks up are
// interned, so that windows work on a bare X server with no window manager (a fresh Xvfb); and a
// run without a display is refused at once rather than left to JUCE's default display, which may be
// somebody else's.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace
{
const char* const atomNames[] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_TAKE_FOCUS",
    "WM_CHANGE_STATE",
    "WM_STATE",
    "_NET_WM_PING",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_ALLOWED_ACTIONS",
    "_NET_WM_ACTION_MINIMIZE",
    "_NET_WM_ACTION_CLOSE",
    "_MOTIF_WM_HINTS",
};

/** Opens the display of DISPLAY for the program's life and interns the atoms on it. */
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0' || (display = XOpenDisplay(name)) == nullptr)
        {
            std::fprintf(stderr, "vemlo_editor_e2e: no X display (run it through scripts/editor-e2e.sh)\n");
            std::exit(2);
        }
        for (const char* atom : atomNames)
            XInternAtom(display, atom, False);
        XSync(display, False);
    }
    ~WindowManagerAtoms() { XCloseDisplay(display); }

    Display* display = nullptr;
};

const WindowManagerAtoms atoms;
} // namespace
