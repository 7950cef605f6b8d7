// The title-bar buttons and the field's delete cross: where their mask lands and in which colour.

#include "GUI/Widgets/Qorl_DeleteButton.h"
#include "GUI/Widgets/Qorl_WindowButtons.h"
#include "Gui/GuiRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
/** An opaque pixel of each 14 x 14 symbol, in image coordinates. */
struct WindowButtonCase
{
    const char* name;
    // A factory rather than a button, so each check starts from a fresh component and no size or
    // state carries over.
    std::function<std::unique_ptr<juce::Button>()> make;
    juce::Point<int> opaque;
    // A pixel inside the same 14 x 14 square that the symbol leaves fully transparent.
    juce::Point<int> clear;
};

const WindowButtonCase windowButtons[] = {
    { "close", [] { return std::make_unique<QorlCloseWindowButton>(); }, { 6, 6 }, { 6, 3 } },
    { "maximise", [] { return std::make_unique<QorlMaximiseWindowButton>(); }, { 3, 6 }, { 6, 6 } },
    { "minimise", [] { return std::make_unique<QorlMinimiseWindowButton>(); }, { 6, 10 }, { 6, 6 } },
};
} // namespace

TEST(WindowButtons, DrawTheirSymbolCentredInGreyAndLighterUnderTheMouse)
{
    // Declared before the buttons, so it is destroyed after them.
    gui::ScopedLook scope;
    const struct
    {
        const char* name;
        juce::Button::ButtonState state;
        juce::uint8 grey;
    } states[] = {
        { "normal", juce::Button::buttonNormal, 127 },
        { "mouse over", juce::Button::buttonOver, 170 },
        { "pressed", juce::Button::buttonDown, 170 },
    };
    for (const auto& button : windowButtons)
        for (const auto& state : states)
        {
            SCOPED_TRACE(std::string(button.name) + ", " + state.name);
            auto b = button.make();
            // Larger than the symbol and not square: the two offsets differ, so swapped axes would
            // fail.
            b->setSize(20, 24);
            b->setState(state.state);
            const auto image = gui::snapshot(*b);
            const juce::Point<int> offset(3, 5); // (20 - 14) / 2, (24 - 14) / 2
            // Compares alpha too, so the symbol must be fully opaque here. For close, (6, 6) lands
            // on (9, 11).
            EXPECT_EQ(image.getPixelAt(button.opaque.x + offset.x, button.opaque.y + offset.y).getARGB(),
                      juce::Colour(state.grey, state.grey, state.grey).getARGB());
            EXPECT_EQ(image.getPixelAt(button.clear.x + offset.x, button.clear.y + offset.y).getAlpha(), 0);
        }
}

TEST(WindowButtons, AButtonSmallerThanItsSymbolShowsTheMiddleClipped)
{
    gui::ScopedLook scope;
    for (const auto& button : windowButtons)
    {
        SCOPED_TRACE(button.name);
        auto b = button.make();
        b->setSize(10, 9);
        const auto image = gui::snapshot(*b);
        // Integer division truncates toward zero: -5 / 2 is -2, where rounding down would give -3.
        const juce::Point<int> offset(-2, -2); // (10 - 14) / 2, (9 - 14) / 2 in integers
        // Opaque grey 127, the normal state's colour. The minimise pixel (6, 10) lands on (4, 8),
        // in the last visible row.
        EXPECT_EQ(image.getPixelAt(button.opaque.x + offset.x, button.opaque.y + offset.y).getARGB(), 0xff7f7f7fu);
    }
}

TEST(WindowButtons, TheDeleteCrossSitsAtTwoTwoWhateverTheSize)
{
    gui::ScopedLook scope;
    // Centring would move the cross between these two sizes; the same pixels are checked for both.
    for (const int size : { 11, 30 })
    {
        QorlDeleteButton button("Delete");
        button.setSize(size, size);
        button.setState(juce::Button::buttonOver);
        const auto image = gui::snapshot(button);
        const auto corner = image.getPixelAt(2, 2);
        // 0.12 * 255 is 30.6, so the tolerance accepts 30 or 31.
        EXPECT_NEAR(corner.getAlpha(), 0.12 * 255, 1.0) << "size " << size;
        // Colour channels are coarse at so low an alpha, so red and blue are compared after laying
        // the pixel over black.
        EXPECT_EQ(juce::Colours::black.overlaidWith(corner).getRed(),
                  juce::Colours::black.overlaidWith(corner).getBlue());
        // Two strokes blended one over the other would give about 57 here instead of 31.
        EXPECT_EQ(image.getPixelAt(5, 5).getAlpha(), corner.getAlpha()) << "the centre of the cross";
        // One step further out on the diagonal is empty, so (2, 2) is the tip.
        EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0);
        EXPECT_EQ(image.getPixelAt(3, 2).getAlpha(), 0);
    }
}
