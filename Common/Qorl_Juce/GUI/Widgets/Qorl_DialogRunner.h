#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Where the editor's modal dialogs run. On the desktop (always, in the program): the window is a
    desktop window, centred on the editor at its outer size and run modally with the keyboard
    focus. While a test holds a ScopedInPlace, dialogs are made without the desktop and run as a
    child of the editor, centred in it, without taking the focus, so no display is needed; the
    protocol is the same. Message thread only. */
class QorlDialogRunner
{
public:
    QorlDialogRunner() = delete;

    /** Whether a dialog window being made goes on the desktop (the DialogWindow's last argument). */
    static bool dialogsOnDesktop() noexcept { return onDesktop(); }

    /** Centres `window` on the editor that holds `opener` (the main panel fills it from its corner)
        at `width` x `height` and runs it modally. Returns once the window was deleted, usually by
        its opener on its close message; the opener may be gone by then too, so its caller touches
        nothing of it afterwards. */
    static void run(juce::DialogWindow& window, juce::Component& opener, int width, int height);

    /** Dialogs in place of the desktop for its lifetime. */
    class ScopedInPlace
    {
    public:
        ScopedInPlace() : previous(onDesktop()) { onDesktop() = false; }
        ~ScopedInPlace() { onDesktop() = previous; }

    private:
        bool previous;
        JUCE_DECLARE_NON_COPYABLE(ScopedInPlace)
    };

private:
    static bool& onDesktop() noexcept;
};
