/*
 * Sends each menu request to the installed chooser or, without one, to the screen.
 */
#include "GUI/Widgets/Qorl_MenuRunner.h"

QorlMenuRunner::Chooser& QorlMenuRunner::chooser()
{
    static Chooser current;
    return current;
}

int QorlMenuRunner::showAt(const juce::PopupMenu& menu, juce::Component& under)
{
    if (chooser())
        return chooser()(menu, under);
    // A copy, since the menu is const and PopupMenu::showAt is not.
    juce::PopupMenu shown(menu);
    return shown.showAt(&under);
}

QorlMenuRunner::ScopedChooser::ScopedChooser(Chooser replacement) : previous(std::move(chooser()))
{
    chooser() = std::move(replacement);
}

// Nested scopes must end in reverse order to restore correctly.
QorlMenuRunner::ScopedChooser::~ScopedChooser()
{
    chooser() = std::move(previous);
}
