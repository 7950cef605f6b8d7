// The module grid's panels in their slots over the real engine and preset manager: the mixer's
// channels follow and fade with their source slots; the filter slot swaps the engine's filter and
// greys only its knobs; the modulation panels read the engine's live values only while their slot is
// on and they are shown; a cable drawn from an LFO to the filter's cut-off changes the sound; the
// effect faders speak in percent.

#include "Common/GUI/Panels/Effects/Vemlo_InsertFxModule.h"
#include "Common/GUI/Panels/Filter/Vemlo_FilterModules.h"
#include "Common/GUI/Panels/Modulation/Vemlo_EnvelopeModule.h"
#include "Common/GUI/Panels/Modulation/Vemlo_LFOMixComponent.h"
#include "Common/GUI/Panels/Modulation/Vemlo_LFOWavetableSelector.h"
#include "Common/GUI/Panels/Modulation/Vemlo_ModSeq.h"
#include "Common/GUI/Panels/Modulation/Vemlo_SeqModulationModule.h"
#include "Common/GUI/Panels/Modulation/Vemlo_WavetableLFO.h"
#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"
#include "Common/GUI/Panels/Vemlo_ViewPortListener.h"
#include "Common/GUI/Panels/Voice/Vemlo_FeedbackModule.h"
#include "Common/GUI/Panels/Voice/Vemlo_MixerModule.h"
#include "Common/GUI/Vemlo_TopPanel.h"
#include "Common/GUI/Widgets/Vemlo_FxSlider.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "Common/GUI/Widgets/Vemlo_ModKnob.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "Common/GUI/Widgets/Vemlo_TextArrowButton.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "GUI/Widgets/Qorl_ConnectionSource.h"
#include "GUI/Widgets/Qorl_ConnectionTarget.h"
#include "GUI/Widgets/Qorl_EnvelopeComponent.h"
#include "GUI/Widgets/Qorl_EnvelopeNoteFeedback.h"
#include "GUI/Widgets/Qorl_MenuRunner.h"
#include "GUI/Widgets/Qorl_ModuleEnableButton.h"
#include "GUI/Widgets/Qorl_PanelButtons.h"
#include "Gui/ParameterRecorder.h"
#include "Gui/PresetEditorRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The tests act at one end of the program and look at the other: a change goes in through the
// preset manager, a parameter, a panel's button or a dropped cable, and the result is read from
// the engine, from another panel's widgets or from rendered sound. The fixture builds the whole
// grid over one rig, and slots are addressed by number and their panels by index. Clicks and
// parameter writes are followed by pumping, because their effects may travel through the message
// loop; changes made through the preset manager are mostly checked directly.
constexpr int noiseSlot = 5, filterSlot = 10;
// These are unique module ids, which moduleOn() turns into the engine's own ids before it asks for
// the state.
constexpr int singleFilter = 25, dualFilter = 26;

struct NoScrolling : ViewPortListener
{
    void MoveViewPort(int) override {}
};

class ModulePanels : public ::testing::Test
{
protected:
    ModulePanels()
    {
        grid.setBounds(0, 36, VemloTopPanel::gridWidth, VemloTopPanel::gridHeight);
        grid.setVisible(true); // the grid stands for the shown window
        grid.postConstruct();
        editor.update();
        gui::pump(10);
    }

