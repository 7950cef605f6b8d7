#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Where the editor's synchronous menus are shown: under their button, in a modal loop, answering
    the chosen item id (0 when dismissed). A chooser can stand in for the screen (a test answers the
    menu as a player would pick from it, with no display); it receives the menu and the component
    the menu would open under. Message thread only. */
class QorlMenuRunner
{
public:
    using Chooser = std::function<int(const juce::PopupMenu& menu, juce::Component& under)>;

    QorlMenuRunner() = delete;

    /** The chooser's answer when one is set, else the menu shown under `under`. */
    static int showAt(const juce::PopupMenu& menu, juce::Component& under);

    /** Sets the chooser for its lifetime, then puts the previous one back. */
    class ScopedChooser
    {
    public:
        explicit ScopedChooser(Chooser chooser);
        ~ScopedChooser();

    private:
        Chooser previous;
        JUCE_DECLARE_NON_COPYABLE(ScopedChooser)
    };

private:
    static Chooser& chooser();
};
