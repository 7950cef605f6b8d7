// The instrument's look: its colour scheme, the window buttons it hands out and what a player sees
// of the framework components it draws (toggles, combo boxes, scroll bars, table headers, labels).

#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/Widgets/Qorl_TextButton.h"
#include "GUI/Widgets/Qorl_WindowButtons.h"
#include "Gui/GuiRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
/** The brightest pixel of `image` (by the sum of its channels), composited on black. */
juce::Colour brightest(const juce::Image& image)
{
    // An image without pixels skips both loops, so the answer is then black.
    juce::Colour best = juce::Colours::black;
    // Lower than any real sum, so the first pixel is taken even when it is black. The comparison
    // below is strict: of equally bright pixels, the first in row order is kept.
    int bestSum = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // A translucent pixel keeps its full channel values, so compositing comes before the
            // sum. White at half alpha then counts as a mid grey near 128 rather than as 255,
            // which is what lets the toggle test compare smoothed text edges.
            const auto c = juce::Colours::black.overlaidWith(image.getPixelAt(x, y));
            const int sum = c.getRed() + c.getGreen() + c.getBlue();
            if (sum > bestSum)
            {
                bestSum = sum;
                best = c;
            }
        }
    return best;
}

/** The left-most column holding a pixel brighter than the frame, or -1. */
int firstTextColumn(const juce::Image& image)
{
    // Columns are the outer loop, so the first hit has the smallest x whatever its row. Both loops
    // leave out the outermost pixel on each side, where the 1-px frame lies; an image under three
    // pixels wide or high therefore gives -1.
    for (int x = 1; x < image.getWidth() - 1; ++x)
        for (int y = 1; y < image.getHeight() - 1; ++y)
            if (juce::Colours::black.overlaidWith(image.getPixelAt(x, y)).getBrightness() > 0.3f)
                return x;
    return -1;
}

// The right and bottom edges of `area` are exclusive. Unlike the two helpers above, this one hands
// `test` the raw pixel, not composited on black, so a test that looks at brightness alone takes no
// account of transparency.
bool anyPixel(const juce::Image& image, juce::Rectangle<int> area, std::function<bool(juce::Colour)> test)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test(image.getPixelAt(x, y)))
                return true;
    return false;
}
} // namespace

TEST(LookAndFeel, SetsTheInstrumentsColourScheme)
{
    gui::ScopedLook scope;
    // Opaque, since the three-argument constructor sets full alpha: 29 is 0x1d, so the rows using
    // it expect 0xff1d1d1d.
    const juce::Colour face(29, 29, 29);
    const struct
    {
        const char* name;
        int id;
        // Alpha is the top byte. The combo outline's 0x99 is 153 of 255, or 60 % opaque, and the
        // scroll bar background's zero alpha makes it fully transparent.
        juce::uint32 argb;
    } cases[] = {
        { "menu background", juce::PopupMenu::backgroundColourId, 0xff000000 },
        { "menu highlighted text", juce::PopupMenu::highlightedTextColourId, 0xff000000 },
        { "menu highlight", juce::PopupMenu::highlightedBackgroundColourId, 0xffd3cf16 },
        { "menu text", juce::PopupMenu::textColourId, 0xffffffff },
        { "label text", juce::Label::textColourId, 0xffffffff },
        { "slider thumb", juce::Slider::thumbColourId, 0xff484848 },
        { "slider track", juce::Slider::trackColourId, 0xff808080 },
        { "rotary fill", juce::Slider::rotarySliderFillColourId, 0xffffffff },
        { "scroll bar background", juce::ScrollBar::backgroundColourId, 0x00000000 },
        { "scroll bar thumb", juce::ScrollBar::thumbColourId, 0xff606060 },
        { "combo background", juce::ComboBox::backgroundColourId, 0xff000000 },
        { "combo text", juce::ComboBox::textColourId, 0xffffffff },
        { "combo outline", juce::ComboBox::outlineColourId, 0x991111aa },
        { "combo button", juce::ComboBox::buttonColourId, 0xffffffff },
        { "text button", juce::TextButton::buttonColourId, 0xff1c1c1c },
        { "text button on", juce::TextButton::buttonOnColourId, 0xff101010 },
        { "editor background", juce::TextEditor::backgroundColourId, face.getARGB() },
        { "editor text", juce::TextEditor::textColourId, 0xffffffff },
        { "editor highlight", juce::TextEditor::highlightColourId, 0xffffffff },
        { "editor highlighted text", juce::TextEditor::highlightedTextColourId, 0xff000000 },
        { "editor outline", juce::TextEditor::outlineColourId, face.getARGB() },
        { "editor focused outline", juce::TextEditor::focusedOutlineColourId, face.getARGB() },
        { "editor shadow", juce::TextEditor::shadowColourId, face.getARGB() },
        { "caret", juce::CaretComponent::caretColourId, 0xff606060 },
    };
    // The packed values are compared, so a colour with the right channels but another alpha fails
    // too.
    for (const auto& c : cases)
        EXPECT_EQ(scope.look.findColour(c.id).getARGB(), c.argb) << c.name;
}

