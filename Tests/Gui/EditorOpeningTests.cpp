// Opening the whole editor over the real audio processor leaves the sound alone: every control's
// first refresh sends back at most the value it was given, snapped onto its grid, never into
// another step of a stepped parameter, never onto the other oscillator kind's tuning, and never as
// a change of the player's; so all 600 parameters keep what they played and the preset stays
// unmarked. Then the player's own drag and choice do mark it.

#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"
#include "Common/GUI/Shell/Vemlo_MainPanel.h"
#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "GUI/Widgets/Qorl_Panel.h"
#include "GUI/Widgets/Qorl_PanelSelector.h"
#include "Gui/GuiRig.h"
#include "Gui/WidgetMouse.h"
#include "Parameters/ParameterInfo.h"
#include "Parameters/ParameterManagerBaseInterface.h"
#include "Parameters/ParameterMappers/ParameterMapper.h"
#include "Presets/Qorl_Preset.h"
#include "Presets/Qorl_PresetManagerInterface.h"
#include "Shell/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int numberParameters = 600;

// Parameters a library preset sets apart from the start sound.
constexpr int analog1Coarse = 57, analog1Fine = 58, wavetable1Coarse = 31, wavetable1Fine = 32;
constexpr int analog2Coarse = 63, wavetable2Coarse = 38;
constexpr int phaserStages[] = { 362, 415, 468 }; // the three master chains
constexpr int filter1Type = 129, mouthShape1 = 87, phaser1Shape = 357;

/** A stepped row's value is a whole step: another normalised value in it plays the same. */
bool isStepped(const ParameterInfo& row)
{
    return (row.mappingType == 0 && row.stepCount != 1.0f) || row.mappingType == 10;
}

float mapped(const ParameterInfo& row, float value)
{
    float result = 0.0f;
    ParameterMapper::mapParameter(row, value, result);
    return result;
}

/** The first control of type Control bound to `index` in `root`'s tree, a slot's hidden panels
    included, or null. */
template <typename Control> Control* findControl(juce::Component& root, int index)
{
    if (auto* control = dynamic_cast<Control*>(&root); control != nullptr && control->getParameterIndex() == index)
        return control;
    juce::Array<juce::Component*> parts(root.getChildren());
    if (auto* slot = dynamic_cast<ModuleSlot*>(&root))
        for (int i = 0; i < slot->getNumPanels(); ++i)
            parts.addIfNotAlreadyThere(slot->getPanel(i));
    for (auto* part : parts)
        if (auto* found = findControl<Control>(*part, index))
            return found;
    return nullptr;
}

class EditorOpening : public ::testing::Test
{
protected:
    ~EditorOpening() override { editor.reset(); }

    ParameterManagerBaseInterface& parameters() { return *rig.processor->getParameterManagerInterface(); }
    QorlPresetManagerInterface& presets() { return *rig.processor->getPresetManagerInterface(); }
    bool modified() { return presets().getCurrentPreset() != nullptr && presets().getCurrentPreset()->modified; }

    std::vector<float> values()
    {
        std::vector<float> all(numberParameters);
        for (int i = 0; i < numberParameters; ++i)
            all[(size_t)i] = rig.processor->GetParameterInFilter(i);
        return all;
    }
    /** Runs the message loop until the values stop changing (three quiet rounds in a row). */
    void settle()
    {
        std::vector<float> last = values();
        for (int quiet = 0, round = 0; quiet < 3 && round < 150; ++round)
        {
            gui::pump(20);
            const std::vector<float> now = values();
            quiet = now == last ? quiet + 1 : 0;
            last = now;
        }
    }
    /** The control of type Control bound to `index` in the main panel or in a page not shown. */
    template <typename Control> Control* control(int index)
    {
        VemloMainPanel& panel = *editor->getMainPanel();
        Control* found = findControl<Control>(panel, index);
        for (int page = 0; found == nullptr && page < panel.getPageSelector().getNumPanels(); ++page)
            found = findControl<Control>(*panel.getPageSelector().getPanel(page), index);
        return found;
    }
    void openEditor()
    {
        editor.reset(dynamic_cast<VemloAudioProcessorEditor*>(rig.processor->createEditor()));
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->getMainPanel(), nullptr);
        settle();
    }

    /** Every parameter kept its value, or moved onto a control's grid within the same step (the
        start sound's rows at 0.4375 settle on a knob's 0.44). */
    void expectTheSoundKept(const std::vector<float>& before)
    {
        const std::vector<float> after = values();
        for (int i = 0; i < numberParameters; ++i)
        {
            const float was = before[(size_t)i], is = after[(size_t)i];
            if (was == is)
                continue;
            ParameterInfo& row = *parameters().getParamInfo(i);
            SCOPED_TRACE(juce::String(i) + " " + row.shortName + ": " + juce::String(was, 6) + " -> " +
                         juce::String(is, 6));
            if (isStepped(row))
                EXPECT_EQ(mapped(row, is), mapped(row, was)) << "an echo moved a stepped value into another step";
            else
                EXPECT_LE(std::abs(is - was), 0.005f + 1.0e-6f) << "more than the half grid step of a knob";
        }
        EXPECT_FALSE(modified()) << "an echo marked the preset";
    }

    VemloAudioProcessorEditor::ScopedContent wholeEditor { VemloAudioProcessorEditor::Content::mainPanel };
    ProcessorRig rig;
    std::unique_ptr<VemloAudioProcessorEditor> editor;
};
} // namespace

