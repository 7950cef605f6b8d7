#pragma once

#include <juce_graphics/juce_graphics.h>

// The instrument's palette: every colour a widget, panel, page or dialog draws with comes from here.
// All constants are opaque. They are inline variables, so within any unit that includes this header
// they are initialised before that unit's own statics (VemloColors' table relies on it).

inline const juce::Colour Filter_background_Color { 255, 48, 8 };

// Modulation sources: one colour per source slot (VemloColors::sConnectionSourceColors).
inline const juce::Colour NONE_CONNECTION_COLOR { 0, 0, 0 };
inline const juce::Colour OSC1_CONNECTION_COLOR { 76, 27, 27 };
inline const juce::Colour OSC2_CONNECTION_COLOR { 168, 61, 62 };
inline const juce::Colour OSC3_CONNECTION_COLOR { 168, 42, 122 };
inline const juce::Colour OSC4_CONNECTION_COLOR { 209, 120, 172 };
inline const juce::Colour NOISE_CONNECTION_COLOR { 64, 65, 30 };
inline const juce::Colour FEEDBACK_CONNECTION_COLOR { 247, 78, 65 };
inline const juce::Colour MIXER_CONNECTION_COLOR { 10, 23, 65 };
inline const juce::Colour INSERTFX1_CONNECTION_COLOR { 10, 34, 65 };
inline const juce::Colour INSERTFX2_CONNECTION_COLOR { 10, 234, 65 };
inline const juce::Colour FILTER_CONNECTION_COLOR { 64, 234, 65 };
inline const juce::Colour MODULATION1_CONNECTION_COLOR { 45, 237, 7 };
inline const juce::Colour MODULATION2_CONNECTION_COLOR { 255, 137, 0 };
inline const juce::Colour MODULATION3_CONNECTION_COLOR { 230, 36, 25 };
inline const juce::Colour MODULATION4_CONNECTION_COLOR { 185, 255, 148 };
inline const juce::Colour MODULATION5_CONNECTION_COLOR { 6, 165, 141 };
inline const juce::Colour KEYBOARDFOLLOW1_CONNECTION_COLOR { 180, 180, 180 };
inline const juce::Colour KEYBOARDFOLLOW2_CONNECTION_COLOR { 132, 196, 255 };
inline const juce::Colour KEYBOARD_VELOCITY_CONNECTION_COLOR { 6, 73, 209 };
inline const juce::Colour KEYBOARD_MODWHEEL_CONNECTION_COLOR { 0, 35, 100 };
inline const juce::Colour MASTERFX1_CONNECTION_COLOR { 196, 234, 65 };
inline const juce::Colour MASTERFX2_CONNECTION_COLOR { 200, 234, 65 };
inline const juce::Colour MASTERFX3_CONNECTION_COLOR { 45, 234, 165 };

// Faces, backgrounds, text and the accent.
inline const juce::Colour VEMLO_GREY { 28, 28, 28 };
inline const juce::Colour VEMLO_DARK_GREY { 16, 16, 16 };
inline const juce::Colour VEMLO_DARKER_GREY { 10, 10, 10 };
inline const juce::Colour VEMLO_TEXT_ENABLED { 210, 210, 210 };
inline const juce::Colour VEMLO_TEXT_DISABLED { 95, 95, 95 };
inline const juce::Colour VEMLO_DISPLAY_BACKGROUND { 12, 12, 12 };
inline const juce::Colour VEMLO_YELLOW { 211, 207, 22 };
inline const juce::Colour VEMLO_BLUE { 0, 0, 255 };
inline const juce::Colour VEMLO_GREEN { 0, 255, 0 };

/** The colour of each modulation source slot. No instances; the table is filled during static
    initialisation and only read afterwards, from the message thread. */
class VemloColors
{
public:
    VemloColors() = delete;

    static constexpr int numSlots = 22;
    /** The keyboard sources' slot, whose outputs have colours of their own. */
    static constexpr int keyboardSlot = 16;

    /** The cable colour of output `output` of the module in slot `slot` (0..21, from
        VemloSlotDefs::sModuleSlots). Slot 16 picks by output (1 keyboard follow 2, 3 velocity,
        4 mod wheel, any other keyboard follow 1); every other slot has one colour for all outputs.
        A slot outside 0..21 answers NONE_CONNECTION_COLOR. */
    static juce::Colour getConnectionSourceColorFromSlot(int slot, int output);

    static const juce::Colour sConnectionSourceColors[numSlots];
};
