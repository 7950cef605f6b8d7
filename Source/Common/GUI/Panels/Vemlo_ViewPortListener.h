#pragma once

/** How a module panel scrolls the module grid: a drag on a panel's background moves the grid's view
    by the drag's vertical distance. The main panel implements it and sets `scrollingAllowed` while
    the page panel is open; panels call MoveViewPort only while it is set. Slots hand it to their
    panels and use it for nothing else. Lent, never deleted through this interface. Message thread
    only. */
class ViewPortListener
{
public:
    /** Moves the grid's view by `deltaY` pixels. */
    virtual void MoveViewPort(int deltaY) = 0;

    bool scrollingAllowed = false;

protected:
    ~ViewPortListener() = default;
};