TEST_F(EditorOpening, TheStartSoundIsKeptAndUnmarked)
{
    ASSERT_NE(presets().getCurrentPreset(), nullptr);
    ASSERT_FALSE(modified());
    const std::vector<float> before = values();
    openEditor();
    expectTheSoundKept(before);
    for (int stages : phaserStages)
    {
        ASSERT_NE(control<QorlComboBox>(stages), nullptr);
        EXPECT_EQ(control<QorlComboBox>(stages)->getText(), "4") << "the box shows the four stages the sound plays";
    }
}

TEST_F(EditorOpening, ALibraryPresetWithTwoTuningsAndOffGridStepsIsKeptAndUnmarked)
{
    const struct
    {
        int index;
        float value;
    } stored[] = {
        { analog1Coarse, 0.53f },          // +1 semitone, the wavetable oscillator at 0
        { wavetable1Coarse, 0.5f },        //
        { analog1Fine, 0.5f },             //
        { wavetable1Fine, 0.731f },        //
        { analog2Coarse, 69.0f / 127.0f }, // +2 from a learned controller; the nearest 0.01 is +1
        { wavetable2Coarse, 0.0f },        //
        { phaserStages[0], 0.9f },         // six stages, between the items "5" and "6"
        { phaserStages[1], 0.5f },         // four, the catalogue's default
        { phaserStages[2], 0.15f },        // one
        { filter1Type, 0.15f },            // type 0; the nearest item is type 1
        { mouthShape1, 0.4f },             // vowel row 3, which no item plays
        { phaser1Shape, 0.3f },            // a continuous row between two items
    };
    for (const auto& s : stored)
        parameters().setParameter(s.index, s.value);
    ASSERT_EQ(presets().createBank("Factory"), 0);
    ASSERT_EQ(presets().saveAsCurrentPreset("Detuned", "Factory"), 0);
    presets().createNewPreset();
    int position = -1;
    for (int i = 0; i < presets().getPresetList()->size(); ++i)
        if (presets().getPresetList()->getUnchecked(i)->name == "Detuned")
            position = i;
    ASSERT_EQ(presets().loadPreset(position), 4) << "loaded";
    gui::pump(50);
    for (const auto& s : stored)
        ASSERT_EQ(rig.processor->GetParameterInFilter(s.index), s.value) << s.index;
    ASSERT_FALSE(modified());

    const std::vector<float> before = values();
    openEditor();
    expectTheSoundKept(before);
    EXPECT_FLOAT_EQ(rig.processor->GetParameterInFilter(wavetable1Fine), 0.731f) << "each kind keeps its own tuning";
    EXPECT_FLOAT_EQ(rig.processor->GetParameterInFilter(analog1Coarse), 0.53f);

    const struct
    {
        int index;
        const char* text;
    } shown[] = { { phaserStages[0], "6" }, { phaserStages[1], "4" }, { phaserStages[2], "1" },
                  { filter1Type, "LP 2P" } };
    for (const auto& s : shown)
    {
        ASSERT_NE(control<QorlComboBox>(s.index), nullptr);
        EXPECT_EQ(control<QorlComboBox>(s.index)->getText(), s.text) << s.index;
    }
    auto* coarse = control<VemloKnob>(analog2Coarse);
    ASSERT_NE(coarse, nullptr);
    EXPECT_EQ(coarse->getTextFromValue(coarse->getValue(), 0.0), "2 Semitones") << "the knob shows what plays";
}

TEST_F(EditorOpening, ThePlayersDragAndChoiceMarkThePreset)
{
    openEditor();
    ASSERT_FALSE(modified());

    // A drag of the wavetable oscillator's coarse knob tunes both kinds of the slot.
    auto* coarse = control<VemloKnob>(wavetable1Coarse);
    ASSERT_NE(coarse, nullptr);
    const std::vector<float> before = values();
    gui::Mouse(*coarse).dragFrom(20, 30, 20, 5);
    settle();
    EXPECT_TRUE(modified());
    const float turned = rig.processor->GetParameterInFilter(wavetable1Coarse);
    EXPECT_NE(turned, before[(size_t)analog1Coarse]);
    EXPECT_EQ(rig.processor->GetParameterInFilter(analog1Coarse), turned) << "the player's turn writes both kinds";
    const std::vector<float> after = values();
    for (int i = 0; i < numberParameters; ++i)
        if (i != wavetable1Coarse && i != analog1Coarse)
            EXPECT_EQ(after[(size_t)i], before[(size_t)i]) << i << " moved with the drag";

    presets().getCurrentPreset()->modified = false;
    auto* stages = control<QorlComboBox>(phaserStages[0]);
    ASSERT_NE(stages, nullptr);
    stages->setSelectedId(6, juce::sendNotificationAsync); // as the list's choice arrives
    settle();
    EXPECT_TRUE(modified());
    float sixStages = 0.0f;
    ASSERT_EQ(parameters().getMappedParameter(phaserStages[0], sixStages), 0);
    EXPECT_GE(sixStages, 6.0f) << "the sixth stage plays";
}