TEST(LookAndFeel, HandsADocumentWindowItsOwnTitleBarButtons)
{
    gui::ScopedLook scope;
    // A C++ type can't be stored in a table, so each row carries a predicate that asks for its
    // class by dynamic_cast. JUCE's button types are bit flags: 3 is minimise and maximise
    // together and 0 is none, so neither names a single button and both must give null.
    const struct
    {
        int type;
        std::function<bool(juce::Button*)> isExpected;
    } cases[] = {
        { juce::DocumentWindow::minimiseButton,
          [](juce::Button* b) { return dynamic_cast<QorlMinimiseWindowButton*>(b) != nullptr; } },
        { juce::DocumentWindow::maximiseButton,
          [](juce::Button* b) { return dynamic_cast<QorlMaximiseWindowButton*>(b) != nullptr; } },
        { juce::DocumentWindow::closeButton,
          [](juce::Button* b) { return dynamic_cast<QorlCloseWindowButton*>(b) != nullptr; } },
        { 3, [](juce::Button* b) { return b == nullptr; } },
        { 0, [](juce::Button* b) { return b == nullptr; } },
    };
    for (const auto& c : cases)
    {
        // The caller owns the new button, so the unique_ptr deletes it at the end of each pass;
        // for the two unknown types it just holds null.
        std::unique_ptr<juce::Button> button(scope.look.createDocumentWindowButton(c.type));
        EXPECT_TRUE(c.isExpected(button.get())) << "type " << c.type;
        // The guard is for the rows that expect null. All three real buttons carry the same name,
        // whatever their type, so the name can't be used to tell them apart.
        if (button != nullptr)
            EXPECT_EQ(button->getName(), "Close");
    }
}

TEST(LookAndFeel, ALabelAlwaysShowsTheLabelRoleFont)
{
    gui::ScopedLook scope;
    juce::Label label("label", "Cutoff Frequency");
    // Deliberately far from the 12 expected below: a look that passed on the label's own font
    // would return 20.
    label.setFont(juce::Font(20.0f));
    const auto font = scope.look.getLabelFont(label);
    EXPECT_EQ(font.getHeight(), 12.0f);
    EXPECT_FLOAT_EQ(font.getHorizontalScale(), 1.15f);
    EXPECT_EQ(font.getTypefaceName(), "Vemlo Sans Bold");
}

TEST(LookAndFeel, TextButtonsTakeTheirFontFromTheLook)
{
    gui::ScopedLook scope;
    // The one constructor argument becomes both the text and the component name, and leaves the
    // tooltip empty.
    QorlTextButton own("2");
    juce::TextButton plain("Plain");
    EXPECT_EQ(own.getButtonText(), "2");
    EXPECT_EQ(own.getName(), "2");
    EXPECT_TRUE(own.getTooltip().isEmpty());

    // 20 is the button height. Both buttons are asked about with the same height, so the 9 against
    // 12 comes from the button itself and not from scaling.
    const auto ownFont = scope.look.getTextButtonFont(own, 20);
    EXPECT_EQ(ownFont.getHeight(), 9.0f);
    EXPECT_TRUE(ownFont.isBold());
    EXPECT_EQ(ownFont.getTypefaceName(), "Vemlo Sans Bold");
    EXPECT_EQ(scope.look.getTextButtonFont(plain, 20).getHeight(), 12.0f) << "the text-button role font";
}

TEST(LookAndFeel, AToggleShowsItsStateByTextColourAndMovesItsTextWhileHeld)
{
    gui::ScopedLook scope;
    juce::ToggleButton toggle("I");
    toggle.setSize(30, 20);

    // Text edges are smoothed, so the brightest pixel of a stem is a fraction of the text colour:
    // the same fraction on and off.
    toggle.setToggleState(true, juce::dontSendNotification);
    // The "on" picture is taken first because it is the reference twice: for the brightness of the
    // "off" text and for the text position while held.
    const auto on = gui::snapshot(toggle);
    const auto onText = brightest(on);
    EXPECT_GT(onText.getRed(), 200) << "white while on";

    toggle.setToggleState(false, juce::dontSendNotification);
    const auto off = gui::snapshot(toggle);
    const auto offText = brightest(off);
    // Darkening by 1 halves a channel, and 255 becomes 127 when truncated. If the brightest "on"
    // pixel has red 230, the "off" one should have 230 x 127 / 255 = 114.5, give or take 2 for
    // rounding.
    EXPECT_NEAR(offText.getRed(), onText.getRed() * 127.0 / 255.0, 2.0) << "white darkened by 1 while off";
    EXPECT_EQ(offText.getRed(), offText.getBlue()) << "grey";

    // Only the pressed look is set; the toggle is still off, so the held text is grey. That grey
    // reaches a brightness of about 0.5, above the 0.3 that firstTextColumn looks for, so its
    // column can be compared with that of the white text.
    toggle.setState(juce::Button::buttonDown);
    const auto held = gui::snapshot(toggle);
    EXPECT_EQ(firstTextColumn(held), firstTextColumn(on) + 1);
    EXPECT_EQ(off.getPixelAt(0, 0).getARGB(), VEMLO_GREY.getARGB()) << "the 1-px frame";
}

