// The instrument's knobs against the real engine: the frame a value shows, read back from the
// painted knob against the painted filmstrip; which strip shows in which state; the echo of a value
// from elsewhere onto the knob's grid; the tempo-sync knob's 27 divisions, on only at exactly 1; and
// the layout and fan-out of the knob with its modulation sockets.

#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_ModKnob.h"
#include "Common/GUI/Widgets/Vemlo_SyncKnob.h"
#include "GUI/Widgets/Qorl_ConnectionTarget.h"
#include "Gui/GuiRig.h"
#include "Gui/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// An LFO's rate and its tempo-sync switch.
constexpr int lfo1Rate = 183;
constexpr int lfo1Sync = 194;
// A module's position number, not a parameter index like the two constants above it.
constexpr int lfo1 = 42;

class Knobs : public ::testing::Test
{
protected:
    // Lets the message loop run long enough for a parameter change to reach the knobs, and for a
    // knob's answer to reach the engine.
    void settle() { gui::pump(60); }

    /** The knob's face as it should be: frame `frame` of `strip`, at the knob's alpha. */
    static juce::Image expectedFace(const VemloKnob& knob, const juce::Image& strip, int frame)
    {
        juce::Image image(juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true);
        juce::Graphics g(image);
        // The frames lie side by side in square cells as wide as the strip is high, with a margin
        // of 5 pixels around the face. In a strip 50 high the face would be 40 square, and frame 2
        // would start at x = 2 * 50 + 5 = 105.
        const int cell = strip.getHeight(), face = cell - 10;
        // The alpha of the current colour applies to the drawn image. It runs from 0.8 at opacity
        // 0 to 1.0 at opacity 1.
        g.setColour(juce::Colours::white.withAlpha(0.8f + 0.2f * knob.getOpacity()));
        g.drawImage(strip, 0, 0, face, face, cell * frame + 5, 5, face, face);
        return image;
    }

    // Compares exact pixel values with no tolerance, so the expected face has to be drawn with the
    // same alpha and offsets as the knob's own painting.
    static bool same(const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y).getARGB() != b.getPixelAt(x, y).getARGB())
                    return false;
        return true;
    }

    // The editor is built on the processor, so the processor must be declared first and destroyed
    // last.
    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
};
} // namespace

TEST_F(Knobs, AKnobShowsTheFrameItsValueSelectsInEveryStyle)
{
    // The frame is the value times 127, rounded: 0.25 gives 31.75 and so 32, 0.75 gives 95.25 and
    // so 95, and 1.0 gives the last frame, 127.
    const struct
    {
        double value;
        int frame;
    } values[] = { { 0.0, 0 }, { 0.25, 32 }, { 0.5, 64 }, { 0.75, 95 }, { 1.0, 127 } }; // 63.5 rounds to even
    for (int style = 0; style < VemloKnob::numStyles; ++style)
        for (const bool bipolar : { false, true })
        {
            VemloKnob knob("knob", &editor, lfo1Rate, style, bipolar);
            knob.setTopleft(0, 0);
            EXPECT_EQ(knob.getWidth(), VemloKnob::sizeOf(style));
            const juce::Image& strip = knob.getStrip(VemloKnob::active);
            for (const auto& v : values)
            {
                SCOPED_TRACE("style " + std::to_string(style) + (bipolar ? " bipolar " : " ") +
                             std::to_string(v.value));
                // Without a notification the value stays in the knob, so the engine has nothing to
                // echo back during the comparison.
                knob.setValue(v.value, juce::dontSendNotification);
                EXPECT_EQ(VemloKnob::frameOf(knob.getValue()), v.frame);
                const juce::Image shown = gui::snapshot(knob);
                EXPECT_TRUE(same(shown, expectedFace(knob, strip, v.frame)));
                // The last frame has no successor, so it is compared with 126. The check is needed
                // because a match means little if adjacent frames look alike.
                const int neighbour = v.frame == 127 ? 126 : v.frame + 1;
                EXPECT_FALSE(same(shown, expectedFace(knob, strip, neighbour))) << "frames tell values apart";
            }
        }
}