    int moduleOn(int uniqueModuleId)
    {
        // If the call leaves the variable alone, the answer is -1, which matches neither the
        // expected 1 nor the expected 0.
        int on = -1;
        rig.synth().getModuleOnOff(rig.processor.engine.id(uniqueModuleId), on);
        return on;
    }
    /** Plays `blocks` blocks of 256 frames, a note held from the first; answers the left channel. */
    std::vector<float> play(int blocks, int note = 48)
    {
        std::vector<float> out;
        float left[256] = {}, right[256] = {};
        for (int block = 0; block < blocks; ++block)
        {
            juce::MidiBuffer events;
            // The note starts at the first frame of the first block; the later blocks only let it
            // sound on.
            if (block == 0)
                events.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8)100), 0);
            rig.processor.engine.processBlock(events, left, right, 256);
            out.insert(out.end(), left, left + 256);
        }
        juce::MidiBuffer off;
        off.addEvent(juce::MidiMessage::noteOff(1, note), 0);
        rig.processor.engine.processBlock(off, left, right, 256);
        // After the note-off, 200 blocks are rendered and thrown away: 51200 frames, over a second
        // at 44.1 kHz. The release can thus die away before the next call, and two measurements do
        // not run into each other. The result holds only the frames of the held note, blocks times
        // 256.
        for (int block = 0; block < 200; ++block)
        {
            juce::MidiBuffer none;
            rig.processor.engine.processBlock(none, left, right, 256);
        }
        return out;
    }
    void set(int index, float value)
    {
        rig.processor.engine.parameters->setParameter(index, value);
        // Gives the editor time to take in the new value before the test goes on.
        gui::pump(5);
    }

    // The order of these members matters: the editor reference is bound to an object inside the
    // rig, and the grid takes pointers to the editor and to the listener. The grid is therefore
    // declared last and destroyed first.
    gui::PresetEditorRig rig;
    QorlEditorInterface& editor = *rig.editor;
    NoScrolling scrolling;
    VemloTopPanel grid { &editor, &scrolling };
};

/** Answers every menu with item `id`. */
struct MenuAnswer
{
    // The answer holds as long as this object lives, so it must be created before the click that
    // opens the menu and still exist while that click is handled.
    explicit MenuAnswer(int id) : scope([id](const juce::PopupMenu&, juce::Component&) { return id; }) {}
    QorlMenuRunner::ScopedChooser scope;
};
} // namespace

TEST_F(ModulePanels, TheMixerChannelsFollowTheirSourceSlotsAndFadeWithThem)
{
    // A cast to a reference throws when the slot holds another kind of panel, so the test fails
    // here instead of going on with a wrong object.
    auto& mixer = dynamic_cast<VemloMixerModule&>(*grid.getSlot(7)->getPanel(0));
    // Channel c is fed by slot c + 1: channel 0 by slot 1, and channel 4 by slot 5, the noise.
    for (int channel = 0; channel < VemloMixerModule::numChannels; ++channel)
        EXPECT_EQ(mixer.getChannelKnob(channel).knob->getEnablement(), rig.presets.getSlotEnablement(channel + 1))
            << "channel " << channel << " shows its source from the first display";

    // Switched on first, whatever the preset says, so that the click below surely switches it off.
    rig.presets.setSlotEnablement(noiseSlot, true);
    auto& noise = *grid.getSlot(noiseSlot);
    auto& knob = *mixer.getChannelKnob(4).knob;
    ASSERT_TRUE(knob.getEnablement());
    EXPECT_EQ(knob.getShownStrip(), VemloKnob::active);

    noise.getOnOffButton()->triggerClick(); // the player switches the noise off
    gui::pump(5);
    EXPECT_FALSE(rig.presets.getSlotEnablement(noiseSlot));
    EXPECT_FALSE(knob.getEnablement()) << "greyed at once";
    EXPECT_EQ(knob.getShownStrip(), VemloKnob::bypass);
    // The fade of the noise slot runs over the noise channel too: at the slot's steps.
    noise.stopTimer();
    // With the timer stopped, only the direct calls below move the fade. Each one takes half of
    // it, so two calls lead from full opacity to none.
    noise.startFading(false);
    for (const float opacity : { 0.5f, 0.0f })
    {
        noise.timerCallback();
        EXPECT_EQ(noise.getOpacity(), opacity);
        EXPECT_EQ(knob.getOpacity(), opacity);
        EXPECT_EQ(mixer.getChannelLabel(4).getOpacity(), opacity);
    }
    EXPECT_TRUE(mixer.getChannelKnob(0).knob->getEnablement() == rig.presets.getSlotEnablement(1))
        << "other channels untouched";

    // Reports of slots that feed no channel change nothing.
    std::vector<bool> before;
    for (int channel = 0; channel < VemloMixerModule::numChannels; ++channel)
        before.push_back(mixer.getChannelKnob(channel).knob->getEnablement());
    // Each slot is flipped rather than set to a fixed state, so every one of these calls is a real
    // change.
    for (const int other : { 7, 8, 10, 20 })
        rig.presets.setSlotEnablement(other, !rig.presets.getSlotEnablement(other));
    for (int channel = 0; channel < VemloMixerModule::numChannels; ++channel)
        EXPECT_EQ(mixer.getChannelKnob(channel).knob->getEnablement(), before[(size_t)channel]);
}

