// The LFO wave selector against the real LFO parameters: shapes read from their parameters, the
// phase drag (wrapping, one gesture, the last phase written before it ends, never pulled back by a
// late echo), the double-click resets, the mixed wave and play position, the shape picker (where
// it opens, choosing, closing outside and with its owner) and the phases' learn overlays.

#include "Common/GUI/Panels/Modulation/Vemlo_LFOMixComponent.h"
#include "Common/GUI/Panels/Modulation/Vemlo_LFOTableSelector.h"
#include "Common/GUI/Panels/Modulation/Vemlo_LFOWavetableSelector.h"
#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "GUI/Widgets/Qorl_MidiLearnToggleButton.h"
#include "Gui/GuiRig.h"
#include "Gui/Pointer.h"
#include "Modules/WavetableLfoTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
/** The parameters of the LFO `n`, from its first one. */
struct Lfo
{
    explicit Lfo(int n) : number(n), base(183 + 12 * n) {}
    int number, base;
    int phase1() const { return base + 3; }
    int phase2() const { return base + 4; }
    int wave1() const { return base + 5; }
    int wave2() const { return base + 6; }
    int mix() const { return base + 9; }
};

/** The processor's side of a drag, in order: values set and gestures begun and ended. */
struct HostLog : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        events.push_back("v " + juce::String(index) + " " + juce::String(value, 3));
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        events.push_back("begin " + juce::String(index));
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        events.push_back("end " + juce::String(index));
    }
    std::vector<juce::String> events;
};

class LfoWaveSelector : public ::testing::Test
{
protected:
    LfoWaveSelector() { processor.addListener(&log); }
    ~LfoWaveSelector() override
    {
        selector.reset();
        processor.removeListener(&log);
    }

    /** The selector of LFO `n` at its place in the panel, inside the editor as the picker expects. */
    LFOWavetableSelector& build(int n)
    {
        lfo = Lfo(n);
        selector = std::make_unique<LFOWavetableSelector>(&editor, n, juce::Colours::orange, lfo.wave1(), lfo.wave2(),
                                                          lfo.phase1(), lfo.phase2(), lfo.mix());
        selector->setBounds(31, 22 + 115 * n, 193, 73);
        editor.addAndMakeVisible(*selector);
        selector->update();
        return *selector;
    }
    void holds(int index, float value)
    {
        processor.engine.parameters->setParameter(index, value);
        gui::pump(5);
    }

    /** Opens the picker of `choice` as the player does and runs `inside` from within its modal loop;
        a picker still open two seconds later is closed, so a failing test cannot hang. */
    void withOpenPicker(int choice, std::function<void(LFOTableSelector&)> inside)
    {
        struct Fallback : juce::Timer
        {
            explicit Fallback(LFOWavetableSelector* s) : safe(s) {}
            void timerCallback() override
            {
                stopTimer();
                if (safe != nullptr)
                    safe->closePicker();
            }
            juce::Component::SafePointer<LFOWavetableSelector> safe;
        } fallback(selector.get());
        fallback.startTimer(2000);
        // The click arrives through the message loop first; the picker's loop then runs the test.
        selector->getWaveButton(choice).triggerClick();
        juce::Component::SafePointer<LFOWavetableSelector> safe(selector.get());
        juce::MessageManager::callAsync([safe, inside] {
            if (safe != nullptr && safe->getPicker() != nullptr)
                inside(*safe->getPicker());
        });
        gui::pump(5);
    }

    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
    HostLog log;
    Lfo lfo { 0 };
    std::unique_ptr<LFOWavetableSelector> selector;
};
} // namespace

TEST_F(LfoWaveSelector, ShapesComeFromTheirParametersAndUnknownOnesAreIgnored)
{
    auto& s = build(0);
    const struct
    {
        float value;
        int wave;
    } cases[] = {
        { 3.0f / 8191.0f, 3 },  // down_saw_2x
        { 15.0f / 8191.0f, 15 },
        { 16.0f / 8191.0f, 15 }, // no 17th shape: the choice stays
        { 1.0f, 15 },
        { 9.4f / 8191.0f, 9 },  // the nearest shape
        { 0.0f, 0 },
    };
    for (const auto& c : cases)
    {
        holds(lfo.wave1(), c.value);
        EXPECT_EQ(s.getCurrentWave(0), c.wave) << c.value * 8191.0f;
    }
    EXPECT_EQ(LFOWavetableSelector::waveOf(3.0f / 8191.0f), WavetableLfoShape::down_saw_2x);
}

