#pragma once

// The player's mouse and keys, injected into the window's own peer as the windowing system would
// deliver them: JUCE then does what it does for real input (mouse sources, drags and drops, popup
// menus, focus, key presses). Positions are given in the target component's coordinates and
// travel through its top-level window's peer, so the target must be showing on the desktop.

#include <juce_gui_basics/juce_gui_basics.h>

namespace e2e
{
class PeerInput
{
public:
    /** Moves the pointer to `at` in `target` (no button held). */
    void move(juce::Component& target, juce::Point<int> at) { send(target, at, juce::ModifierKeys()); }
    void press(juce::Component& target, juce::Point<int> at)
    {
        move(target, at);
        send(target, at, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    }
    /** Moves with the button held. */
    void dragTo(juce::Component& target, juce::Point<int> at)
    {
        send(target, at, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    }
    void release(juce::Component& target, juce::Point<int> at) { send(target, at, juce::ModifierKeys()); }
    void click(juce::Component& target, juce::Point<int> at)
    {
        press(target, at);
        release(target, at);
    }
    void click(juce::Component& target) { click(target, target.getLocalBounds().getCentre()); }
    /** Press at `from` in `source`, move in `steps` steps to `to` in `destination`, release there.
        The steps are sent one after another; whatever they start (a drag) runs as it would. */
    void drag(juce::Component& source, juce::Point<int> from, juce::Component& destination, juce::Point<int> to,
              int steps = 8)
    {
        press(source, from);
        const auto start = source.localPointToGlobal(from), end = destination.localPointToGlobal(to);
        for (int i = 1; i <= steps; ++i)
        {
            const auto at = start + (end - start) * i / steps;
            sendGlobal(source, at, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
        }
        sendGlobal(source, end, juce::ModifierKeys());
    }

    /** A key press delivered to the window holding `target` (to its focused component). */
    static bool key(juce::Component& target, const juce::KeyPress& key)
    {
        auto* peer = target.getPeer();
        return peer != nullptr && peer->handleKeyPress(key);
    }
    /** Types `text`, one key press per character. */
    static void type(juce::Component& target, const juce::String& text)
    {
        for (const auto character : text)
            key(target, juce::KeyPress(character, juce::ModifierKeys(), character));
    }

private:
    void send(juce::Component& target, juce::Point<int> at, juce::ModifierKeys buttons)
    {
        sendGlobal(target, target.localPointToGlobal(at), buttons);
    }
    /** The window under `global` (a menu or dialog above the target gets its own events), else
        the target's. */
    static juce::Component* windowAt(juce::Component& target, juce::Point<int> global)
    {
        juce::Component* window = juce::Desktop::getInstance().findComponentAt(global);
        if (window != nullptr)
            window = window->getTopLevelComponent();
        if (window == nullptr || window->getPeer() == nullptr)
            window = target.getTopLevelComponent();
        return window;
    }

    void sendGlobal(juce::Component& target, juce::Point<int> global, juce::ModifierKeys buttons)
    {
        // While a button is held the window that took the press keeps the events, as X grabs the
        // pointer for it.
        juce::Component* window = grabbed != nullptr ? grabbed.getComponent() : windowAt(target, global);
        auto* peer = window != nullptr ? window->getPeer() : nullptr;
        if (peer == nullptr)
            return;
        grabbed = buttons.isAnyMouseButtonDown() ? window : nullptr;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons()
                                                   .withFlags(buttons.getRawFlags());
        const auto local = peer->globalToLocal(global.toFloat());
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, local, buttons,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
    }

    juce::Component::SafePointer<juce::Component> grabbed;
};
} // namespace e2e