TEST_F(ModulePanels, TheFilterSlotSwapsTheEnginesFilterAndGreysOnlyItsKnobs)
{
    auto& slot = *grid.getSlot(filterSlot);
    // The test starts from a known state, since the loaded preset could have the other filter
    // selected or the slot switched off.
    rig.presets.setSelectedModuleinSlot(filterSlot, 0);
    rig.presets.setSlotEnablement(filterSlot, true);
    ASSERT_EQ(moduleOn(singleFilter), 1);
    ASSERT_EQ(moduleOn(dualFilter), 0);

    // Menu item ids start at 1, because a popup menu uses 0 for "nothing chosen". Item 2 is
    // therefore the second module, which the preset manager counts as 1.
    MenuAnswer chooseDual(2);
    slot.getNameButton()->triggerClick();
    gui::pump(5);
    EXPECT_EQ(rig.presets.getSelectedModuleinSlot(filterSlot), 1);
    EXPECT_NE(dynamic_cast<DualFilterModule*>(slot.getShownPanel()), nullptr);
    // Both engine modules are asked, since a swap that started the new filter but left the old one
    // on would still show the right panel.
    EXPECT_EQ(moduleOn(dualFilter), 1);
    EXPECT_EQ(moduleOn(singleFilter), 0);

    rig.presets.setSlotEnablement(filterSlot, false);
    // The controls are taken from the panel shown after the swap, so these are the dual filter's
    // rows.
    const auto& controls = dynamic_cast<VemloFilterModuleBase&>(*slot.getShownPanel()).getControls();
    int knobs = 0;
    for (int row = 0; row < controls.size(); ++row)
    {
        const bool isKnob = controls.kindOf(row) == VemloPanelControl::modKnob;
        knobs += isKnob ? 1 : 0;
        // A modulation knob's look is its knob's; the container keeps none of its own.
        const QorlComponent* look = isKnob ? controls.get<VemloModKnob>(row)->knob.get() : controls.lookOf(row);
        // Greying and fading are separate: every row ends at opacity 0, but only the knobs lose
        // their enablement. The test pumps no messages after the switch, so the opacity is not
        // reached by timer steps.
        EXPECT_EQ(look->getEnablement(), !isKnob) << controls[row].getName();
        EXPECT_EQ(look->getOpacity(), 0.0f) << "everything fades: " << controls[row].getName();
    }
    // Without this count the loop would also pass if no row were recognised as a knob.
    EXPECT_EQ(knobs, 4);
    EXPECT_EQ(moduleOn(dualFilter), 0);

    // "Reso 1" moves on the fine grid, "Reso 2" on the knob's own.
    EXPECT_FLOAT_EQ((float)controls.get<VemloModKnob>(4)->knob->getInterval(), 0.001f);
    EXPECT_FLOAT_EQ((float)controls.get<VemloModKnob>(9)->knob->getInterval(), 0.01f);
}

