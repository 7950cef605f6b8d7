/*
 * Builds the module grid from a table of places and links the mixer's channels to the slots that
 * feed them. Construction runs in three passes: make and place every slot, attach the mixer's
 * panel to its source slots, then let each slot read its state. Value bubbles follow in
 * postConstruct, and destruction keeps the mixer until the slots that refer to it are gone. Slots
 * are found by their engine number, which differs from their position in the vector.
 */
#include "Common/GUI/Vemlo_TopPanel.h"

#include "Common/GUI/Panels/Effects/Vemlo_InsertFxSlot.h"
#include "Common/GUI/Panels/Filter/Vemlo_FilterSlot.h"
#include "Common/GUI/Panels/Modulation/Vemlo_ModulationSlot.h"
#include "Common/GUI/Panels/Vemlo_OscillatorModule.h"
#include "Common/GUI/Panels/Voice/Vemlo_MixerModule.h"
#include "Common/GUI/Panels/Voice/Vemlo_SinglePanelSlots.h"
#include "Common/GUI/Vemlo_Colors.h"

namespace
{
/** The slots in building order, which is also the order they read their state in. The columns start
    at x 8, 310 and 642, two pixels apart; every column ends at y 574. */
struct GridPlace
{
    int slot, x, y, width, height;
};
// Rows are two pixels apart as well: 94 high gives a pitch of 96, and the filter's 192 + 190 + 2
// puts the next slot at 384. The last modulation slot is 114 high instead of 113, so that 460 +
// 114 reaches 574.
constexpr GridPlace places[VemloTopPanel::numSlots] = {
    { 1, 8, 0, 300, 94 },     { 2, 8, 96, 300, 94 },    { 3, 8, 192, 300, 94 },   { 4, 8, 288, 300, 94 },
    { 5, 8, 384, 300, 94 },   { 6, 8, 480, 300, 94 },   { 7, 310, 0, 330, 94 },   { 8, 310, 96, 330, 94 },
    { 10, 310, 192, 330, 190 }, { 9, 310, 384, 330, 94 }, { 20, 310, 480, 330, 94 }, { 11, 642, 0, 356, 113 },
    { 12, 642, 115, 356, 113 }, { 13, 642, 230, 356, 113 }, { 14, 642, 345, 356, 113 }, { 15, 642, 460, 356, 114 },
};
/** The order the slots' value bubbles are switched on. */
constexpr int bubbleOrder[VemloTopPanel::numSlots] = { 1, 2, 3, 4, 11, 12, 13, 14, 15, 8, 9, 10, 5, 6, 7, 20 };

constexpr int mixerSlot = 7;
constexpr int firstModulationSlot = 11, lastModulationSlot = 15;

// Oscillator and modulation slots also take a zero-based index within their group: slot 3 becomes
// oscillator index 2, slot 15 modulation index 4. A number without a case gives null, which the
// constructor does not test for, so every entry in `places` needs a case here.
std::unique_ptr<ModuleSlot> makeSlot(int slot, QorlEditorInterface* editor, ViewPortListener* listener)
{
    if (slot >= 1 && slot <= 4)
        return std::make_unique<VemloOscillatorModule>(editor, listener, slot - 1, slot);
    if (slot >= firstModulationSlot && slot <= lastModulationSlot)
        return std::make_unique<VemloModulationSlot>(editor, listener, slot - firstModulationSlot, slot,
                                                     slot == lastModulationSlot ? 4 : 3);
    switch (slot)
    {
        case 5: return std::make_unique<VemloNoiseSlot>(editor, listener, slot);
        case 6: return std::make_unique<VemloFeedbackSlot>(editor, listener);
        case 7: return std::make_unique<VemloMixerSlot>(editor, listener);
        case 8: return std::make_unique<VemloInsertFxSlot>(editor, listener, slot, 0);
        case 9: return std::make_unique<VemloInsertFxSlot>(editor, listener, slot, 1);
        case 10: return std::make_unique<VemloFilterSlot>(editor, listener);
        case 20: return std::make_unique<VemloVcaSlot>(editor, listener);
        default: return nullptr;
    }
}
} // namespace

VemloTopPanel::VemloTopPanel(QorlEditorInterface* editorInterface, ViewPortListener* listener)
    : editor(editorInterface)
{
    for (const auto& place : places)
    {
        auto slot = makeSlot(place.slot, editor, listener);
        slot->setBounds(place.x, place.y, place.width, place.height);
        addAndMakeVisible(*slot);
        // Moving the pointer leaves the component at the same address, so its link to the grid as
        // a child stays valid.
        slots.push_back(std::move(slot));
    }
    // Before the slots read their state, so the mixer's channels show their sources' from the start.
    if (auto* mixer = getSlot(mixerSlot)->getPanel(0))
        for (int channel = 0; channel < VemloMixerModule::numChannels; ++channel)
            getSlot(VemloMixerModule::firstSourceSlot + channel)->addAdditionalFadingComponent(mixer, channel);
    // A loop of its own, because a slot initialised while the grid is still being built would read
    // its state before the mixer's channels are attached.
    for (auto& slot : slots)
        slot->Initialize();
}

VemloTopPanel::~VemloTopPanel()
{
    // The mixer goes last: the oscillator, noise and feedback slots hold its channels.
    for (auto it = slots.begin(); it != slots.end(); ++it)
        if ((*it)->getSlot() != mixerSlot)
            it->reset();
    // Only the mixer is still alive here; the other entries are already null.
    slots.clear();
}

ModuleSlot* VemloTopPanel::getSlot(int slotNumber) const
{
    // A search, since number and index differ: slot 10 is at index 8 and slot 20 at index 10. The
    // null test matters during destruction, when emptied entries remain in the vector.
    for (const auto& slot : slots)
        if (slot != nullptr && slot->getSlot() == slotNumber)
            return slot.get();
    return nullptr;
}

void VemloTopPanel::postConstruct()
{
    // The result is used unchecked, so this list must hold only numbers that also appear in
    // `places`.
    for (const int slot : bubbleOrder)
        getSlot(slot)->setPopupDisplayEnabled(true, this);
}

void VemloTopPanel::paint(juce::Graphics& g)
{
    g.fillAll(VEMLO_DARKER_GREY);
}
