// The captions and self-drawn buttons of the panels, pages and dialogs, read back from their
// painted pixels: which colour and alpha each part takes in each state, where images land, which
// text is drawn, and what a click tells the owner.

#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "Common/GUI/Widgets/Vemlo_LogoButton.h"
#include "Common/GUI/Widgets/Vemlo_TextArrowButton.h"
#include "GUI/Widgets/Qorl_BrowserButtons.h"
#include "GUI/Widgets/Qorl_ModuleEnableButton.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "GUI/Widgets/Qorl_PanelButtons.h"
#include "Gui/GuiRig.h"
#include "Gui/Pixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using gui::pixels::brightest;
using gui::pixels::hasInk;
using gui::pixels::inkBounds;
using gui::pixels::lightest;

TEST(VemloLabel, FadesWithItsOpacityDownToATenthUnlessItsColourIsFixed)
{
    gui::ScopedLook scope;
    const juce::Colour grey(170, 170, 170);
    const struct
    {
        bool setColour, fixed;
        juce::Colour colour; // given to setTextColour when setColour
        float opacity, alpha;
    } cases[] = {
        { false, false, grey, 1.0f, 0.5f },
        { false, false, grey, 0.0f, 0.1f },
        { true, false, juce::Colours::red.withAlpha(0.2f), 0.5f, 0.3f }, // only the alpha follows
        { true, true, juce::Colours::red, 0.0f, 1.0f },
        { true, true, juce::Colours::red.withAlpha(0.6f), 1.0f, 0.6f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.opacity) + (c.fixed ? " fixed" : " following"));
        VemloLabel label("caption", "IIII", juce::Justification::centred, 15.0f);
        if (c.setColour)
            label.setTextColour(c.colour, c.fixed);
        label.setOpacity(c.opacity);
        label.setSize(60, 24);
        const auto ink = brightest(gui::snapshot(label));
        EXPECT_NEAR(ink.getFloatAlpha(), c.alpha, 0.01f);
        EXPECT_NEAR(ink.getRed(), c.colour.getRed(), 8) << "the colour stays";
        EXPECT_NEAR(ink.getGreen(), c.colour.getGreen(), 8);
    }
}

TEST(VemloLabel, DrawsOneFittedLineInsideItsMarginsWhateverItsHeight)
{
    gui::ScopedLook scope;
    VemloLabel label("caption", "Cutoff Frequency", juce::Justification::centredLeft, 15.0f);
    label.setSize(200, 10); // lower than its font
    const auto ink = inkBounds(gui::snapshot(label));
    EXPECT_FALSE(ink.isEmpty()) << "one line even when lower than the font";
    EXPECT_GE(ink.getX(), 3) << "the left margin";

    label.setSize(60, 20); // too narrow: squeezed, then shortened, never past the right margin
    EXPECT_LE(inkBounds(gui::snapshot(label)).getRight(), 57);

    label.setFontHeight(12.0f);
    EXPECT_EQ(label.getFont().getHeight(), 12.0f);
    EXPECT_EQ(label.getFont().getHorizontalScale(), 1.15f);
    label.setBold(false);
    EXPECT_FALSE(label.getFont().isBold());
}

TEST(TextArrowButton, PlacesItsArrowByAlignmentAndFadesWithItsOpacity)
{
    gui::ScopedLook scope;
    const struct
    {
        int alignment;
        const char* text;
        bool showArrow;
        int arrowX; // -1: no arrow
    } cases[] = {
        { TextArrowButton::left, "", true, 5 },
        { TextArrowButton::right, "", true, 100 - 7 },
        { TextArrowButton::centred, "", true, -1 },
        { TextArrowButton::left, "", false, -1 },
        { 7, "Osc", true, -1 }, // an unknown alignment draws nothing at all
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.alignment);
        TextArrowButton button("Name");
        button.alignment = c.alignment;
        button.showArrow = c.showArrow;
        button.setText(c.text);
        button.setSize(100, 21);
        const auto image = gui::snapshot(button);
        if (c.arrowX < 0)
            EXPECT_FALSE(hasInk(image));
        else
            EXPECT_EQ(inkBounds(image), juce::Rectangle<int>(c.arrowX, 8, 7, 4));
    }

    TextArrowButton button("Name");
    button.setText("Analog");
    button.setSize(100, 21);
    for (const float opacity : { 1.0f, 0.0f })
    {
        button.setOpacity(opacity);
        EXPECT_NEAR(brightest(gui::snapshot(button)).getFloatAlpha(), 0.6f * opacity + 0.2f, 0.01f);
    }
    EXPECT_EQ(button.getFont().getHeight(), 11.0f);
}