TEST_F(ModulePanels, ModulationPanelsReadLiveValuesOnlyWhileOnAndShown)
{
    // The modulation slots start at 11, and n is the slot's place among them: slot 13 gives 2, as
    // slot 11 gives 0 and slot 14 gives 3 in the tests below.
    constexpr int slotNumber = 13, n = 2;
    auto& slot = *grid.getSlot(slotNumber);
    auto& envelope = dynamic_cast<EnvelopeModule&>(*slot.getPanel(0));
    auto& lfo = dynamic_cast<VemloWavetableLFO&>(*slot.getPanel(1));
    auto& sequencer = dynamic_cast<SeqModulationModule&>(*slot.getPanel(2));
    rig.presets.setSlotEnablement(slotNumber, true);

    // Each row gives the selected kind, whether the slot is on, and which of the envelope, LFO and
    // sequencer panels should then poll. The order counts: the step from { 2, false } to { 0,
    // false } shows that choosing another kind while the slot is off starts nothing, and the last
    // row switches that kind on.
    const struct
    {
        int kind;
        bool on;
        bool polling[3];
    } states[] = {
        { 1, true, { false, true, false } },  { 2, true, { false, false, true } }, { 2, false, { false, false, false } },
        { 0, false, { false, false, false } }, { 0, true, { true, false, false } },
    };
    // The order matches the panel index in the slot, the selected kind and the columns of the
    // table above.
    const VemloFeedbackModuleComponent* panels[] = { &envelope, &lfo, &sequencer };
    for (const auto& state : states)
    {
        rig.presets.setSelectedModuleinSlot(slotNumber, state.kind);
        rig.presets.setSlotEnablement(slotNumber, state.on);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(panels[k]->isPolling(), state.polling[k])
                << "kind " << state.kind << (state.on ? " on" : " off") << ", panel " << k;
    }
    EXPECT_FALSE(sequencer.getStepEditor().getHighlight().isVisible()) << "no highlight while the slot was off";

    // Hidden, the shown panel stops too; shown again, it goes on.
    envelope.setVisible(false);
    EXPECT_FALSE(envelope.isPolling());
    envelope.setVisible(true);
    EXPECT_TRUE(envelope.isPolling());
    // Hiding the grid does not change the envelope's own visible flag, so the panel stops only
    // when its timer next looks. The pumping leaves time for that.
    grid.setVisible(false); // a parent hidden: the next tick finds out
    gui::pump(200);
    EXPECT_FALSE(envelope.isPolling());
    grid.setVisible(true);

    // Live values from a playing note: the LFO's position, the sequencer's step, the voices' dots.
    rig.presets.setSelectedModuleinSlot(slotNumber, 1);
    // play() also renders the release, so the position read below is the one after the last of
    // those blocks.
    play(20);
    // Polling by hand, with no block rendered before the bus is read below, makes the panel and
    // the test see the same engine value.
    lfo.poll();
    const float position = rig.synth().getOutputBusValue(VemloWavetableLFO::firstPositionValue + n, 1);
    // The bus value is limited to 0 to 255 and then scaled to a fraction, so 127.5 becomes 0.5 and
    // 300 becomes 1.
    EXPECT_NEAR(lfo.getSelector().getMixDisplay().getPositionFraction(), juce::jlimit(0.0f, 255.0f, position) / 255.0f,
                1e-6f);

    rig.presets.setSelectedModuleinSlot(slotNumber, 2);
    EXPECT_TRUE(sequencer.getStepEditor().getHighlight().isVisible());
    set(SeqModulationModule::firstParameterOf(n) + 21, 1.0f); // the fastest steps
    play(60);
    sequencer.poll();
    // The cast drops the fraction and the check limits the result to steps 0 to 15: 7.9 becomes 7,
    // and 16 becomes 15.
    const int step = (int)rig.synth().getOutputBusValue(SeqModulationModule::firstStepValue + n, 1);
    EXPECT_EQ(sequencer.getStepEditor().getCurrentStep(), juce::jlimit(0, 15, step));

    rig.presets.setSelectedModuleinSlot(slotNumber, 0);
    // One dot is shown by force, so that the loop below has something that must be hidden.
    envelope.getCurveEditor().getDot(0).setVisible(true);
    rig.presets.setSlotEnablement(slotNumber, false);
    for (int v = 0; v < EnvelopeComponent::numVoices; ++v)
        EXPECT_FALSE(envelope.getCurveEditor().getDot(v).isVisible()) << "off hides every dot";
}

