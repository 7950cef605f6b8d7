// The Settings page over the real engine and preset manager: the unison field bounded by the
// polyphony, the randomizer controls loaded from and written into the randomize settings, the
// Randomize button, the switch texts and the page's value bubbles.

#include "Common/GUI/Pages/Vemlo_VoiceProgramPanel.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Gui/PresetEditorRig.h"
#include "Gui/WidgetMouse.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Indexes into the engine's parameter list, in the form SetParameterFromEditor and
// GetParameterInFilter take them.
constexpr int polyphony = 583, unison = 585;

// Maps 1 to 32 voices onto 0 to 1, the form in which the engine holds the two counts: 1 gives 0, 8
// gives 7/31 (about 0.226) and 32 gives 1. The drag test compares the engine's unison with this
// result by ==, so a change of arithmetic that shifts the last bit would make its wait run out.
float normalisedVoices(int voices)
{
    return (float)(voices - 1) / 31.0f;
}

// Compares the twelve fields one by one, the ranges with == as well, because loading must leave
// them untouched and not merely close. A field added to the settings has to be added here too, or
// a page that overwrites it while loading would go unnoticed.
bool sameSettings(const VemloRandomizeSettings& a, const VemloRandomizeSettings& b)
{
    return a.randomizeSources == b.randomizeSources && a.randomizeModifiers == b.randomizeModifiers &&
           a.randomizeModulations == b.randomizeModulations && a.randomizeMasterEffects == b.randomizeMasterEffects &&
           a.preserveTune == b.preserveTune && a.preserveLevelsModifiers == b.preserveLevelsModifiers &&
           a.preserveLevelsModulations == b.preserveLevelsModulations &&
           a.preserveLevelsMasterEffects == b.preserveLevelsMasterEffects && a.rangeSources == b.rangeSources &&
           a.rangeModifiers == b.rangeModifiers && a.rangeModulations == b.rangeModulations &&
           a.rangeMasterEffects == b.rangeMasterEffects;
}

// Googletest builds a new fixture for each test, so the engine, the editor and the preset manager
// start afresh every time. The page from makePage is a local of the test body and is therefore
// destroyed before the rig whose editor it points to.
class SettingsPage : public ::testing::Test
{
protected:
    std::unique_ptr<VemloVoiceProgramPanel> makePage()
    {
        auto made = std::make_unique<VemloVoiceProgramPanel>(rig.editor.get());
        made->setBounds(0, 19, 990, 212);
        rig.editor->addAndMakeVisible(*made);
        // The tests read the fields as soon as makePage returns, with no pump between, so the page
        // has to hold the engine's values by then.
        rig.editor->update();
        return made;
    }
    // triggerClick only posts the click as a message. Without the pump the caller would look at
    // the result before the button had acted.
    void click(juce::Button& button)
    {
        button.triggerClick();
        gui::pump(10);
    }
    std::vector<float> allParameters()
    {
        std::vector<float> values;
        for (int i = 0; i < VemloParameterInfo::numParameters; ++i)
            values.push_back(rig.processor.GetParameterInFilter(i));
        return values;
    }
    VemloRandomizeSettings& settings() { return rig.presets.getRandomizeSettings(); }

    gui::PresetEditorRig rig;
};
} // namespace

TEST_F(SettingsPage, DraggingThePolyphonyBelowTheUnisonLowersTheUnisonAtOnce)
{
    // The polyphony is set first, so that a unison of 6 is already within its bound of 8 when it
    // arrives.
    rig.editor->SetParameterFromEditor(polyphony, normalisedVoices(8));
    rig.editor->SetParameterFromEditor(unison, normalisedVoices(6));
    gui::pump(30);
    auto page = makePage();
    // The drag below counts from these two values, so a wrong start ends the test here instead of
    // failing further down for a misleading reason.
    ASSERT_EQ(page->getPolyphonyField().getValue(), 8.0f);
    ASSERT_EQ(page->getUnisonField().getValue(), 6.0f);

    gui::Mouse(page->getPolyphonyField()).dragFrom(20, 8, 20, 28); // 20 pixels down: four voices fewer
    EXPECT_EQ(page->getPolyphonyField().getValue(), 4.0f);
    EXPECT_EQ(page->getUnisonField().getUpperBound(), 4.0f) << "at once, before the engine answers";
    EXPECT_EQ(page->getUnisonField().getValue(), 4.0f);
    // The fields change at once but the engine follows through messages, hence the wait. The mouse
    // never touched the unison field, so a 4 in the engine shows that the lowered unison was sent
    // on and not just displayed.
    ASSERT_TRUE(gui::pumpUntil([&] { return rig.processor.GetParameterInFilter(unison) == normalisedVoices(4); }));
    EXPECT_FLOAT_EQ(rig.processor.GetParameterInFilter(polyphony), normalisedVoices(4));
}

