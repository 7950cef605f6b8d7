#pragma once

/** Makes the X display usable for the application's windows when no window manager has prepared it.

    JUCE looks up WM_PROTOCOLS, WM_DELETE_WINDOW, _NET_WM_WINDOW_TYPE and the other window-manager
    atoms only if they already exist, once, when it first connects. On an X server that no window
    manager has touched (Xvfb, a kiosk session) they do not: the first window then dies of a BadAtom
    error, or comes up deaf to the close request. Interning them first (a no-op where a window
    manager runs) fixes both.

    Made at the top of main, before JUCE connects, and kept for the life of the program: its own
    connection stays open so that a server that resets when its last client leaves keeps the atoms
    until JUCE holds a connection of its own. Main thread only. */
class VemloWindowManagerAtoms
{
public:
    /** Opens the display named by DISPLAY and interns the atoms; see isDisplayOpen(). */
    VemloWindowManagerAtoms();
    /** Closes the connection. */
    ~VemloWindowManagerAtoms();

    /** False when no X display could be opened: the application cannot show a window. */
    bool isDisplayOpen() const noexcept { return display != nullptr; }

    /** The atoms interned, for tests and diagnostics; a null pointer ends the list. */
    static const char* const atomNames[];

    VemloWindowManagerAtoms(const VemloWindowManagerAtoms&) = delete;
    VemloWindowManagerAtoms& operator=(const VemloWindowManagerAtoms&) = delete;

private:
    void* display = nullptr; ///< the X11 Display, kept opaque so that this header needs no X headers
};