TEST_F(ModulePanels, AnLfoCableDrawnOntoTheFilterCutOffChangesTheSound)
{
    constexpr int modulationSlot = 11, lfoNumber = 0;
    rig.presets.setSelectedModuleinSlot(modulationSlot, 1);
    rig.presets.setSlotEnablement(modulationSlot, true);
    rig.presets.setSelectedModuleinSlot(filterSlot, 0);
    rig.presets.setSlotEnablement(filterSlot, true);
    // The offsets below count from this LFO's first parameter.
    const int lfo = VemloWavetableLFO::firstParameterOf(lfoNumber);
    set(lfo, 0.35f);     // a few cycles a second
    set(lfo + 2, 1.0f);  // full level
    set(lfo + 9, 1.0f);  // wave 1 alone...
    set(lfo + 5, 9.0f / 8191.0f); // ...a sine
    set(lfo + 7, 0.0f);  // no fade in...
    set(lfo + 8, 0.0f);  // ...and no start delay: the LFO swings at once
    set(127, 0.3f);      // a low cut-off the sweep can open
    set(128, 0.3f);

    /** How much the brightness changes over time: the spread, after the attack, of 40 ms windows'
        ratio of the slope's RMS to the signal's (a low-passed sound has little slope). */
    const auto brightnessSpread = [](const std::vector<float>& sound)
    {
        // At 44.1 kHz, 40 ms are 1764 samples.
        constexpr size_t window = 1764;
        float lowest = 1e9f, highest = 0.0f;
        // The first eight windows, 14112 samples or 0.32 seconds, are skipped as the attack, which
        // also means that sound[i - 1] exists from the first pass on. Only whole windows count:
        // play(400) gives 102400 samples, which hold 58 windows, so 50 are measured.
        for (size_t start = 8 * window; start + window <= sound.size(); start += window)
        {
            double level = 0.0, slope = 0.0;
            for (size_t i = start; i < start + window; ++i)
            {
                level += (double)sound[i] * sound[i];
                slope += (double)(sound[i] - sound[i - 1]) * (sound[i] - sound[i - 1]);
            }
            // Both sums run over the same number of samples, so the root of their quotient is
            // already the ratio of the two RMS values. For a sine of 441 Hz it is about 0.063. The
            // lower limit keeps a silent window from dividing by zero and gives it a brightness of
            // 0.
            const float brightness = (float)std::sqrt(slope / std::max(level, 1e-12));
            lowest = std::min(lowest, brightness);
            highest = std::max(highest, brightness);
        }
        // This has a meaning only if at least one window was measured: a sound of fewer than nine
        // windows, 15876 samples, would give a huge negative number.
        return highest - lowest;
    };
    // Measured before the cable exists, with the same note and length as the second run, so that
    // the cable is the difference between the two.
    const float without = brightnessSpread(play(400));

    auto& lfoPanel = *grid.getSlot(modulationSlot)->getShownPanel();
    auto& filterPanel = dynamic_cast<VemloFilterModuleBase&>(*grid.getSlot(filterSlot)->getShownPanel());
    auto& cutOff = filterPanel.getControls().get<VemloModKnob>(2)->getSocket(0);
    // Confirms that row 2's first socket leads to the filter input this test is about before
    // anything is dropped on it.
    ASSERT_EQ(cutOff.getDestinationInput(), 1);
    // The cables are compared by difference, since the preset may bring some of its own.
    const int cablesBefore = rig.synth().getNumUserCables();
    const juce::DragAndDropTarget::SourceDetails drag { ConnectionSource::dragDescription, lfoPanel.connectionSource,
                                                        { 7, 7 } };
    // A real drag enters the target before it drops, so both calls are made in that order with the
    // same details.
    cutOff.itemDragEnter(drag);
    cutOff.itemDropped(drag);
    ASSERT_EQ(rig.synth().getNumUserCables(), cablesBefore + 1);
    ASSERT_TRUE(cutOff.isConnected());
    EXPECT_EQ(cutOff.getCableColour(), lfoPanel.connectionSource->getColour());

    const float with = brightnessSpread(play(400));
    // Without the cable the brightness holds to about a thousandth; the sweep swings it by a tenth.
    EXPECT_GT(with, 10.0f * without) << "the cut-off sweeps: " << without << " -> " << with;
}

