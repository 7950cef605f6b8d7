// What the bar slider and the value bubble draw, read back from painted pixels: the fill and the
// marker of each orientation and polarity, white while disabled, and the bubble's size.

#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "GUI/Widgets/Qorl_AmountSlider.h"
#include "GUI/Widgets/Qorl_PopupDisplayComponent.h"
#include "Gui/GuiRig.h"

#include <gtest/gtest.h>

namespace
{
/** The rows (or columns) of `image`'s middle column (or row) whose red channel exceeds `level`. */
std::vector<int> litAlong(const juce::Image& image, bool vertical, int level)
{
    // Filled in ascending order, so the result can be compared directly with a list made by
    // range().
    std::vector<int> lit;
    const int length = vertical ? image.getHeight() : image.getWidth();
    for (int i = 0; i < length; ++i)
    {
        const auto pixel =
            vertical ? image.getPixelAt(image.getWidth() / 2, i) : image.getPixelAt(i, image.getHeight() / 2);
        if (pixel.getRed() > level)
            lit.push_back(i);
    }
    return lit;
}

// Both ends are included: range(42, 45) holds four values.
std::vector<int> range(int from, int to)
{
    std::vector<int> values;
    for (int i = from; i <= to; ++i)
        values.push_back(i);
    return values;
}
} // namespace

TEST(BarSlider, FillsFromItsStartOrCentreAndMarksTheValue)
{
    // Declared first, so it outlives all the sliders made below.
    gui::ScopedLook look;
    // Red marks both the fill (dim) and the marker (bright): levels above 120 are the marker.
    const juce::Colour red(255, 0, 0);
    // `fill` is the whole span from the start or centre to the value, even where the marker covers
    // it.
    struct Case
    {
        bool bipolar, vertical;
        double value;
        std::vector<int> fill, marker; // rows from the top, or columns from the left
    };
    // The bar is 47 pixels long with one pixel of border at each end, so a full fill is 1 to 45. A
    // bipolar bar starts in the middle and has no fill at 0.5; at 0.25 it runs down from row 24 to
    // 34 when vertical and left from column 22 to 12 when horizontal.
    const Case cases[] = {
        { false, true, 0.0, {}, range(42, 45) },
        { false, true, 1.0, range(1, 45), range(1, 4) },
        { true, true, 0.5, {}, range(22, 25) },
        { true, true, 0.25, range(24, 34), range(32, 35) },
        { true, false, 0.25, range(12, 22), range(11, 14) },
        { false, false, 0.5, range(1, 22), range(21, 24) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.bipolar) + std::to_string(c.vertical) + " " + std::to_string(c.value));
        VemloSlider slider("bar", c.bipolar, c.vertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal,
                           red);
        slider.setSize(c.vertical ? 11 : 47, c.vertical ? 47 : 11);
        slider.setValue(c.value, juce::dontSendNotification);
        const auto image = gui::snapshot(slider);
        // Two thresholds part the two reds: above 30 is anything drawn in the slider's colour,
        // above 120 only the marker.
        const auto anyRed = litAlong(image, c.vertical, 30);
        const auto marker = litAlong(image, c.vertical, 120);
        EXPECT_EQ(marker, c.marker);
        // What is red but not marker is the visible fill.
        std::vector<int> fill;
        for (int i : anyRed)
            if (std::find(marker.begin(), marker.end(), i) == marker.end())
                fill.push_back(i);
        // The marker hides part of the fill, so the expectation is cut the same way: a fill of 24
        // to 34 under a marker at 32 to 35 leaves 24 to 31.
        std::vector<int> expectedFill;
        for (int i : c.fill)
            if (std::find(c.marker.begin(), c.marker.end(), i) == c.marker.end())
                expectedFill.push_back(i);
        EXPECT_EQ(fill, expectedFill);
    }
}

