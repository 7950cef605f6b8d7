// The oscillator slots over the real engine and preset manager: the analog panel's width rule (sine
// and saw dim and freeze the width controls, rectangle and triangle light them while the slot is
// on), the coarse and fine tuning written to both panels of a slot so a swap keeps it, the switches
// each oscillator has and their parameters, the amount popups' positions, and which module each
// panel of a slot edits.

#include "Common/GUI/Panels/Vemlo_AnalogOscillatorModule.h"
#include "Common/GUI/Panels/Vemlo_OscillatorModule.h"
#include "Common/GUI/Panels/Vemlo_WavetableOscillatorModule.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_ToggleButton.h"
#include "GUI/Widgets/Qorl_ConnectionTarget.h"
#include "GUI/Widgets/Qorl_WaveformComponent.h"
#include "Gui/LibraryRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Four slots sit on one editor, one per oscillator, so a test can change one parameter and look at
// either panel of the slot that shows it.
class Oscillators : public ::testing::Test
{
protected:
    Oscillators()
    {
        rig.manager.initialize();
        for (int i = 0; i < 4; ++i)
        {
            // The third argument is the oscillator from 0 and the fourth is the slot number from
            // 1, so oscillator 0 sits in slot 1.
            slots[i] = std::make_unique<VemloOscillatorModule>(&rig.editor, nullptr, i, i + 1);
            slots[i]->setBounds(0, 100 * i, 300, 94);
            rig.editor.addAndMakeVisible(*slots[i]);
            slots[i]->Initialize();
        }
        // Runs after the last slot is built, so that the panels show the engine's values before a
        // test begins.
        rig.editor.update();
        settle();
    }

    // Changes travel between engine, manager and panels through the message loop, so values are
    // read after this wait.
    void settle() { gui::pump(60); }
    void set(int index, float value)
    {
        rig.processor.engine.parameters->setParameter(index, value);
        settle();
    }
    float value(int index) { return rig.editor.GetParameterFromFilter(index); }
    AnalogOscillatorModule& analog(int oscillator)
    {
        // The cast is unchecked and rests on the order of the panels: the analog panel is 0 and
        // the wavetable panel is 1.
        return static_cast<AnalogOscillatorModule&>(*slots[oscillator]->getPanel(0));
    }
    WavetableOscillatorModule& wavetable(int oscillator)
    {
        return static_cast<WavetableOscillatorModule&>(*slots[oscillator]->getPanel(1));
    }
    /** Runs the slot's fade to its end. */
    void fadeOut(int oscillator, bool on)
    {
        slots[oscillator]->setSlotEnabled(on);
        // The fade runs on the slot's real timer. ASSERT needs a void function and leaves just
        // this helper, so the calling test goes on after a failure.
        ASSERT_TRUE(gui::pumpUntil([&] { return !slots[oscillator]->isTimerRunning(); }));
    }

    gui::LibraryRig rig { 3 };
    // Declared after rig, so the slots are destroyed before the editor they were added to.
    std::unique_ptr<VemloOscillatorModule> slots[4];
};

/** What the width controls show: lit (opacity 1, enabled, active strip) or dimmed, and frozen. */
struct WidthLook
{
    bool lit;
    bool frozen;
};

WidthLook widthLook(AnalogOscillatorModule& panel)
{
    auto& knob = *panel.getWidthKnob().knob;
    // Four signs must agree before the knob counts as lit, so a knob at full opacity that still
    // draws its bypass strip is reported as dimmed.
    const bool knobLit = knob.getOpacity() == 1.0f && knob.getEnablement() && !knob.bypassLook &&
                         knob.getShownStrip() != VemloKnob::bypass;
    const bool labelLit = panel.getWidthLabel().getOpacity() == 1.0f && panel.getWidthLabel().getEnablement();
    EXPECT_EQ(knobLit, labelLit) << "the caption follows its knob";
    EXPECT_EQ(panel.getWidthKnob().isIgnoringChange(), panel.getWidthLabel().isIgnoringChange());
    // Lit and frozen are reported apart because they can differ: a slot that is off dims the
    // controls without freezing them.
    return { knobLit, panel.getWidthKnob().isIgnoringChange() };
}
} // namespace

