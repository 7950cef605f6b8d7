// The palette: the colour of every modulation source slot (the keyboard slot by output) and the
// named colours the look and the widgets draw with.

#include "Common/GUI/Vemlo_Colors.h"

#include <gtest/gtest.h>

namespace
{
struct Rgb
{
    int red, green, blue;
};

::testing::AssertionResult isOpaque(juce::Colour colour, Rgb expected)
{
    // Alpha has to be 255 as well, so a colour with the right channels but some transparency
    // fails.
    if (colour.getAlpha() == 255 && colour.getRed() == expected.red && colour.getGreen() == expected.green &&
        colour.getBlue() == expected.blue)
        return ::testing::AssertionSuccess();
    // The text includes the alpha, so a failure caused by transparency alone can be seen in the
    // message.
    return ::testing::AssertionFailure() << colour.toDisplayString(true).toStdString() << ", expected opaque "
                                         << expected.red << ", " << expected.green << ", " << expected.blue;
}
} // namespace

TEST(Palette, EverySlotHasItsSourceColourForEveryOutput)
{
    // Slot order: none, oscillators 1-4, noise, feedback, mixer, inserts 1-2, filter, modulation
    // sources 1-5, keyboard sources, master effects 1-3, amplifier, arpeggiator.
    const Rgb expected[VemloColors::numSlots] = {
        { 0, 0, 0 },      { 76, 27, 27 },   { 168, 61, 62 },   { 168, 42, 122 }, { 209, 120, 172 }, { 64, 65, 30 },
        { 247, 78, 65 },  { 10, 23, 65 },   { 10, 34, 65 },    { 10, 234, 65 },  { 64, 234, 65 },   { 45, 237, 7 },
        { 255, 137, 0 },  { 230, 36, 25 },  { 185, 255, 148 }, { 6, 165, 141 },  { 180, 180, 180 }, { 196, 234, 65 },
        { 200, 234, 65 }, { 45, 234, 165 }, { 0, 0, 0 },       { 0, 0, 0 },
    };
    // A row missing from the list above would be filled with zeros and read as black, so a new
    // slot needs a row of its own in the right place.
    for (int slot = 0; slot < VemloColors::numSlots; ++slot)
    {
        SCOPED_TRACE("slot " + std::to_string(slot));
        // The table is read directly first and then through the function, so a failure tells which
        // of the two is wrong.
        EXPECT_TRUE(isOpaque(VemloColors::sConnectionSourceColors[slot], expected[slot]));
        // This slot's colour depends on the output, so the loop below does not fit it. The next
        // test covers it.
        if (slot == VemloColors::keyboardSlot)
            continue;
        for (int output = 0; output < 6; ++output)
            EXPECT_TRUE(isOpaque(VemloColors::getConnectionSourceColorFromSlot(slot, output), expected[slot]))
                << "output " << output;
    }
}

TEST(Palette, TheKeyboardSlotPicksItsColourByOutput)
{
    // Outputs 1, 3 and 4 have colours of their own. The others tried here, with -1 among them,
    // give the slot's grey from the table.
    const struct
    {
        int output;
        Rgb colour;
    } cases[] = {
        { 0, { 180, 180, 180 } }, { 1, { 132, 196, 255 } }, { 2, { 180, 180, 180 } },  { 3, { 6, 73, 209 } },
        { 4, { 0, 35, 100 } },    { 5, { 180, 180, 180 } }, { -1, { 180, 180, 180 } },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(
            isOpaque(VemloColors::getConnectionSourceColorFromSlot(VemloColors::keyboardSlot, c.output), c.colour))
            << "output " << c.output;
}

TEST(Palette, ASlotOutsideTheTableIsBlack)
{
    // The table has 22 rows, 0 to 21, so 22 is the first number past its end and -1 the last
    // before its start.
    for (int slot : { -1, 22, 1000 })
        EXPECT_TRUE(isOpaque(VemloColors::getConnectionSourceColorFromSlot(slot, 0), { 0, 0, 0 })) << "slot " << slot;
}

TEST(Palette, TheNamedFacesAndTheAccentAreOpaque)
{
    // The name is used in the failure message alone. The colour and the expected values make the
    // check.
    const struct
    {
        const char* name;
        juce::Colour colour;
        Rgb expected;
    } cases[] = {
        { "grey", VEMLO_GREY, { 28, 28, 28 } },
        { "dark grey", VEMLO_DARK_GREY, { 16, 16, 16 } },
        { "darker grey", VEMLO_DARKER_GREY, { 10, 10, 10 } },
        { "display background", VEMLO_DISPLAY_BACKGROUND, { 12, 12, 12 } },
        { "yellow", VEMLO_YELLOW, { 211, 207, 22 } },
        { "text enabled", VEMLO_TEXT_ENABLED, { 210, 210, 210 } },
        { "text disabled", VEMLO_TEXT_DISABLED, { 95, 95, 95 } },
        { "filter background", Filter_background_Color, { 255, 48, 8 } },
        { "blue", VEMLO_BLUE, { 0, 0, 255 } },
        { "green", VEMLO_GREEN, { 0, 255, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(isOpaque(c.colour, c.expected)) << c.name;
}
