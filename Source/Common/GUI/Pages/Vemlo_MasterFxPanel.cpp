/*
 * Builds three effect slots from a fixed table and sets them side by side on a grey background.
 * Each slot is shown and given its bounds before Initialize() runs, and popup settings are passed
 * on to all three.
 */
#include "Common/GUI/Pages/Vemlo_MasterFxPanel.h"

#include "Common/GUI/Panels/Effects/Vemlo_MasterFxSlot.h"

namespace
{
struct SlotPlace
{
    int slot, chain, style, x;
};
// Each x is the previous one plus 327, the slot width of 324 and a gap of 3. The last slot ends at
// 984, leaving 6 pixels of the painted width.
constexpr SlotPlace slotPlaces[VemloMasterFxPanel::numSlots] = {
    { 17, 0, 5, 6 },
    { 18, 1, 5, 333 },
    { 19, 2, 6, 660 },
};
constexpr int slotY = 5, slotWidth = 324, slotHeight = 182;
} // namespace

VemloMasterFxPanel::VemloMasterFxPanel(QorlEditorInterface* editorInterface) : editor(editorInterface)
{
    for (int i = 0; i < numSlots; ++i)
    {
        const auto& place = slotPlaces[i];
        slots[i] = std::make_unique<VemloMasterFxSlot>(editor, place.slot, place.chain, place.style);
        addAndMakeVisible(*slots[i]);
        slots[i]->setBounds(place.x, slotY, slotWidth, slotHeight);
        slots[i]->Initialize();
    }
}

VemloMasterFxPanel::~VemloMasterFxPanel()
{
    for (auto& slot : slots)
        slot.reset();
}

VemloMasterFxSlot& VemloMasterFxPanel::getSlot(int index) const
{
    // An index out of range is clamped: -1 gives the first slot and 7 the last.
    return *slots[juce::jlimit(0, numSlots - 1, index)];
}

void VemloMasterFxPanel::setPopupDisplayEnabled(bool enabled, juce::Component* host)
{
    for (auto& slot : slots)
        slot->setPopupDisplayEnabled(enabled, host);
}

void VemloMasterFxPanel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(41, 41, 41));
    g.fillRect(0, 0, paintedWidth, getHeight());
}
