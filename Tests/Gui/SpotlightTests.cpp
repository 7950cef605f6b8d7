// The browser's search field: what a player's typing reports, the clear button that shows while
// there is text and empties it, and a setText that tells nobody.

#include "GUI/Widgets/Qorl_DeleteButton.h"
#include "GUI/Widgets/Qorl_Spotlight.h"
#include "GUI/Widgets/Qorl_SpotlightListener.h"
#include "Gui/GuiRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Sends key presses to the field's inner text editor, or clicks its clear button, and records
// every text the listener is told, so that tests compare the whole sequence of reports and not
// just the last. Reports arrive through the message loop, which therefore has to be pumped before
// a check. The clear button comes and goes with the text, so tests fetch it afresh instead of
// keeping a pointer.
struct Heard : SpotlightListener
{
    void SpotlightTextChanged(juce::String text) override { texts.push_back(text); }
    std::vector<juce::String> texts;
};

class SearchField : public ::testing::Test
{
protected:
    SearchField()
    {
        field.setBounds(0, 0, 185, 20);
        field.addListener(&heard);
        // If this counted as a second registration, each change would appear twice in `texts` and
        // the exact comparisons below would fail.
        field.addListener(&heard); // registered once
    }

    void type(juce::KeyPress key)
    {
        field.getTextEditor().keyPressed(key);
        gui::pump(10); // the editor reports its change through the message loop
    }
    void type(const char* letters)
    {
        for (const char* c = letters; *c != '\0'; ++c)
            type(juce::KeyPress(*c, juce::ModifierKeys(), (juce::juce_wchar)*c));
    }

    gui::ScopedLook look;
    Spotlight field;
    Heard heard;
};
} // namespace

TEST_F(SearchField, TypingReportsTheWholeTextEachTime)
{
    field.setText("abc");
    gui::pump(10);
    EXPECT_TRUE(heard.texts.empty()) << "setText tells nobody";
    ASSERT_NE(field.getClearButton(), nullptr);
    // In a field of 185 by 20 the button ends 6 pixels from the right edge and is centred
    // vertically, (20 - 12) / 2 = 4; the editor ends at 165, 2 pixels before it.
    EXPECT_EQ(field.getClearButton()->getBounds(), juce::Rectangle<int>(167, 4, 12, 12));
    EXPECT_EQ(field.getTextEditor().getBounds(), juce::Rectangle<int>(24, 1, 141, 18));

    type("d");
    EXPECT_EQ(heard.texts, std::vector<juce::String> { "abcd" });
    type(juce::KeyPress(juce::KeyPress::returnKey));
    type(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_EQ(field.getText(), "abcd") << "return and escape keep the text";
    EXPECT_EQ(heard.texts.size(), 1u) << "and report nothing";

    for (int i = 0; i < 4; ++i)
        type(juce::KeyPress(juce::KeyPress::backspaceKey));
    EXPECT_EQ(heard.texts, (std::vector<juce::String> { "abcd", "abc", "ab", "a", "" }));
    EXPECT_EQ(field.getClearButton(), nullptr) << "no text, no clear button";
}

TEST_F(SearchField, TheClearButtonEmptiesTheFieldAndReportsItOnce)
{
    type("abcd");
    ASSERT_NE(field.getClearButton(), nullptr);
    // Drops the four reports from typing, so that only the one from the clear button is left to
    // compare.
    heard.texts.clear();
    field.getClearButton()->triggerClick();
    gui::pump(20);
    EXPECT_EQ(field.getClearButton(), nullptr);
    EXPECT_EQ(field.getText(), "");
    EXPECT_EQ(heard.texts, std::vector<juce::String> { "" });

    field.removeListener(&heard);
    type("x");
    EXPECT_EQ(heard.texts.size(), 1u) << "a removed listener hears nothing";
}

TEST_F(SearchField, TheFieldIsDrawnOnItsBackgroundWithTheEditorSeeThrough)
{
    field.setText("bass");
    const auto image = gui::snapshot(field);
    // This point lies inside the editor's bounds, so an opaque pixel here must come from the field
    // behind it.
    EXPECT_EQ(image.getPixelAt(100, 15).getAlpha(), 255) << "the field's own background shows";
    EXPECT_EQ(field.getTextEditor().findColour(juce::TextEditor::backgroundColourId), juce::Colours::transparentBlack);
    int lit = 0; // the clear cross in faint white over the dark field
    // Samples 7 by 7 pixels in the middle of the clear button. A pixel counts when its red is more
    // than 15 above the background's, and at least 6 of the 49 must.
    for (int y = 6; y < 13; ++y)
        for (int x = 169; x < 176; ++x)
            lit += image.getPixelAt(x, y).getRed() > image.getPixelAt(100, 15).getRed() + 15 ? 1 : 0;
    EXPECT_GT(lit, 5);
}
