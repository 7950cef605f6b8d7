#include "GUI/Widgets/Qorl_DialogRunner.h"

QorlDialogRunner::Runner& QorlDialogRunner::runner()
{
    static Runner current;
    return current;
}

void QorlDialogRunner::run(juce::DialogWindow& window, juce::Component* around, int width, int height)
{
    if (runner())
    {
        runner()(window, around, width, height);
        return;
    }
    if (!window.isOnDesktop())
        window.addToDesktop();
    window.centreAroundComponent(around, width, height);
    window.setVisible(true);
    // The opener deletes the window on its close message, which ends the loop.
    window.runModalLoop();
}

QorlDialogRunner::ScopedRunner::ScopedRunner(Runner replacement) : previous(std::move(runner()))
{
    runner() = std::move(replacement);
}

QorlDialogRunner::ScopedRunner::~ScopedRunner()
{
    runner() = std::move(previous);
}
