// The panels' switches against the real engine: the image toggle's caption colours and sizes, the
// joined pair, the outlined switch, the sequencer's note switch and the raised switch whose caption
// changes only when the engine reports the new value.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_2dToggleButton.h"
#include "Common/GUI/Widgets/Vemlo_ToggleButton.h"
#include "GUI/Widgets/Qorl_PanelToggleButtons.h"
#include "Gui/GuiRig.h"
#include "Gui/Pixels.h"

#include <gtest/gtest.h>

namespace
{
constexpr int analogSync = 61; // the first analog oscillator's sync and sub switches
constexpr int analogSub = 59;
constexpr int dualSerial = 546; // the dual filter's serial / parallel switch
constexpr int firstNote = 568;  // the first sequencer's note switch

class Toggles : public ::testing::Test
{
protected:
    void settle() { gui::pump(60); }

    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
};

/** How many pixels of `image` are close to `colour`. */
int countNear(const juce::Image& image, juce::Colour colour)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt(x, y);
            if (p.getAlpha() > 200 && std::abs(p.getRed() - colour.getRed()) < 24 &&
                std::abs(p.getGreen() - colour.getGreen()) < 24 && std::abs(p.getBlue() - colour.getBlue()) < 24)
                ++count;
        }
    return count;
}
} // namespace

TEST_F(Toggles, AnImageToggleReadsYellowWhileOnAndEnabledAndWhilePressed)
{
    const struct
    {
        int variant;
        bool on, enabled, down;
        bool yellow;
        float whiteAlpha; // at opacity 1, when not yellow
    } cases[] = {
        { VemloToggleButton::single, true, true, false, true, 0.0f },
        { VemloToggleButton::single, true, false, false, false, 0.7f },
        { VemloToggleButton::single, false, true, true, true, 0.0f },
        { VemloToggleButton::single, false, false, true, false, 0.7f },
        { VemloToggleButton::single, false, true, false, false, 0.7f },
        { VemloToggleButton::leftHalf, false, true, false, false, 0.5f },
        { VemloToggleButton::rightHalf, false, true, false, false, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.variant) + (c.on ? " on" : " off") + (c.enabled ? " enabled" : " disabled") +
                     (c.down ? " pressed" : ""));
        VemloToggleButton button("Sync", &editor, analogSync, c.variant);
        button.setTopleft(0, 0);
        button.setToggleState(c.on, juce::dontSendNotification);
        button.setEnablement(c.enabled);
        const auto colour = button.captionColour(c.down);
        if (c.yellow)
            EXPECT_EQ(colour.getARGB(), VEMLO_YELLOW.getARGB());
        else
            EXPECT_NEAR(colour.getFloatAlpha(), c.whiteAlpha, 0.004f); // a colour keeps its alpha in 8 bits
        button.setState(c.down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        EXPECT_EQ(countNear(gui::snapshot(button), VEMLO_YELLOW) > 0, c.yellow) << "the painted caption";
    }

    VemloToggleButton single("Sync", &editor, analogSync, 0), half("Sync", &editor, analogSync, 5);
    single.setTopleft(3, 4);
    half.setTopleft(3, 4);
    EXPECT_EQ(single.getBounds(), juce::Rectangle<int>(3, 4, 41, 16));
    EXPECT_EQ(half.getVariant(), VemloToggleButton::rightHalf) << "any other variant is the right half";
    EXPECT_EQ(half.getBounds(), juce::Rectangle<int>(3, 4, 40, 16));
    EXPECT_EQ(single.getCaptionFont().getHeight(), 9.0f);
}

TEST_F(Toggles, AJoinedPairSharesItsRecessAndPassesItsLookToItsHalves)
{
    VemloDualToggleButton pair(&editor, analogSync, analogSub, "Sync", "Sub");
    pair.setTopleft(10, 20);
    EXPECT_EQ(pair.getBounds(), juce::Rectangle<int>(10, 20, 81, 16));
    EXPECT_EQ(pair.getLeftHalf().getBounds(), juce::Rectangle<int>(0, 0, 40, 16));
    EXPECT_EQ(pair.getRightHalf().getBounds(), juce::Rectangle<int>(41, 0, 40, 16)) << "a one-pixel seam";
    EXPECT_EQ(pair.getRightHalf().getParameterIndex(), analogSub);

    pair.setOpacity(0.3f);
    pair.setEnablement(false);
    EXPECT_EQ(pair.getLeftHalf().getOpacity(), 0.3f);
    EXPECT_FALSE(pair.getRightHalf().getEnablement());
    EXPECT_EQ(pair.getOpacity(), 1.0f);
    EXPECT_TRUE(pair.getEnablement());

    const auto image = gui::snapshot(pair);
    EXPECT_EQ(image.getPixelAt(40, 8).getARGB(), juce::Colours::black.getARGB()) << "the recess in the seam";
}

TEST_F(Toggles, TheOutlinedSwitchShowsTheTextOfItsState)
{
    editor.SetParameterFromEditor(dualSerial, 0.0f);
    settle();
    Vemlo2dToggleButton button("mode", &editor, dualSerial, "Poly", "Mono");
    EXPECT_EQ(button.getButtonText(), "Poly");
    EXPECT_EQ(button.fontHeight, 7.0f);
    button.fontHeight = 12.0f;
    EXPECT_EQ(button.getFont().getHeight(), 12.0f);

    button.setSize(60, 20);
    button.triggerClick();
    settle();
    EXPECT_EQ(editor.GetParameterFromFilter(dualSerial), 1.0f);
    EXPECT_EQ(button.getButtonText(), "Mono");
    button.setOpacity(0.0f);
    EXPECT_NEAR(gui::pixels::brightest(gui::snapshot(button).getClippedImage({ 4, 4, 52, 12 })).getFloatAlpha(), 0.5f,
                0.02f)
        << "on, faded out: 0.5";
}

TEST_F(Toggles, TheNoteSwitchKeepsItsWordInPlaceAndIsOnOnlyAtExactlyOne)
{
    for (const float value : { 1.0f, 0.6f })
    {
        SCOPED_TRACE(value);
        processor.engine.parameters->setParameter(firstNote, value);
        settle();
        QorlNoteToggleButton note("note", &editor, firstNote);
        note.setSize(20, 9);
        EXPECT_EQ(note.getToggleState(), value == 1.0f);
        const auto ink = gui::pixels::inkBounds(gui::snapshot(note));
        EXPECT_EQ(ink, value == 1.0f ? juce::Rectangle<int>(0, 0, 20, 9) : juce::Rectangle<int>(2, 1, 15, 7));
    }
}

TEST_F(Toggles, TheRaisedSwitchChangesItsCaptionOnlyWhenTheEngineAnswers)
{
    editor.SetParameterFromEditor(dualSerial, 0.0f);
    settle();
    Qorl3DToggleButton button("serial", &editor, dualSerial, "serial", "parallel");
    button.setSize(60, 16);
    EXPECT_EQ(button.getButtonText(), "serial");
    button.triggerClick();
    EXPECT_EQ(button.getButtonText(), "serial") << "not before the engine answers";
    settle();
    EXPECT_EQ(editor.GetParameterFromFilter(dualSerial), 1.0f);
    EXPECT_EQ(button.getButtonText(), "parallel");
    EXPECT_EQ(button.getCaptionFont().getHeight(), 10.0f);
}
