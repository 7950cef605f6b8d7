#pragma once

// A player's actions in order, each run from its own message, so that an action that opens a modal
// loop (a menu, a dialog) does not block the next ones: they run inside that loop, as a player's
// next clicks reach the open menu or dialog. Waits poll their condition every 10 ms. With
// VEMLO_E2E_TRACE set, each step is printed as it begins.

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace e2e
{
class Steps
{
public:
    /** An action, done once. */
    Steps& then(const juce::String& what, std::function<void()> action)
    {
        state->steps.push_back({ what, [action] { action(); return true; }, 0 });
        return *this;
    }
    /** Waits until `condition` holds, at most `limitMs`: a ceiling for a loaded machine, which a
        passing run never comes near. */
    Steps& waitFor(const juce::String& what, std::function<bool()> condition, int limitMs = 20000)
    {
        state->steps.push_back({ what, std::move(condition), limitMs });
        return *this;
    }

    /** Runs every step; true when all ran within `limitMs`. A failure names the step; whatever modal
        loop is then still open is cancelled, so the run always ends. */
    bool run(int limitMs = 120000)
    {
        auto s = state;
        s->stepStarted = juce::Time::getMillisecondCounter();
        juce::MessageManager::callAsync([s] { runNext(s); });
        // The watchdog runs even inside a modal loop that a step left open, which this loop below
        // cannot leave until that one ends: it ends it.
        juce::Timer::callAfterDelay(limitMs,
                                    [s]
                                    {
                                        if (!s->finished)
                                            fail(*s, "timed out in \"" + s->current + "\"");
                                    });
        while (!s->finished)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        return s->failure.isEmpty();
    }

    juce::String getFailure() const { return state->failure; }

private:
    struct Step
    {
        juce::String what;
        std::function<bool()> run;
        int limitMs;
    };
    struct State
    {
        std::vector<Step> steps;
        size_t next = 0;
        juce::uint32 stepStarted = 0; ///< when the present step began
        bool finished = false, abandoned = false;
        juce::String failure;
        juce::String current; ///< the step begun last
    };


    /** Ends the run: whatever menu or dialog a step left open is cancelled, since the loop in run()
        cannot go on until its modal loop ends. */
    static void fail(State& s, const juce::String& why)
    {
        s.failure = why;
        s.abandoned = s.finished = true;
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    }

    static void runNext(std::shared_ptr<State> s)
    {
        if (s->abandoned || s->finished)
            return;
        if (s->next >= s->steps.size())
        {
            s->finished = true;
            return;
        }
        Step& step = s->steps[s->next];
        if (s->current != step.what && juce::SystemStats::getEnvironmentVariable("VEMLO_E2E_TRACE", {}).isNotEmpty())
            std::fprintf(stderr, "  step: %s\n", step.what.toRawUTF8());
        s->current = step.what;
        const bool isAction = step.limitMs == 0;
        if (isAction)
        {
            // The next step is posted first: it runs even while this action holds a modal loop.
            ++s->next;
            s->stepStarted = juce::Time::getMillisecondCounter();
            juce::MessageManager::callAsync([s] { runNext(s); });
            step.run();
            return;
        }
        if (step.run())
        {
            ++s->next;
            s->stepStarted = juce::Time::getMillisecondCounter();
            juce::MessageManager::callAsync([s] { runNext(s); });
        }
        else if (juce::Time::getMillisecondCounter() - s->stepStarted > (juce::uint32)step.limitMs)
            fail(*s, "gave up waiting for \"" + step.what + "\"");
        else
            juce::Timer::callAfterDelay(10, [s] { runNext(s); });
    }

    std::shared_ptr<State> state = std::make_shared<State>();
};
} // namespace e2e