TEST_F(Oscillators, TheWidthControlsLightOnlyForRectangleAndTriangle)
{
    // The parameter index of the first oscillator's waveform.
    constexpr int wave = 56;
    struct Case
    {
        float waveform;
        bool lit;
    };
    // The switch stores 0, 1/3, 2/3 and 1; values between round to the nearest, 1.5 to 2 (even).
    for (const Case c : { Case { 2.0f / 3.0f, true }, Case { 0.0f, false }, Case { 1.0f, true },
                          Case { 1.0f / 3.0f, false }, Case { 0.5f, true }, Case { 0.49f, false } })
    {
        // The cases alternate between lit and dimmed, so each one has to change the controls and
        // cannot pass on what the last one left. Times 3, 0.5 becomes 1.5 and rounds to 2, the
        // rectangle, while 0.49 becomes 1.47 and rounds to 1, the saw.
        SCOPED_TRACE(c.waveform);
        set(wave, c.waveform);
        const WidthLook look = widthLook(analog(0));
        EXPECT_EQ(look.lit, c.lit);
        EXPECT_EQ(look.frozen, !c.lit);
    }

    // Saw: a fade of the slot does not brighten the frozen width controls.
    analog(0).setOpacity(1.0f);
    // The last case left the waveform on saw. These two calls stand in for the end of a fade in,
    // which asks for full opacity and enablement.
    analog(0).setEnablement(true);
    EXPECT_FALSE(widthLook(analog(0)).lit);
    set(wave, 1.0f);
    EXPECT_TRUE(widthLook(analog(0)).lit) << "back to triangle";
}

TEST_F(Oscillators, ASlotSwitchedOffDimsTheWidthControlsAndOnAgainLightsThem)
{
    set(56, 2.0f / 3.0f);
    ASSERT_TRUE(widthLook(analog(0)).lit);
    fadeOut(0, false);
    // Oscillator 0 belongs to slot 1 in the preset manager.
    EXPECT_FALSE(rig.manager.getSlotEnablement(1));
    EXPECT_EQ(widthLook(analog(0)).lit, false);
    // The waveform is still the rectangle, so the controls go on taking changes while the slot is
    // dark.
    EXPECT_EQ(widthLook(analog(0)).frozen, false) << "dimmed with the slot, not frozen";
    fadeOut(0, true);
    EXPECT_TRUE(widthLook(analog(0)).lit);
}

TEST_F(Oscillators, TuningIsWrittenToBothPanelsOfTheSlotAndSurvivesASwap)
{
    struct Case
    {
        const char* name;
        int oscillator;
        bool analogKnob, coarse;
        double knobValue;
        // Own is the parameter of the knob that is moved, and linked is the same tuning on the
        // slot's other panel.
        int own, linked;
        const char* text;
    };
    // The knob's value is a fraction of its range. A coarse 0.65 gives 0.65 x 48 - 24 = 7.2, shown
    // as 7, and 0 gives -24. A fine 0.731 gives 0.731 x 200 - 100 = 46.2, shown as 46, and 0.5 is
    // the middle, 0.
    for (const Case c : { Case { "analog 3 coarse +7", 2, true, true, 0.65, 69, 45, "7 Semitones" },
                          Case { "wavetable 1 fine middle", 0, false, false, 0.5, 32, 58, "0" },
                          Case { "wavetable 4 coarse -24", 3, false, true, 0.0, 52, 75, "-24 Semitones" },
                          Case { "analog 2 fine", 1, true, false, 0.731, 64, 39, "46" } })
    {
        SCOPED_TRACE(c.name);
        VemloOscillatorTuning& tuning =
            c.analogKnob ? analog(c.oscillator).getTuning() : wavetable(c.oscillator).getTuning();
        VemloKnob& knob = *(c.coarse ? tuning.coarseKnob : tuning.fineKnob).knob;
        knob.setValue(c.knobValue, juce::sendNotificationSync); // as a drag moves it
        settle();
        // The engine gets the knob's raw fraction, 0.65, and not one snapped to the 7 semitones
        // that the text shows.
        EXPECT_FLOAT_EQ(value(c.own), (float)c.knobValue);
        EXPECT_FLOAT_EQ(value(c.linked), (float)c.knobValue);
        EXPECT_EQ(knob.getTextFromValue(knob.getValue(), 0.0), c.text);

        // Selects the panel that was not touched: index 1 if the analog knob moved, otherwise 0.
        rig.manager.setSelectedModuleinSlot(c.oscillator + 1, c.analogKnob ? 1 : 0);
        settle();
        VemloOscillatorTuning& other =
            c.analogKnob ? wavetable(c.oscillator).getTuning() : analog(c.oscillator).getTuning();
        EXPECT_EQ(slots[c.oscillator]->getCurrentIndex(), c.analogKnob ? 1 : 0);
        // The value went through a float on its way, so a double such as 0.731 comes back slightly
        // changed and needs the tolerance.
        EXPECT_NEAR((c.coarse ? other.coarseKnob : other.fineKnob).knob->getValue(), c.knobValue, 1e-6)
            << "the swap keeps it";
    }
}