TEST_F(ModulePanels, TheSequencerPanelsButtonsWriteItsOwnSteps)
{
    constexpr int slotNumber = 14, n = 3;
    auto& sequencer = dynamic_cast<SeqModulationModule&>(*grid.getSlot(slotNumber)->getPanel(2));
    std::vector<int> steps;
    for (int step = 0; step < VemloModSeq::numSteps; ++step)
        steps.push_back(312 + step);
    // The literal 312 is checked against the panel's own calculation, so a shift in the parameter
    // layout stops the test here and not in a puzzling list of changes.
    ASSERT_EQ(VemloModSeq::firstStepIndexOf(n), 312);
    gui::ParameterRecorder recorder(editor, steps);
    sequencer.getResetButton().triggerClick();
    gui::pump(20);
    // An ASSERT, because the loop below indexes the recorded changes and must not run past their
    // end.
    ASSERT_EQ(recorder.changes.size(), steps.size());
    // The changes are compared by position, so the reset must write the steps in ascending order,
    // once each and all to the middle value 0.5.
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(recorder.changes[i], (gui::ParameterRecorder::Change { steps[i], 0.5f }));
    recorder.changes.clear();
    sequencer.getRandomButton().triggerClick();
    gui::pump(20);
    // Random values cannot be predicted, so only the number of writes is checked.
    EXPECT_EQ(recorder.changes.size(), steps.size());
}

TEST_F(ModulePanels, TheFadersSpeakInPercentAndTheFeedbackTuneInSemitones)
{
    auto& feedback = dynamic_cast<VemloFeedbackModule&>(*grid.getSlot(6)->getPanel(0));
    auto& tuneKnob = *feedback.getControls().get<VemloModKnob>(0)->knob;
    // The knob's range of 0 to 1 spreads over 48 semitones around the middle: value times 48 minus
    // 24, so 0.25 would be 12 semitones down.
    EXPECT_EQ(tuneKnob.getTextFromValue(0.0, 0.0), "-24 Semitones");
    EXPECT_EQ(tuneKnob.getTextFromValue(0.5, 0.0), "0 Semitones");
    EXPECT_EQ(tuneKnob.getTextFromValue(1.0, 0.0), "24 Semitones");

    for (const int slotNumber : { 8, 9 })
    {
        auto& slot = *grid.getSlot(slotNumber);
        // Every effect the slot can show is checked, not only the selected one.
        for (int k = 0; k < slot.getNumPanels(); ++k)
        {
            const auto& controls = dynamic_cast<VemloInsertFxModule&>(*slot.getPanel(k)).getControls();
            for (const int row : { VemloInsertFxModule::mixRow, VemloInsertFxModule::outRow })
            {
                auto& fader = controls.get<VemloFxSliderFrame>(row)->getSlider();
                // The two arguments differ on purpose: the text must come from the first, as the
                // second would give 30 percent.
                EXPECT_EQ(fader.getTextFromValue(0.25, 0.3), "25 %") << slot.getPanel(k)->getTitle();
            }
        }
    }
}