TEST(LookAndFeel, OnlyAnEnabledComboBoxShowsItsArrow)
{
    gui::ScopedLook scope;
    for (const bool enabled : { true, false })
    {
        // The box has no items and shows no text. White text reaching into the searched area would
        // pass the brightness test just as the arrow does.
        juce::ComboBox box("box");
        box.setSize(80, 16);
        box.setEnabled(enabled);
        const auto image = gui::snapshot(box);
        // The area covers columns 60 to 78 and rows 2 to 13 of the 80 x 16 box, which keeps it
        // clear of the frame on the right, top and bottom.
        const bool hasArrow =
            anyPixel(image, { 60, 2, 19, 12 }, [](juce::Colour c) { return c.getBrightness() > 0.9f; });
        EXPECT_EQ(hasArrow, enabled) << (enabled ? "enabled" : "disabled");
        EXPECT_EQ(image.getPixelAt(0, 8).getARGB(), VEMLO_GREY.getARGB()) << "the frame";
    }
}

TEST(LookAndFeel, AScrollBarThumbIsInsetByTheBarsThickness)
{
    gui::ScopedLook scope;
    const struct
    {
        // 15 and 16 sit on either side of the change: the inset is 1 up to 15 and 2 from 16.
        int thickness;
        int inset;
    } cases[] = { { 15, 1 }, { 16, 2 }, { 8, 1 }, { 20, 2 } };
    for (const auto& c : cases)
    {
        juce::ScrollBar bar(false);
        // The image is cleared to transparent, so a pixel has the thumb's colour only if the call
        // below drew it.
        juce::Image image(juce::Image::ARGB, 100, c.thickness, true);
        juce::Graphics g(image);
        // A horizontal bar with the thumb starting at 20 and 40 long, so it spans 20 to 60 before
        // the inset. At thickness 16 the inset of 2 leaves columns 22 to 57 and rows 2 to 13.
        scope.look.drawScrollbar(g, bar, 0, 0, 100, c.thickness, false, 20, 40, false, false);
        const auto thumb = juce::Colour(96, 96, 96).getARGB();
        SCOPED_TRACE("thickness " + std::to_string(c.thickness));
        // The thumb's first corner must be filled, while its neighbours to the left and above must
        // not; the last corner is then checked the same way to the right. An inset wrong by one
        // pixel fails on one side or the other.
        EXPECT_EQ(image.getPixelAt(20 + c.inset, c.inset).getARGB(), thumb);
        EXPECT_NE(image.getPixelAt(20 + c.inset - 1, c.inset).getARGB(), thumb);
        EXPECT_NE(image.getPixelAt(20 + c.inset, c.inset - 1).getARGB(), thumb);
        EXPECT_EQ(image.getPixelAt(60 - c.inset - 1, c.thickness - c.inset - 1).getARGB(), thumb);
        EXPECT_NE(image.getPixelAt(60 - c.inset, c.thickness - c.inset - 1).getARGB(), thumb);
    }
}

TEST(LookAndFeel, ATableHeaderSeparatesEveryColumnButTheLast)
{
    gui::ScopedLook scope;
    for (const int columns : { 1, 3 })
    {
        juce::TableHeaderComponent header;
        header.setSize(300, 20);
        // Ids count from 1 because JUCE reserves 0 as an invalid column id. Three columns of 100
        // fill the header exactly, so a line after the last one would still fall inside the scan
        // below.
        for (int id = 1; id <= columns; ++id)
            header.addColumn("Column " + juce::String(id), id, 100);
        juce::Image image(juce::Image::ARGB, 300, 20, true);
        juce::Graphics g(image);
        scope.look.drawTableHeaderBackground(g, header);
        int separators = 0;
        // Pixels are counted, not lines, so the total matches only if each separator is one pixel
        // wide.
        for (int x = 0; x < 300; ++x)
            if (image.getPixelAt(x, 5).getARGB() == juce::Colour(56, 56, 56).getARGB())
                ++separators;
        EXPECT_EQ(separators, columns - 1) << columns << " columns";
        // Column 99 is the right edge of the first table column and row 19 the bottom row, so the
        // plain face colour has to show there even when a separator runs above it.
        EXPECT_EQ(image.getPixelAt(99, 19).getARGB(), juce::Colour(29, 29, 29).getARGB()) << "lines stop 1 px short";
    }
}