TEST_F(SettingsPage, ShowsTheRandomizeSettingsWithoutWritingAndWritesEveryChange)
{
    // A reference into the preset manager, so later reads of s see what the page writes, while
    // before is a copy that stays as it was. The values are set ahead of makePage because the page
    // must show them from the start.
    auto& s = settings();
    s.randomizeModifiers = false;
    s.preserveTune = false;
    s.preserveLevelsMasterEffects = false;
    s.rangeModulations = 0.55f;
    const VemloRandomizeSettings before = s;
    auto page = makePage();
    gui::pump(20);

    // Expected states in the order sources, modifiers, modulations, master effects; the first
    // preserve switch stands for the tune. The entries that differ from their neighbours are the
    // four fields set above, and the rest pin the defaults: on, preserved, range 0.1.
    const bool groupsOn[] = { true, false, true, true }, preserveOn[] = { false, true, true, false };
    const float ranges[] = { 0.1f, 0.1f, 0.55f, 0.1f };
    const char* preserveOff[] = { "No", "no", "no", "no" };
    for (int g = 0; g < VemloVoiceProgramPanel::numGroups; ++g)
    {
        SCOPED_TRACE(g);
        EXPECT_EQ(page->getGroupSwitch(g).getToggleState(), groupsOn[g]);
        EXPECT_EQ(page->getPreserveSwitch(g).getToggleState(), preserveOn[g]);
        // The slider works in double and the settings in float, so 0.55f need not come back as
        // exactly the same number.
        EXPECT_NEAR(page->getRangeSlider(g).getValue(), ranges[g], 1e-6);
        EXPECT_EQ(page->getGroupSwitch(g).getShownText(), groupsOn[g] ? "Yes" : "no");
        // Forces the off state just to read its text, then puts the old state back. Neither step
        // notifies, since a notification would write to the settings and spoil the comparison
        // after the loop.
        page->getPreserveSwitch(g).setToggleState(false, juce::dontSendNotification);
        EXPECT_EQ(page->getPreserveSwitch(g).getShownText(), preserveOff[g]);
        page->getPreserveSwitch(g).setToggleState(preserveOn[g], juce::dontSendNotification);
    }
    EXPECT_TRUE(sameSettings(before, s)) << "loading wrote nothing back";

    click(page->getGroupSwitch(0));
    EXPECT_FALSE(s.randomizeSources) << "written at once";
    // Switches 0 and 3 started off and turn on, switch 1 started on and turns off, so writing is
    // checked in both directions.
    click(page->getPreserveSwitch(0));
    EXPECT_TRUE(s.preserveTune);
    click(page->getPreserveSwitch(3));
    EXPECT_TRUE(s.preserveLevelsMasterEffects);
    click(page->getPreserveSwitch(1));
    EXPECT_FALSE(s.preserveLevelsModifiers);
    // The synchronous notification runs the page's handler inside the call, so the setting can be
    // read on the next line without a pump.
    page->getRangeSlider(3).setValue(0.337, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(s.rangeMasterEffects, 0.34f) << "a multiple of 0.01";
    page->getRangeSlider(1).setValue(1.0, juce::sendNotificationSync);
    EXPECT_EQ(s.rangeModifiers, 1.0f);
}

TEST_F(SettingsPage, RandomizeVariesOnlyTheGroupsSwitchedOnAtThatMoment)
{
    auto page = makePage();
    // A click toggles, so this relies on all four groups being on in fresh settings; one that
    // began off would be switched on here.
    for (int g = 0; g < VemloVoiceProgramPanel::numGroups; ++g)
        click(page->getGroupSwitch(g)); // all off
    const auto start = allParameters();
    click(page->getRandomizeButton());
    gui::pump(20);
    EXPECT_EQ(allParameters(), start) << "every group off: nothing varies";

    click(page->getGroupSwitch(3)); // master effects on, full range
    page->getRangeSlider(3).setValue(1.0, juce::sendNotificationSync);
    click(page->getRandomizeButton());
    gui::pump(20);
    const auto after = allParameters();
    int masterEffectChanges = 0, otherChanges = 0;
    // Indexes 356 to 514, both included, count as master effects, 159 in all; a change at 355 or
    // 515 would count against the test. Comparing with start still works for the second click
    // because the first one left the parameters alone.
    for (int i = 0; i < VemloParameterInfo::numParameters; ++i)
        if (after[(size_t)i] != start[(size_t)i])
            ++(i >= 356 && i <= 514 ? masterEffectChanges : otherChanges);
    // The new values are random, so the test asks only that at least one moved and not which or
    // how far.
    EXPECT_GT(masterEffectChanges, 0);
    EXPECT_EQ(otherChanges, 0);
}

TEST_F(SettingsPage, OnlyTheTwoKnobsShowValueBubblesWhateverTheSwitchSays)
{
    auto page = makePage();
    // Turns the page's bubbles off first, so a bubble seen below cannot come from this switch.
    page->setPopupDisplayEnabled(false, rig.editor.get());
    for (VemloKnob* knob : { &page->getGlobalDetuneKnob(), &page->getMasterTuneKnob() })
    {
        gui::Mouse mouse(*knob);
        // The slider creates its bubble on mouse down and drops it after the release, so it has to
        // be looked for between the two.
        mouse.press(12, 12);
        EXPECT_NE(knob->getPopupDisplay(), nullptr);
        mouse.release(12, 12);
    }
    EXPECT_EQ(page->getMasterTuneKnob().getInterval(), 0.001);
    EXPECT_TRUE(page->getMasterTuneKnob().isBipolar());
    EXPECT_FALSE(page->getGlobalDetuneKnob().isBipolar());
}
