/*
 * Runs the feedback timer only while the slot's feedback is on and the panel is shown. The switch,
 * the panel's own callbacks and the watcher all lead to refreshPolling, the one place that starts
 * the timer. Each tick checks the showing again before it calls the derived panel's pollFeedback.
 */
#include "Common/GUI/Panels/Modulation/Vemlo_FeedbackModuleComponent.h"

/** Hears when the panel or any of its parents is shown, hidden or moved in the hierarchy. */
class VemloFeedbackModuleComponent::ShowWatcher : public juce::ComponentMovementWatcher
{
public:
    explicit ShowWatcher(VemloFeedbackModuleComponent& watchedPanel)
        : juce::ComponentMovementWatcher(&watchedPanel), panel(watchedPanel)
    {
    }

    void componentMovedOrResized(bool, bool) override {}
    void componentPeerChanged() override { panel.refreshPolling(); }
    void componentVisibilityChanged() override { panel.refreshPolling(); }

private:
    VemloFeedbackModuleComponent& panel;
};

VemloFeedbackModuleComponent::VemloFeedbackModuleComponent(QorlEditorInterface* editor, juce::String name,
                                                           juce::String title, int moduleId, bool hasSubPresets)
    : VemloModuleComponent(editor, std::move(name), std::move(title), moduleId, hasSubPresets),
      watcher(std::make_unique<ShowWatcher>(*this))
{
}

VemloFeedbackModuleComponent::~VemloFeedbackModuleComponent()
{
    stopTimer();
    // Its destructor unregisters from the panel, so it goes while the panel is still a live
    // component.
    watcher.reset();
}

bool VemloFeedbackModuleComponent::isShownOnScreen() const
{
    // Unlike JUCE's isShowing this asks for no window, so a visible panel in a visible tree counts
    // even without one.
    for (const juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    return true;
}

void VemloFeedbackModuleComponent::setModuleFeedback(bool on)
{
    feedbackOn = on;
    feedbackSwitched(on);
    refreshPolling();
}

void VemloFeedbackModuleComponent::refreshPolling()
{
    // A panel without a parent would pass isShownOnScreen on its own visibility, hence the
    // separate check.
    const bool poll = feedbackOn && getParentComponent() != nullptr && isShownOnScreen();
    // A running timer is left alone, since starting it again would restart its interval and put
    // off the next tick.
    if (poll && !isTimerRunning())
        startTimer(feedbackIntervalMs);
    else if (!poll && isTimerRunning())
        stopTimer();
}

void VemloFeedbackModuleComponent::timerCallback()
{
    // A parent hidden without a word to this panel (no window to tell the watcher) stops it here.
    if (!isShownOnScreen())
    {
        stopTimer();
        return;
    }
    pollFeedback();
}

void VemloFeedbackModuleComponent::visibilityChanged()
{
    refreshPolling();
}

void VemloFeedbackModuleComponent::parentHierarchyChanged()
{
    refreshPolling();
}
