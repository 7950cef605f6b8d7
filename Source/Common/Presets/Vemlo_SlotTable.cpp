/*
 * Holds the fixed slot data and finds a slot by its document name. Slot numbers index the table
 * directly, so moving a row changes the meaning of its number everywhere. The lookup goes through
 * documentSlots because the rows left out have a null name, which strcmp must not receive.
 */
#include "Common/Presets/Vemlo_SlotTable.h"

#include <cstring>

// The count in each row is needed because places not listed are filled with 0: { 11, 7 } with
// count 2 leaves six zeros that are not alternatives.
const VemloSlotTable::Slot VemloSlotTable::slots[numSlots + 1] = {
    { {}, 0, noBypass, false, nullptr },
    { { 11, 7 }, 2, noBypass, true, "OSC1" },
    { { 12, 8 }, 2, noBypass, false, "OSC2" },
    { { 13, 9 }, 2, noBypass, false, "OSC3" },
    { { 14, 10 }, 2, noBypass, false, "OSC4" },
    { { 52 }, 1, noBypass, false, "NOISE" },
    { { 38 }, 1, noBypass, false, "FEEDBACK" },
    { { 15 }, 1, noBypass, true, nullptr },
    // Insert effects: MouthFilter, FuzzDistortion, OverDrive, ParamEq, ShelvingEq, PhaserFilter,
    // Crusher, RingMod.
    { { 16, 17, 18, 19, 20, 21, 22, 23 }, 8, 24, false, "INSERTFX1" },
    { { 28, 29, 30, 31, 32, 33, 34, 35 }, 8, 36, false, "INSERTFX2" },
    { { 25, 26 }, 2, 27, true, "FILTER" },
    // Modulation sources: AdsrEnvelope, WavetableLfo, Sequencer.
    { { 2, 42, 47 }, 3, noBypass, true, "MODULATION1" },
    { { 3, 43, 48 }, 3, noBypass, false, "MODULATION2" },
    { { 4, 44, 49 }, 3, noBypass, false, "MODULATION3" },
    { { 5, 45, 50 }, 3, noBypass, false, "MODULATION4" },
    { { 6, 46, 51 }, 3, noBypass, false, "MODULATION5" },
    { { 1 }, 1, noBypass, true, nullptr },
    // Master effects: Phaser, Reverb, Echo, DoubleEcho, PingPongEcho, Chorus, Panner.
    { { 55, 56, 57, 58, 59, 60, 61 }, 7, 62, false, "MASTERFX1" },
    { { 64, 65, 66, 67, 68, 69, 70 }, 7, 71, false, "MASTERFX2" },
    { { 73, 74, 75, 76, 77, 78, 79 }, 7, 80, false, "MASTERFX3" },
    { { 37 }, 1, noBypass, true, nullptr },
    { { 83 }, 1, noBypass, true, nullptr },
};

// Slots 7, 16, 20 and 21 are absent.
const int VemloSlotTable::documentSlots[17] = { 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19 };

// Letter case counts: "FILTER" gives 10, "filter" gives 0.
int VemloSlotTable::slotOfDocumentName(const char* name)
{
    for (const int slot : documentSlots)
        if (std::strcmp(slots[slot].documentName, name) == 0)
            return slot;
    return 0;
}
