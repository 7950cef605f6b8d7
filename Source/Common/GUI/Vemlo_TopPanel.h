#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ModuleSlot;
class QorlEditorInterface;
class ViewPortListener;

/** The module grid: the sixteen slots of the instrument's voice panels in three columns, 1006 x 574
    (the main panel shows it in a vertical viewport and gives it its bounds). Oscillators 1 to 4,
    noise and feedback on the left; mixer, insert effect 1, filter, insert effect 2 and amplifier in
    the middle; the five modulation slots on the right. The mixer's channels fade with the slots of
    their sources; every slot reads its state from the preset manager at construction, and after
    postConstruct its controls show value bubbles in the grid.

    Owns the slots; the editor and the view-port listener (the main panel) outlive it. Message
    thread only. */
class VemloTopPanel : public juce::Component
{
public:
    static constexpr int gridWidth = 1006, gridHeight = 574;
    static constexpr int numSlots = 16;

    VemloTopPanel(QorlEditorInterface* editor, ViewPortListener* listener);
    ~VemloTopPanel() override;

    /** Once the main panel stands: the slots' value bubbles, hosted by the grid. */
    void postConstruct();
    void paint(juce::Graphics& g) override;

    /** The slot of engine slot `slotNumber` (1..15, 20), or null. */
    ModuleSlot* getSlot(int slotNumber) const;
    int getNumSlots() const noexcept { return (int)slots.size(); }
    /** The slots in building order. */
    ModuleSlot& getSlotAt(int index) const { return *slots[(size_t)index]; }

private:
    QorlEditorInterface* editor;
    std::vector<std::unique_ptr<ModuleSlot>> slots;
};