TEST_F(Knobs, TheStripFollowsEnablementAndBypassLookAndTheMasterKnobHasOne)
{
    VemloKnob knob("knob", &editor, lfo1Rate, 2, true);
    EXPECT_EQ(knob.getShownStrip(), VemloKnob::active);
    // The bypass look and the disabled state lead to the same strip, so each is set while the
    // other is off.
    knob.bypassLook = true;
    EXPECT_EQ(knob.getShownStrip(), VemloKnob::bypass);
    knob.bypassLook = false;
    knob.setEnablement(false);
    EXPECT_EQ(knob.getShownStrip(), VemloKnob::bypass);

    knob.setEnablement(true);
    knob.setOpacity(0.0f);
    knob.setSize(33, 33);
    // At opacity 0 the alpha is 0.8 + 0.2 * 0. The brightest pixel is used because the strip's own
    // transparent parts would read lower.
    EXPECT_NEAR(gui::pixels::brightest(gui::snapshot(knob)).getFloatAlpha(), 0.8f, 0.01f) << "faded out, still at 80 %";

    for (const bool bipolar : { false, true })
    {
        VemloKnob master("volume", &editor, 517, 1, bipolar);
        // The image cache hands out shared pixel data for the same memory block, so equal pointers
        // prove that the three states, bipolar or not, use one strip.
        for (const auto strip : { VemloKnob::active, VemloKnob::bypass, VemloKnob::highlight })
            EXPECT_EQ(master.getStrip(strip).getPixelData(),
                      juce::ImageCache::getFromMemory(ImagesData::omnipolarmasterbwactive245_png,
                                                      ImagesData::omnipolarmasterbwactive245_pngSize)
                          .getPixelData());
    }
}

TEST_F(Knobs, AValueFromElsewhereSettlesOnTheKnobsGrid)
{
    // 0.5037 lands on 0.50 in steps of 0.01 and on 0.504 in steps of 0.001.
    const struct
    {
        double interval;
        float settled;
    } grids[] = { { 0.01, 0.50f }, { 0.001, 0.504f } };
    for (const auto& grid : grids)
    {
        SCOPED_TRACE(grid.interval);
        VemloKnob knob("rate", &editor, lfo1Rate, 3, false);
        knob.setRange(0.0, 1.0, grid.interval);
        editor.update();
        // Clears pending refreshes first, so that what is read below comes from the controller's
        // change.
        settle();
        processor.engine.parameters->setParameter(lfo1Rate, 0.5037f); // as a MIDI controller sets it
        settle();
        EXPECT_FLOAT_EQ((float)knob.getValue(), grid.settled);
        // The engine is checked as well as the knob: the knob sends its rounded value back, so
        // 0.5037 does not remain in the parameter.
        EXPECT_FLOAT_EQ(editor.GetParameterFromFilter(lfo1Rate), grid.settled);
    }
}

TEST_F(Knobs, ASyncKnobNamesTwentySevenDivisionsOnlyWhileSyncIsExactlyOn)
{
    // The row is the whole part of the value times 27, held within 0 to 26: 0.50 gives 13.5 and
    // row 13, 0.52 gives 14.04 and row 14. 1.0 would give 27 and is held at the last row, and -0.1
    // at the first.
    const struct
    {
        double value;
        const char* text;
    } divisions[] = { { 0.0, "64*bpm" },  { 0.03, "64*bpm" }, { 0.50, "bpm" },   { 0.52, "bpm/2" },
                      { 0.97, "bpm/64" }, { 0.99, "bpm/64" }, { 1.0, "bpm/64" }, { -0.1, "64*bpm" } };
    for (const auto& d : divisions)
        EXPECT_STREQ(VemloSyncKnob::divisionOf(d.value), d.text) << d.value;
    // Starts at 1 because row 0 has no row before it to differ from.
    for (int k = 1; k < VemloSyncKnob::numDivisions; ++k)
    {
        // The bound is computed in float and then widened, because the double quotient can differ
        // from it slightly. nextafter gives the closest double below, which must still belong to
        // the row before.
        const double bound = (double)((float)k / 27.0f);
        EXPECT_STRNE(VemloSyncKnob::divisionOf(bound), VemloSyncKnob::divisionOf(std::nextafter(bound, 0.0)))
            << "row " << k << " starts exactly at its bound";
    }

    VemloSyncKnob knob("rate", &editor, lfo1Rate, lfo1Sync, 2, false);
    editor.SetParameterFromEditor(lfo1Sync, 1.0f);
    settle();
    EXPECT_TRUE(knob.isSynced());
    // While synced, the text comes from the knob position, 0.5, and the second argument is
    // ignored. Unsynced, that second argument, 3.0, is what gets shown.
    EXPECT_EQ(knob.getTextFromValue(0.5, 3.0), "bpm");

    // Half way does not count as on: the knob wants exactly 1 and does not round the switch.
    processor.engine.parameters->setParameter(lfo1Sync, 0.5f); // a controller halfway
    settle();
    EXPECT_FALSE(knob.isSynced());
    EXPECT_TRUE(knob.getTextFromValue(0.5, 3.0).startsWith("3.000 ")) << "the value and unit";

    processor.engine.parameters->setParameter(lfo1Sync, 1.0f);
    // Delivers the change before the new knob exists, so the knob has to read the state itself in
    // update().
    settle();
    VemloSyncKnob fresh("rate", &editor, lfo1Rate, lfo1Sync, 2, false);
    EXPECT_FALSE(fresh.isSynced()) << "until the first refresh";
    fresh.update();
    EXPECT_TRUE(fresh.isSynced()) << "a refresh reads the sync parameter too";
    settle();
    EXPECT_FLOAT_EQ(editor.GetParameterFromFilter(lfo1Sync), 1.0f) << "the knobs send nothing to the sync";
}

