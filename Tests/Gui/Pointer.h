#pragma once

// A player's mouse on one component, as synthetic events: press, drag steps and release with the
// press position and the dragged flag as JUCE fills them, so getDistanceFromDragStart and
// mouseWasDraggedSinceMouseDown answer as they would on screen. Positions are in the component's
// own coordinates. No display is needed; the events go straight to the component's handlers.

#include <juce_gui_basics/juce_gui_basics.h>

namespace gui
{
class Pointer
{
public:
    explicit Pointer(juce::Component& target) : component(target) {}

    /** Buttons and keys held from the next event on (left button by default). */
    Pointer& with(juce::ModifierKeys keys)
    {
        modifiers = keys;
        return *this;
    }

    void move(float x, float y) { component.mouseMove(event(x, y, 0, false)); }
    void enter(float x, float y) { component.mouseEnter(event(x, y, 0, false)); }
    void exit(float x, float y) { component.mouseExit(event(x, y, 0, false)); }

    void press(float x, float y, int clicks = 1)
    {
        downAt = { x, y };
        dragged = false;
        component.mouseDown(event(x, y, clicks, false));
    }
    void drag(float x, float y)
    {
        dragged = dragged || juce::Point<float>(x, y).getDistanceFrom(downAt) > 2.0f;
        component.mouseDrag(event(x, y, 1, dragged));
    }
    void release(float x, float y) { component.mouseUp(event(x, y, 1, dragged)); }
    void doubleClick(float x, float y)
    {
        press(x, y, 1);
        release(x, y);
        press(x, y, 2);
        component.mouseDoubleClick(event(x, y, 2, false));
        release(x, y);
    }
    /** Press and release at one place. */
    void click(float x, float y)
    {
        press(x, y);
        release(x, y);
    }
    void wheel(float deltaX, float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        component.mouseWheelMove(event(downAt.x, downAt.y, 0, false), details);
    }

private:
    juce::MouseEvent event(float x, float y, int clicks, bool wasDragged) const
    {
        const auto now = juce::Time::getCurrentTime();
        auto keys = modifiers;
        if (!keys.isAnyMouseButtonDown())
            keys = keys.withFlags(juce::ModifierKeys::leftButtonModifier);
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 { x, y },
                 keys,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 &component,
                 &component,
                 now,
                 downAt,
                 now,
                 juce::jmax(1, clicks),
                 wasDragged };
    }

    juce::Component& component;
    juce::ModifierKeys modifiers;
    juce::Point<float> downAt;
    bool dragged = false;
};
} // namespace gui
