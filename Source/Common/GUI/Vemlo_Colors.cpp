/*
 * Maps a modulation source, given as slot and output, to its cable colour. Most slots are a plain
 * table look-up by index; the keyboard slot is settled first by output number, and slots outside
 * the table get the "none" colour.
 */
#include "Common/GUI/Vemlo_Colors.h"

// Defined after the inline colours it copies (the header above), so no entry is read unset.
const juce::Colour VemloColors::sConnectionSourceColors[VemloColors::numSlots] = {
    NONE_CONNECTION_COLOR,
    OSC1_CONNECTION_COLOR,
    OSC2_CONNECTION_COLOR,
    OSC3_CONNECTION_COLOR,
    OSC4_CONNECTION_COLOR,
    NOISE_CONNECTION_COLOR,
    FEEDBACK_CONNECTION_COLOR,
    MIXER_CONNECTION_COLOR,
    INSERTFX1_CONNECTION_COLOR,
    INSERTFX2_CONNECTION_COLOR,
    FILTER_CONNECTION_COLOR,
    MODULATION1_CONNECTION_COLOR,
    MODULATION2_CONNECTION_COLOR,
    MODULATION3_CONNECTION_COLOR,
    MODULATION4_CONNECTION_COLOR,
    MODULATION5_CONNECTION_COLOR,
    KEYBOARDFOLLOW1_CONNECTION_COLOR,
    MASTERFX1_CONNECTION_COLOR,
    MASTERFX2_CONNECTION_COLOR,
    MASTERFX3_CONNECTION_COLOR,
    NONE_CONNECTION_COLOR,
    NONE_CONNECTION_COLOR,
};

juce::Colour VemloColors::getConnectionSourceColorFromSlot(int slot, int output)
{
    // Tested before the table, so entry 16 is not read here; it holds the same colour as the
    // default case below.
    if (slot == keyboardSlot)
    {
        switch (output)
        {
        case 1:
            return KEYBOARDFOLLOW2_CONNECTION_COLOR;
        case 3:
            return KEYBOARD_VELOCITY_CONNECTION_COLOR;
        case 4:
            return KEYBOARD_MODWHEEL_CONNECTION_COLOR;
        default:
            return KEYBOARDFOLLOW1_CONNECTION_COLOR;
        }
    }
    // Guards the array index. Slots 20 and 21 pass this test but their entries hold the same
    // "none" colour.
    if (slot < 0 || slot >= numSlots)
        return NONE_CONNECTION_COLOR;
    return sConnectionSourceColors[slot];
}