TEST_F(Knobs, AModKnobLaysOutItsSocketsAndPassesItsLookOnUnlessFrozen)
{
    // Each row gives the knob size, the number of sockets, the edge of the square container and
    // the left edge of each socket. A pair is numbered from right to left, 29 then 9, while three
    // sockets run from left to right.
    const struct
    {
        int size, sockets;
        int container;
        std::vector<int> x;
    } layouts[] = {
        { 0, 1, 45, { 15 } }, { 2, 2, 53, { 29, 9 } },     { 2, 3, 53, { 3, 19, 36 } },
        { 3, 1, 58, { 22 } }, { 3, 3, 58, { 3, 22, 41 } }, { 0, 2, 45, { 25, 5 } },
    };
    auto* lfo = processor.engine.id(lfo1);
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE("size " + std::to_string(layout.size) + ", " + std::to_string(layout.sockets) + " sockets");
        VemloModKnob modKnob("Rate", &editor, lfo1Rate, lfo, 1, layout.size, layout.sockets, false);
        modKnob.setTopleft(7, 9);
        EXPECT_EQ(modKnob.getBounds(), juce::Rectangle<int>(7, 9, layout.container, layout.container));
        // Relative to the container, so moving the container to (7, 9) leaves it unchanged.
        EXPECT_EQ(modKnob.knob->getPosition(), juce::Point<int>(10, 0));
        // Stops before the loop below could index past the sockets that exist.
        ASSERT_EQ(modKnob.getNumSockets(), layout.sockets);
        for (int s = 0; s < layout.sockets; ++s)
            EXPECT_EQ(modKnob.getSocket(s).getBounds(),
                      juce::Rectangle<int>(layout.x[(size_t)s], layout.container - 16, 14, 14));
    }

    // The extra parameter index selects the constructor that puts a tempo-sync knob inside.
    VemloModKnob modKnob("Rate", &editor, lfo1Rate, lfo1Sync, lfo, 1, 2, 3, false);
    EXPECT_NE(dynamic_cast<VemloSyncKnob*>(modKnob.knob.get()), nullptr);
    modKnob.setOpacity(0.25f);
    modKnob.setEnablement(false);
    EXPECT_EQ(modKnob.knob->getOpacity(), 0.25f);
    EXPECT_FALSE(modKnob.getSocket(2).getEnablement());
    EXPECT_EQ(modKnob.getOpacity(), 1.0f) << "the container keeps none of its own";
    // From here the container passes nothing on, so the knob keeps 0.25 and the sockets stay
    // disabled whatever it is told.
    modKnob.setIgnoreChange(true);
    modKnob.setOpacity(0.75f);
    modKnob.setEnablement(true);
    EXPECT_EQ(modKnob.knob->getOpacity(), 0.25f);
    EXPECT_FALSE(modKnob.getSocket(0).getEnablement());
}
