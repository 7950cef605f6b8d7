#pragma once

// The player's mouse on one widget, with no display: each call builds the event JUCE would build
// (left button, positions in the widget's own coordinates, the press position and time carried
// through the gesture) and hands it to the widget's own handler.

#include <juce_gui_basics/juce_gui_basics.h>

namespace gui
{
class Mouse
{
public:
    explicit Mouse(juce::Component& component) : target(component) {}

    void press(float x, float y, int clicks = 1)
    {
        down = { x, y };
        downTime = juce::Time::getCurrentTime();
        dragged = false;
        target.mouseDown(event({ x, y }, clicks));
    }
    void drag(float x, float y)
    {
        dragged = dragged || juce::Point<float>(x, y) != down;
        target.mouseDrag(event({ x, y }, 1));
    }
    void release(float x, float y) { target.mouseUp(event({ x, y }, 1)); }
    /** Press, drag in `steps` equal steps to (x1, y1), release there. */
    void dragFrom(float x0, float y0, float x1, float y1, int steps = 4)
    {
        press(x0, y0);
        for (int i = 1; i <= steps; ++i)
            drag(x0 + (x1 - x0) * (float)i / (float)steps, y0 + (y1 - y0) * (float)i / (float)steps);
        release(x1, y1);
    }
    void doubleClick(float x, float y)
    {
        press(x, y);
        release(x, y);
        press(x, y, 2);
        target.mouseDoubleClick(event({ x, y }, 2));
        release(x, y);
    }
    void enter() { target.mouseEnter(event(down, 0)); }
    void exit() { target.mouseExit(event(down, 0)); }

private:
    juce::MouseEvent event(juce::Point<float> at, int clicks) const
    {
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 at,
                 juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 &target,
                 &target,
                 juce::Time::getCurrentTime(),
                 down,
                 downTime,
                 clicks,
                 dragged };
    }

    juce::Component& target;
    juce::Point<float> down;
    juce::Time downTime;
    bool dragged = false;
};
} // namespace gui
