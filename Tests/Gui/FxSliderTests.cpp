// The tempo-synced bar slider and the effect panels' framed faders against the real engine: 15
// divisions, sync on at any value but 0; the frames' layout, caption and the look they pass on.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_FxSlider.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "Common/GUI/Widgets/Vemlo_SyncSlider.h"
#include "Gui/GuiRig.h"
#include "Gui/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// An LFO's rate and its tempo-sync switch stand in for an echo's time and sync.
constexpr int lfoRate = 183;
constexpr int lfoSync = 194;
constexpr int mixLevel = 100;

class FxSliders : public ::testing::Test
{
protected:
    // Gives a parameter write the loop time it needs: the manager reports changes on the message
    // loop, so a widget still shows the old state until this has run.
    void settle() { gui::pump(60); }

    // Declared before the editor, which is built on it, so that it is also destroyed after the
    // editor.
    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
};
} // namespace

TEST_F(FxSliders, ASyncSliderNamesFifteenDivisionsWhileSyncIsAnythingButZero)
{
    // The value range is cut into fifteen equal rows, counted from 0. 0.5 x 15 = 7.5 lands in row
    // 7, and 0.0667 is just above 1/15 and so opens row 1. 1.0 stays in the last row, and a
    // negative value falls back to row 0.
    const struct
    {
        double value;
        const char* text;
    } divisions[] = { { 0.0, "2*bpm" }, { 0.5, "bpm/7" }, { 1.0, "bpm/64" }, { 0.0667, "bpm" }, { -1.0, "2*bpm" } };
    for (const auto& d : divisions)
        EXPECT_STREQ(VemloSyncSlider::divisionOf(d.value), d.text) << d.value;
    // Row 0 is left out because it has no lower bound to test.
    for (int k = 1; k < VemloSyncSlider::numDivisions; ++k)
    {
        // The division must be done in float. As a float 1/15 is slightly larger than as a double,
        // so a bound computed in double would lie below the row's real start, and both names
        // compared here would be the same.
        const double bound = (double)((float)k / 15.0f);
        EXPECT_STRNE(VemloSyncSlider::divisionOf(bound), VemloSyncSlider::divisionOf(std::nextafter(bound, 0.0)))
            << "row " << k << " starts exactly at its bound";
    }

    VemloSyncSlider slider("time", &editor, lfoRate, lfoSync, false, juce::Slider::LinearHorizontal, VEMLO_YELLOW);
    // 0 comes last, so the pass also shows the slider leaving sync again after it was on.
    for (const float syncValue : { 0.5f, 1.0f, 0.0f })
    {
        SCOPED_TRACE(syncValue);
        processor.engine.parameters->setParameter(lfoSync, syncValue); // a controller or a toggle
        settle();
        EXPECT_EQ(slider.isSynced(), syncValue != 0.0f);
        // The first argument picks the division while synced; the second is the value printed in
        // Hz otherwise.
        EXPECT_EQ(slider.getTextFromValue(0.5, 2.0), syncValue != 0.0f ? "bpm/7" : "2.000 Hz");
    }
    processor.engine.parameters->setParameter(lfoSync, 0.5f);
    settle();
    // Built while the parameter is already on, so no change is left to be reported to it.
    VemloSyncSlider fresh("time", &editor, lfoRate, lfoSync, false, juce::Slider::LinearHorizontal, VEMLO_YELLOW);
    EXPECT_FALSE(fresh.isSynced());
    fresh.update();
    EXPECT_TRUE(fresh.isSynced()) << "a refresh reads the sync parameter";
}

TEST_F(FxSliders, FramesHoldAYellowSliderUnderTheirCaptionAndPassTheirLookOn)
{
    VemloInsertFxSlider insert("Mix", &editor, mixLevel, 0);
    VemloMasterFxSlider master("Out", &editor, mixLevel, 1);
    insert.setTopleft(4, 5);
    master.setTopleft(6, 7);
    // Only the position comes from the caller; the size belongs to the frame type. The slider's
    // bounds are relative to its frame and leave 3 pixels at the left, right and bottom: 3 + 11 +
    // 3 = 17 and 13 + 47 + 3 = 63.
    EXPECT_EQ(insert.getBounds(), juce::Rectangle<int>(4, 5, 17, 63));
    EXPECT_EQ(insert.getSlider().getBounds(), juce::Rectangle<int>(3, 13, 11, 47));
    EXPECT_EQ(master.getBounds(), juce::Rectangle<int>(6, 7, 22, 135));
    EXPECT_EQ(master.getSlider().getBounds(), juce::Rectangle<int>(3, 13, 16, 119));
    EXPECT_FALSE(insert.isOut());
    EXPECT_TRUE(master.isOut());
    EXPECT_EQ(insert.getSlider().getColour().getARGB(), VEMLO_YELLOW.getARGB());
    EXPECT_FALSE(insert.getSlider().isBipolar());
    EXPECT_EQ(insert.getSlider().getParameterIndex(), mixLevel);

    // Reads rows 3 to 9 only, above the slider that starts at row 13, so the lightest pixel found
    // belongs to the caption.
    const auto captionLevel = [](juce::Component& frame, int x) {
        return gui::pixels::lightest(gui::snapshot(frame).getClippedImage({ x, 3, 11, 7 }));
    };
    const int bright = captionLevel(insert, 3);
    insert.setOpacity(0.0f);
    const int dim = captionLevel(insert, 3);
    EXPECT_LT(dim, bright) << "the caption dims with the frame";
    // That is 97.5: at opacity 0 the caption stays readable at 0.3 while the slider goes down to
    // 0.
    EXPECT_NEAR(dim, 30 + (255 - 30) * 0.3, 3) << "white at 0.3 over the frame's grey";
    EXPECT_EQ(insert.getSlider().getOpacity(), 0.0f);

    // Must come before the two setters, as it decides whether the frame itself follows them.
    master.setIgnoreChange(true);
    master.setOpacity(0.2f);
    master.setEnablement(false);
    EXPECT_EQ(master.getOpacity(), 1.0f) << "the frozen frame keeps its own";
    EXPECT_EQ(master.getSlider().getOpacity(), 0.2f) << "the slider takes it all the same";
    EXPECT_FALSE(master.getSlider().getEnablement());
}