namespace
{
struct ClickLog : juce::Button::Listener
{
    void buttonClicked(juce::Button* button) override { states.push_back(button->getToggleState()); }
    std::vector<bool> states;
};
} // namespace

TEST(ModuleEnableButton, ShowsItsImageWhenOnAndAFaintSilhouetteWhenOff)
{
    gui::ScopedLook scope;
    ModuleEnableButton button("OnOff");
    button.setSize(20, 20); // larger than the image: the rest stays clear
    ClickLog log;
    button.addListener(&log);

    const auto off = gui::snapshot(button);
    EXPECT_EQ(inkBounds(off), juce::Rectangle<int>(0, 0, 10, 11));
    const auto silhouette = brightest(off);
    EXPECT_NEAR(silhouette.getFloatAlpha(), 0.2f, 0.01f);
    EXPECT_EQ(silhouette.getRed(), silhouette.getBlue()) << "white";

    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_TRUE(log.states.empty()) << "a shown state is not a click";
    const auto lit = brightest(gui::snapshot(button));
    EXPECT_NEAR(lit.getFloatAlpha(), 0.8f, 0.01f);
    EXPECT_GT(lit.getRed(), lit.getBlue() + 60) << "the image's own colour";

    button.setToggleState(false, juce::dontSendNotification);
    button.triggerClick();
    gui::pump();
    EXPECT_EQ(log.states, std::vector<bool> { true }) << "the owner reads the flipped state";

    button.setSize(6, 6);
    EXPECT_EQ(inkBounds(gui::snapshot(button)), juce::Rectangle<int>(0, 0, 6, 6)) << "cut at the right and bottom";
    button.removeListener(&log);
}

TEST(PanelButtons, ImageButtonsShowTheirWordAtAFifthEvenFadedOut)
{
    gui::ScopedLook scope;
    const std::function<std::unique_ptr<juce::Button>()> makers[] = {
        [] { return std::make_unique<QorlRandomButton>("random"); },
        [] { return std::make_unique<QorlResetButton>("reset"); },
    };
    for (const auto& make : makers)
        for (const bool over : { false, true })
            for (const float opacity : { 0.0f, 1.0f })
            {
                auto button = make();
                SCOPED_TRACE(button->getName() + (over ? " over " : " ") + juce::String(opacity));
                dynamic_cast<QorlComponent&>(*button).setOpacity(opacity);
                button->setSize(40, 10);
                button->setState(over ? juce::Button::buttonOver : juce::Button::buttonNormal);
                const auto image = gui::snapshot(*button);
                EXPECT_NEAR(brightest(image).getFloatAlpha(), 0.3f * opacity + (over ? 0.7f : 0.2f), 0.01f);
                EXPECT_EQ(inkBounds(image).getY(), 0) << "drawn at the top";
            }
}

TEST(PanelButtons, TheArrowButtonDrawsItsTextCentredLeftWhateverItsJustification)
{
    gui::ScopedLook scope;
    Qorl3DArrowButton left("Wave 1", juce::Justification::centredLeft), right("Wave 1", juce::Justification::right);
    for (auto* button : { &left, &right })
    {
        button->setSize(80, 16);
        button->setOpacity(0.0f);
    }
    const auto leftImage = gui::snapshot(left), rightImage = gui::snapshot(right);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(leftImage.getPixelAt(x, y).getARGB(), rightImage.getPixelAt(x, y).getARGB()) << x << ", " << y;
    EXPECT_GT(lightest(leftImage.getClippedImage({ 4, 1, 40, 14 })),
              lightest(leftImage.getClippedImage({ 60, 1, 4, 14 })) + 30)
        << "the text stands out from the skin, also when faded out";
    EXPECT_TRUE(hasInk(leftImage.getClippedImage({ 80 - 11, 6, 7, 4 }))) << "the arrow";
}

