#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The base of the modulation panels that show live values of the engine (the voices on an
    envelope, an LFO's play position, a sequencer's step): while its slot is on and the panel is
    shown (it and every parent visible), a 70 ms timer reads the synthesizer's published values;
    otherwise the timer stands still. The slot switches feedback with setModuleFeedback; showing,
    hiding or moving the panel or any of its parents is watched here.

    The timer is the message thread's; a tick reads values the synthesizer publishes for the
    editor and never calls into the audio thread. Message thread only. */
class VemloFeedbackModuleComponent : public VemloModuleComponent, private juce::Timer
{
public:
    static constexpr int feedbackIntervalMs = 70;

    ~VemloFeedbackModuleComponent() override;

    /** The slot is on (true) or off: the live values start or stop, as far as the panel is shown. */
    void setModuleFeedback(bool on) override;

    bool isFeedbackOn() const noexcept { return feedbackOn; }
    /** Whether the timer runs now. */
    bool isPolling() const noexcept { return isTimerRunning(); }
    /** The panel and every parent up to the top are visible. */
    bool isShownOnScreen() const;
    /** One tick, as the timer runs it. */
    void poll() { pollFeedback(); }

    void visibilityChanged() override;
    void parentHierarchyChanged() override;

protected:
    VemloFeedbackModuleComponent(QorlEditorInterface* editor, juce::String name, juce::String title, int moduleId,
                                 bool hasSubPresets);

    /** Feedback was switched (the slot's state, not whether the panel is shown). */
    virtual void feedbackSwitched(bool on) {}
    /** Reads the engine's value and shows it; called every 70 ms while polling. */
    virtual void pollFeedback() = 0;

private:
    class ShowWatcher;

    void timerCallback() override;
    /** Starts or stops the timer to match the feedback switch and the panel's showing. */
    void refreshPolling();

    bool feedbackOn = false;
    std::unique_ptr<ShowWatcher> watcher;
};