TEST_F(Oscillators, EachOscillatorHasItsSwitchesPopupsAndModules)
{
    struct Case
    {
        int oscillator;
        int analogModule, wavetableModule;
        int analogSync, analogSub, wavetableSync, wavetableSub; // -1: no sync switch
        int knobPopup, socketPopup;
    };
    // Oscillators 0 and 2 have a sync switch on both of their panels, and 1 and 3 on neither. A
    // missing switch is written as -1.
    for (const Case c : { Case { 0, 11, 7, 61, 59, 34, 33, 2, 3 }, Case { 1, 12, 8, -1, 65, -1, 40, 0, 0 },
                          Case { 2, 13, 9, 73, 71, 48, 47, 0, 0 }, Case { 3, 14, 10, -1, 77, -1, 54, 0, 0 } })
    {
        SCOPED_TRACE(c.oscillator);
        EXPECT_EQ(analog(c.oscillator).getModuleId(), c.analogModule);
        EXPECT_EQ(wavetable(c.oscillator).getModuleId(), c.wavetableModule);
        EXPECT_EQ(slots[c.oscillator]->getPanel(0)->getTitle(), "Analog Oscillator");
        EXPECT_EQ(slots[c.oscillator]->getPanel(1)->getTitle(), "Wavetable Oscillator");

        const struct
        {
            // A reference, so the rows look at the panels' own tuning controls and copy nothing.
            VemloOscillatorTuning& tuning;
            int sync, sub;
        } panels[] = { { analog(c.oscillator).getTuning(), c.analogSync, c.analogSub },
                       { wavetable(c.oscillator).getTuning(), c.wavetableSync, c.wavetableSub } };
        for (const auto& p : panels)
        {
            if (p.sync >= 0)
            {
                // Must stop the test on null, because the lines below use the pair.
                ASSERT_NE(p.tuning.getSyncSubPair(), nullptr);
                // The pair ends at 214 + 81 = 295, the same right edge as the single switch below
                // at 254 + 41.
                EXPECT_EQ(p.tuning.getSyncSubPair()->getBounds(), juce::Rectangle<int>(214, 5, 81, 16));
                EXPECT_EQ(p.tuning.getSyncSubPair()->getLeftHalf().getButtonText(), "Sync");
                EXPECT_EQ(p.tuning.getSyncSubPair()->getLeftHalf().getParameterIndex(), p.sync);
                EXPECT_EQ(p.tuning.getSyncSubPair()->getRightHalf().getParameterIndex(), p.sub);
            }
            else
            {
                ASSERT_NE(p.tuning.getSubToggle(), nullptr);
                EXPECT_EQ(p.tuning.getSyncSubPair(), nullptr);
                EXPECT_EQ(p.tuning.getSubToggle()->getBounds(), juce::Rectangle<int>(254, 5, 41, 16));
                EXPECT_EQ(p.tuning.getSubToggle()->getParameterIndex(), p.sub);
            }
            // Oscillator 0 expects 2 for its knobs and 3 for its cross-fade sockets, while the
            // other three expect 0 for both.
            EXPECT_EQ(p.tuning.coarseKnob.getSocket(0).getOpenAmountPopupPosition(), c.knobPopup);
            EXPECT_EQ(p.tuning.fineKnob.getSocket(0).getOpenAmountPopupPosition(), c.knobPopup);
        }
        EXPECT_EQ(analog(c.oscillator).getWidthKnob().getSocket(0).getOpenAmountPopupPosition(), c.knobPopup);
        for (int s = 0; s < WavetableOscillatorModule::numCrossFadeSockets; ++s)
            EXPECT_EQ(wavetable(c.oscillator).getCrossFadeSocket(s).getOpenAmountPopupPosition(), c.socketPopup);
    }
}

TEST_F(Oscillators, TheSlotsOwnNumberAndOscillatorAreIndependent)
{
    VemloOscillatorModule slot(&rig.editor, nullptr, 2, 3);
    // The modules follow the oscillator number: 11 + 2 = 13 for the analog and 7 + 2 = 9 for the
    // wavetable.
    EXPECT_EQ(slot.getPanel(0)->getModuleId(), 13);
    EXPECT_EQ(slot.getPanel(1)->getModuleId(), 9);
    // The panel carries the fourth argument, the slot number, and not the oscillator.
    EXPECT_EQ(slot.getPanel(0)->slotNumber, 3);
    EXPECT_EQ(static_cast<WavetableOscillatorModule&>(*slot.getPanel(1)).getDisplay().getOscillator(), 2);
}
