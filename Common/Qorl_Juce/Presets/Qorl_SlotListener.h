#pragma once

/** Observer of the slot model (the editor's module slots): a slot's selected alternative (index
    into its alternatives, in the slot's fixed order) or its on/off state changed. Called
    synchronously on the message thread; the manager does not own its listeners. */
class SlotListener
{
public:
    virtual ~SlotListener() = default;
    virtual void SlotStateChanged(int slot, int selectedModule, bool enabled) = 0;
};