TEST(BarSlider, IsDrawnWhiteWhileDisabled)
{
    gui::ScopedLook look;
    VemloSlider slider("bar", false, juce::Slider::LinearVertical, juce::Colour(255, 0, 0));
    slider.setSize(11, 47);
    // The full value fills the bar from end to end, so the pixel read at row 20 lies in the fill,
    // well away from the marker in rows 1 to 4.
    slider.setValue(1.0, juce::dontSendNotification);
    // The lowest opacity, at which the fill is at its faintest and must still stand out from the
    // background.
    slider.setOpacity(0.0f);
    slider.setEnablement(false);
    const auto fill = gui::snapshot(slider).getPixelAt(5, 20);
    EXPECT_EQ(fill.getRed(), fill.getGreen()) << "grey, not tinted";
    EXPECT_GT(fill.getRed(), VEMLO_DISPLAY_BACKGROUND.getRed() + 20) << "the fill stays at least at 0.135";
    EXPECT_FALSE(slider.isBoundKnob());
}

TEST(AmountSliderDrawing, TheAmountLineCrossesTheMiddleAtZeroAndTheTopAtOne)
{
    gui::ScopedLook look;
    const juce::Colour green(0, 255, 0);
    AmountSlider slider(nullptr, green);
    slider.setSize(18, 88);
    slider.setRange(-1.0f, 1.0f, 0.001f);
    // The line is four rows thick and its middle moves evenly: 2.5 at 1, 43.5 at 0 and 84.5 at -1
    // in a slider 88 high.
    const struct
    {
        double value;
        std::vector<int> line;
    } cases[] = { { 0.0, range(42, 45) }, { 1.0, range(1, 4) }, { -1.0, range(83, 86) } };
    for (const auto& c : cases)
    {
        slider.setValue(c.value);
        std::vector<int> line;
        const auto image = gui::snapshot(slider);
        // Column 9 is the middle of the 18 pixels, and the high threshold keeps only the bright
        // line itself.
        for (int y = 0; y < 88; ++y)
            if (image.getPixelAt(9, y).getGreen() > 200)
                line.push_back(y);
        EXPECT_EQ(line, c.line) << c.value;
    }
    EXPECT_EQ(slider.getTextFromValue(0.5, {}), "0.500");
    // Values outside the range set above are pulled to its nearer end.
    EXPECT_EQ(slider.constrainedValue(1.7), 1.0);
    EXPECT_EQ(slider.constrainedValue(-3.0), -1.0);
}

TEST(ValueBubble, IsAsWideAsItsWiderLinePlusTenAndFiftyHigh)
{
    gui::ScopedLook look;
    juce::Component host, target;
    host.setSize(400, 300);
    target.setBounds(100, 100, 40, 40);
    host.addAndMakeVisible(target);
    // Declared after the target it points to, so the bubble is destroyed first.
    QorlPopupDisplayComponent bubble(&target);
    host.addAndMakeVisible(bubble);
    const auto font = QorlLookAndFeel::getDefaultFontManager().GetPopupDisplayFont();
    bubble.title = "Cutoff Frequency";
    // The title is the wider line here, so the width follows it and not the short "12 Hz"; the sum
    // with the 10 pixels is cut to a whole number.
    bubble.updatePosition("12 Hz");
    int width = 0, height = 0;
    bubble.getContentSize(width, height);
    EXPECT_EQ(width, (int)(font.getStringWidthFloat("Cutoff Frequency") + 10.0f));
    EXPECT_EQ(height, 50);
    EXPECT_TRUE(bubble.isAlwaysOnTop());
    EXPECT_FALSE(target.getBounds().contains(bubble.getBounds().getCentre())) << "beside its target";

    // Without a title the value line alone sets the width, while the height stays at 50 and does
    // not shrink to one line.
    bubble.title = {};
    bubble.updatePosition("-12.500 dB", 300, 40);
    bubble.getContentSize(width, height);
    EXPECT_EQ(width, (int)(font.getStringWidthFloat("-12.500 dB") + 10.0f));
    EXPECT_EQ(height, 50);
}