TEST(PageButtons, ATabShowsOnlyItsTextUntilItIsGivenAnOpacity)
{
    gui::ScopedLook scope;
    QorlBottomTabButton tab("Sounds");
    tab.setSize(100, 30);
    EXPECT_EQ(tab.getOpacity(), 0.0f);
    for (const bool on : { false, true })
    {
        tab.setToggleState(on, juce::dontSendNotification);
        const auto image = gui::snapshot(tab);
        EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0) << "no face";
        EXPECT_FALSE(hasInk(image.getClippedImage({ 100 - 12, 15, 7, 4 }))) << "no arrow";
        EXPECT_NEAR(brightest(image).getFloatAlpha(), on ? 1.0f : 0.8f, 0.01f);
    }
    tab.setOpacity(1.0f);
    const auto image = gui::snapshot(tab);
    EXPECT_EQ(image.getPixelAt(1, 1).getARGB(), juce::Colour(41, 41, 41).getARGB());
    EXPECT_TRUE(hasInk(image.getClippedImage({ 100 - 12, 15, 7, 4 }))) << "the arrow at (w - 12, h / 2)";
}

TEST(PageButtons, TextButtonsDrawTheirStateInTheirTextColour)
{
    gui::ScopedLook scope;
    Qorl2dButton button("Save");
    button.setSize(60, 20);
    button.setEnabled(false);
    button.setState(juce::Button::buttonOver);
    EXPECT_NEAR(brightest(gui::snapshot(button).getClippedImage({ 5, 4, 50, 12 })).getFloatAlpha(), 0.3f, 0.01f)
        << "disabled text, under the mouse or not";

    Qorl2dToggleButton yes("Random", "Yes", "no"), plain("MIDI Learn");
    EXPECT_EQ(yes.getShownText(), "no");
    yes.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(yes.getShownText(), "Yes");
    EXPECT_EQ(plain.getShownText(), "MIDI Learn");

    plain.setSize(80, 20);
    const auto textOf = [&] { return brightest(gui::snapshot(plain).getClippedImage({ 5, 4, 70, 12 })); };
    EXPECT_NEAR(textOf().getFloatAlpha(), 0.5f, 0.01f) << "off: white at half";
    plain.setOnOffColors(juce::Colours::white, juce::Colour(211, 207, 22));
    plain.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(textOf().getARGB(), juce::Colour(211, 207, 22).getARGB()) << "on: the on colour";
    plain.setState(juce::Button::buttonOver);
    EXPECT_EQ(textOf().getARGB(), juce::Colour(211, 207, 22).getARGB()) << "hovering does not change it";
}

TEST(PageButtons, BrowserButtonsDrawTheirOwnTextWhateverTheirName)
{
    gui::ScopedLook scope;
    QorlBrowserAddButton add("New");
    QorlBrowserDelButton deleteBank("Delete");
    QorlBrowserDelPresetButton deletePreset("Delete");
    EXPECT_EQ(add.getDrawnText(), "Add Bank");
    EXPECT_EQ(deleteBank.getDrawnText(), "Delete Bank");
    EXPECT_EQ(deletePreset.getDrawnText(), "Delete Preset");

    add.setSize(90, 20);
    const auto image = gui::snapshot(add);
    EXPECT_EQ(inkBounds(image.getClippedImage({ 3, 3, 12, 14 })), juce::Rectangle<int>(3, 3, 8, 8))
        << "the plus at (6, 6)";
    add.setEnabled(false);
    EXPECT_NEAR(brightest(gui::snapshot(add).getClippedImage({ 18, 2, 60, 16 })).getFloatAlpha(), 0.3f, 0.01f);
}

TEST(PageButtons, APresetButtonWiderThanItsFieldShowsNoFieldPastIt)
{
    gui::ScopedLook scope;
    QorlPresetButton button("Init");
    button.setSize(260, 22);
    const auto image = gui::snapshot(button);
    EXPECT_TRUE(hasInk(image.getClippedImage({ 0, 0, 204, 22 })));
    EXPECT_FALSE(hasInk(image.getClippedImage({ 204, 0, 56, 8 })));
    EXPECT_TRUE(hasInk(image.getClippedImage({ 260 - 15, 9, 7, 4 }))) << "the arrow at (w - 15, 9)";
}

TEST(VemloLogoButton, KeepsTheSizeOfItsImage)
{
    gui::ScopedLook scope;
    VemloLogoButton logo("logo");
    logo.setBounds(10, 10, 300, 80);
    EXPECT_EQ(logo.getBounds(), juce::Rectangle<int>(10, 10, 101, 24));
    EXPECT_TRUE(hasInk(gui::snapshot(logo)));
}
