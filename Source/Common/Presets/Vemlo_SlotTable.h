#pragma once

/** The instrument's 21 slots: for each, its alternatives (unique module ids, in the order the
    editor's slot panels stand), its bypass module, whether it is on after start-up, and the name
    under which preset documents store its selection (null for the four slots documents leave out:
    mixer, keyboard sources, amplifier, arpeggiator). A plain constant table, [any] thread. */
struct VemloSlotTable
{
    static constexpr int numSlots = 21;
    static constexpr int maximumAlternatives = 8;
    static constexpr int noBypass = -1;

    struct Slot
    {
        int alternatives[maximumAlternatives];
        int numAlternatives;
        int bypassModuleId;
        bool enabledByDefault;
        const char* documentName;
    };

    /** Indexed by slot number; entry 0 is unused. */
    static const Slot slots[numSlots + 1];
    /** The slots documents store, in the order they are written. */
    static const int documentSlots[17];

    /** The slot whose document name is `name` (exact), or 0. */
    static int slotOfDocumentName(const char* name);

    VemloSlotTable() = delete;
};