TEST_F(LfoWaveSelector, APhaseDragWrapsIsOneGestureAndEndsWithItsLastValue)
{
    auto& s = build(1);
    ASSERT_EQ(s.getHalf(), 88);
    holds(lfo.phase1(), 0.9f);
    log.events.clear();

    gui::Pointer pointer(s);
    pointer.press(60.0f, 20.0f); // wave 1's area
    EXPECT_EQ(s.getDraggedChoice(), 0);
    pointer.drag(49.0f, 20.0f);
    pointer.drag(38.0f, 20.0f); // 22 pixels to the left: a quarter cycle later, wrapped
    EXPECT_NEAR(s.getPhase(0), 0.15f, 1e-5f);
    // A late echo of the old phase arrives while the drag goes on: the drag keeps its phase.
    editor.SetParameterFromFilter(lfo.phase1(), 0.9f, 0.9f);
    EXPECT_NEAR(s.getPhase(0), 0.15f, 1e-5f);
    pointer.release(38.0f, 20.0f); // before the loop ran: the release writes it
    const std::vector<juce::String> expected = { "begin " + juce::String(lfo.phase1()),
                                                 "v " + juce::String(lfo.phase1()) + " 0.150",
                                                 "end " + juce::String(lfo.phase1()) };
    EXPECT_EQ(log.events, expected);
    EXPECT_NEAR(editor.GetParameterFromFilter(lfo.phase1()), 0.15f, 1e-5f);

    // Wave 2's area: to the right is earlier in the cycle, half pixels one whole cycle.
    holds(lfo.phase2(), 0.25f);
    pointer.press(10.0f, 50.0f);
    pointer.drag(10.0f + 88.0f * 0.5f, 50.0f);
    pointer.release(10.0f + 88.0f * 0.5f, 50.0f);
    EXPECT_NEAR(editor.GetParameterFromFilter(lfo.phase2()), 0.75f, 1e-5f);

    // A press on the fader strip or the mix display drags nothing.
    log.events.clear();
    pointer.press(120.0f, 30.0f);
    EXPECT_EQ(s.getDraggedChoice(), -1);
    pointer.release(120.0f, 30.0f);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(LfoWaveSelector, ADoubleClickResetsAPhaseOrTheMix)
{
    auto& s = build(0);
    const struct
    {
        float x, y;
        int index;
        float value;
    } cases[] = {
        { 40.0f, 10.0f, lfo.phase1(), 0.0f },
        { 40.0f, 60.0f, lfo.phase2(), 0.0f },
        { 150.0f, 30.0f, lfo.mix(), 0.5f },
    };
    for (const auto& c : cases)
    {
        holds(c.index, 0.8f);
        gui::Pointer(s).doubleClick(c.x, c.y);
        gui::pump(5);
        EXPECT_EQ(editor.GetParameterFromFilter(c.index), c.value) << c.x << ", " << c.y;
    }
    holds(lfo.mix(), 0.8f);
    gui::Pointer(s).doubleClick(96.0f, 30.0f); // between the areas: the fader strip
    EXPECT_EQ(editor.GetParameterFromFilter(lfo.mix()), 0.8f);
}

TEST_F(LfoWaveSelector, TheMixedWaveCrossfadesTheShapesAndThePositionIsLimited)
{
    auto& s = build(0);
    holds(lfo.wave1(), (float)WavetableLfoShape::sine / 8191.0f);
    holds(lfo.wave2(), (float)WavetableLfoShape::squarewave / 8191.0f);
    auto& mixDisplay = s.getMixDisplay();
    const int x = mixDisplay.getWidth() / 3;
    holds(lfo.mix(), 1.0f);
    const float sineY = mixDisplay.getWaveY(x);
    holds(lfo.mix(), 0.0f);
    const float squareY = mixDisplay.getWaveY(x);
    holds(lfo.mix(), 0.5f);
    EXPECT_NE(sineY, squareY);
    EXPECT_NEAR(mixDisplay.getWaveY(x), 0.5f * (sineY + squareY), 1e-4f);
    EXPECT_TRUE(mixDisplay.getWaveImage().getPixelAt(x, juce::roundToInt(mixDisplay.getWaveY(x))).getAlpha() > 0)
        << "the image holds the drawn wave";

    const struct
    {
        float position;
        int pixels;
    } positions[] = { { 300.0f, mixDisplay.getWidth() }, { -20.0f, 0 }, { 255.0f, mixDisplay.getWidth() },
                      { 127.5f, mixDisplay.getWidth() / 2 } };
    for (const auto& p : positions)
    {
        s.setCurrentPosition(p.position, true);
        EXPECT_EQ(mixDisplay.getPositionInPixels(), p.pixels) << p.position;
    }
}

TEST_F(LfoWaveSelector, ThePickerOpensAtItsPlaceChoosesAShapeAndClosesOutsideOrWithItsOwner)
{
    const struct
    {
        int lfo, choice;
        juce::Point<int> at;
    } places[] = { { 0, 0, { 760, 60 } }, { 1, 1, { 760, 206 } }, { 2, 0, { 760, 292 } },
                   { 3, 0, { 760, 370 } }, { 4, 1, { 760, 370 } } };
    for (const auto& p : places)
        EXPECT_EQ(build(p.lfo).pickerPosition(p.choice), p.at) << "LFO " << p.lfo << " wave " << p.choice + 1;

    build(1);
    holds(lfo.wave2(), 5.0f / 8191.0f);
    bool checked = false;
    withOpenPicker(1, [&](LFOTableSelector& picker) {
        EXPECT_EQ(picker.getParentComponent(), &editor);
        EXPECT_EQ(picker.getBounds(), juce::Rectangle<int>(760, 206, 240, 240));
        EXPECT_TRUE(picker.isCurrentlyModal());
        EXPECT_EQ(picker.getHoveredCell(), 5) << "starts on the shape in use";
        gui::Pointer pointer(picker);
        pointer.move(130.0f, 70.0f); // cell 6
        EXPECT_EQ(picker.getHoveredCell(), 6);
        pointer.press(190.0f, 130.0f); // cell 11: chosen, and the picker is gone
        checked = selector->getPicker() == nullptr;
    });
    EXPECT_TRUE(checked);
    gui::pump(10);
    EXPECT_EQ(editor.GetParameterFromFilter(lfo.wave2()), 11.0f / 8191.0f);
    EXPECT_EQ(selector->getCurrentWave(1), 11);

    const int wave1 = selector->getCurrentWave(0);
    bool closed = false;
    withOpenPicker(0, [&](LFOTableSelector& picker) {
        picker.inputAttemptWhenModal(); // a click outside
        closed = selector->getPicker() == nullptr;
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(selector->getCurrentWave(0), wave1);
    EXPECT_EQ(selector->getCurrentWave(1), 11) << "nothing chosen";

    withOpenPicker(0, [&](LFOTableSelector&) { selector.reset(); }); // the panel goes while it is open
    EXPECT_EQ(selector, nullptr);
    for (int i = 0; i < editor.getNumChildComponents(); ++i)
        EXPECT_EQ(dynamic_cast<LFOTableSelector*>(editor.getChildComponent(i)), nullptr) << "the picker went too";
}

TEST_F(LfoWaveSelector, ThePhasesHaveLearnOverlaysThatTheMixFaderLeavesAlone)
{
    auto& s = build(0);
    s.SetMidiLearnMode(true);
    ASSERT_NE(s.getLearnOverlay(0), nullptr);
    ASSERT_NE(s.getLearnOverlay(1), nullptr);
    EXPECT_EQ(s.getLearnOverlay(0)->getParameterIndex(), lfo.phase1());
    EXPECT_EQ(s.getLearnOverlay(1)->getBounds(), juce::Rectangle<int>(1, 46, 87, 26));
    s.SetAssignedCC(lfo.phase2(), 21, true);
    s.SetAssignedCC(lfo.mix(), 22, true); // the fader's own
    EXPECT_EQ(s.getCCNumber(0), -1);
    EXPECT_EQ(s.getCCNumber(1), 21);
    EXPECT_EQ(s.getLearnOverlay(1)->getCCNumber(), 21);
    s.removeAssignedCC(lfo.phase2(), 21, true);
    EXPECT_EQ(s.getLearnOverlay(1)->getCCNumber(), -1);
    s.SetMidiLearnMode(false);
    EXPECT_EQ(s.getLearnOverlay(0), nullptr);
}
