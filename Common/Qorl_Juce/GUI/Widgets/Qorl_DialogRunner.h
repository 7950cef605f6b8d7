#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Where the editor's modal dialogs are shown: put on the desktop, centred on a component at their
    size and run modally until their opener deletes them (on the dialog's close message). A runner
    can stand in for the screen: a test receives the window, the component and the size and answers
    the dialog as a player would, with no display. The dialog classes are built off the desktop so
    that they can exist without one. Message thread only. */
class QorlDialogRunner
{
public:
    using Runner = std::function<void(juce::DialogWindow& window, juce::Component* around, int width, int height)>;

    QorlDialogRunner() = delete;

    /** The runner's answer when one is set; else the window goes on the desktop, centred on `around`
        (the screen when null) at width x height, and runs modally. The window may be deleted
        before this returns. */
    static void run(juce::DialogWindow& window, juce::Component* around, int width, int height);

    /** Sets the runner for its lifetime, then puts the previous one back. */
    class ScopedRunner
    {
    public:
        explicit ScopedRunner(Runner runner);
        ~ScopedRunner();

    private:
        Runner previous;
        JUCE_DECLARE_NON_COPYABLE(ScopedRunner)
    };

private:
    static Runner& runner();
};
