#include "Standalone/Vemlo_WindowManagerAtoms.h"

#include <X11/Xlib.h>

// The atoms JUCE 7 looks up with "only if exists" and then writes or expects: the window-manager
// protocols and states, the window types and the decoration and action hints.
const char* const VemloWindowManagerAtoms::atomNames[] = {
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
    nullptr,
};

VemloWindowManagerAtoms::VemloWindowManagerAtoms()
{
    ::Display* opened = XOpenDisplay(nullptr);
    if (opened == nullptr)
        return;
    for (const char* const* name = atomNames; *name != nullptr; ++name)
        XInternAtom(opened, *name, False);
    XSync(opened, False);
    display = opened;
}

VemloWindowManagerAtoms::~VemloWindowManagerAtoms()
{
    if (display != nullptr)
        XCloseDisplay(static_cast<::Display*>(display));
}

