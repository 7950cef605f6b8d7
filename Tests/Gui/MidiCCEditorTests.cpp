// The controller table against the real MIDI processor: it lists the mappings the processor holds,
// in controller order (two parameters of one controller in the processor's order), sorts by the
// controller header until the next rebuild, and its Delete key, range sliders and kind box change
// the processor's mappings.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "GUI/Widgets/Qorl_AssignTargetComboBox.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "GUI/Widgets/Qorl_MidiCCEditor.h"
#include "GUI/Widgets/Qorl_MidiMinMaxSlider.h"
#include "Gui/GuiRig.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Rows = std::vector<std::pair<int, int>>;

// The fixture joins a processor, its editor and a table, with learn mode on for the whole test.
// Mappings go in through the processor, and the tests compare what the table shows with what the
// processor holds. The processor's reports reach the table through the message loop, so the loop
// must be pumped before a learned or deleted row is looked for, while sorting and rebuilding by
// hand show at once. Processor, editor and table are declared in that order because each is built
// from the one before, and they are destroyed in reverse.
class ControllerTable : public ::testing::Test
{
protected:
    ControllerTable()
    {
        table.setTopleft(0, 0);
        editor.setMidiLearn(true);
    }
    // This body runs before the members are destroyed, so the editor and the processor still exist
    // when learn mode goes off.
    ~ControllerTable() override { editor.setMidiLearn(false); }

    /** Learns controller `cc` for `index` as the player does: focus, then the controller arrives. */
    void learn(int index, int cc)
    {
        processor.engine.midi->setCurrentFocusParamId(index);
        // The controller is sent again on every try, because one message may not be enough to
        // complete a learn. A failed ASSERT here only returns from this helper; the calling test
        // runs on.
        ASSERT_TRUE(gui::pumpUntil(
            [&]
            {
                processor.controller(cc, 64);
                int assigned = -1;
                processor.engine.midi->getAttachedCCforParamId(index, assigned);
                return assigned == cc;
            }));
        // The wait above ends when the processor has the mapping; this extra pumping gives the
        // table time to hear of it and rebuild.
        gui::pump(20);
    }
    // Each pair is controller first, then parameter, the reverse of learn()'s arguments: learn(9,
    // 7) shows up as { 7, 9 }.
    Rows rows()
    {
        Rows shown;
        for (int row = 0; row < table.getNumRows(); ++row)
            shown.push_back({ table.getItem(row)->ccNumber, table.getItem(row)->parameterIndex });
        return shown;
    }
    void mapping(int index, int& cc, float& min, float& max, int& kind)
    {
        processor.engine.midi->getAttachedCCforParamId(index, cc, min, max, kind);
    }

    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
    MidiCCEditor table { &editor };
};
} // namespace

TEST_F(ControllerTable, ListsTheProcessorsMappingsInControllerOrder)
{
    table.updateContent();
    EXPECT_EQ(table.getNumRows(), 0);
    table.deleteKeyPressed(0); // nothing to delete

    // Controller 20 is learned before 7 and then again, so the order 7, 20, 20 cannot come from
    // the order of learning alone.
    learn(5, 20);
    learn(9, 7);
    learn(12, 20);
    EXPECT_EQ(rows(), (Rows { { 7, 9 }, { 20, 5 }, { 20, 12 } })) << "rebuilt on each learn";
    EXPECT_EQ(table.getItem(0)->parameterName, editor.getParameterName(9));
    EXPECT_EQ(table.getTable().getHeader().getColumnName(MidiCCEditor::ccColumn), "CC#");

    table.sortOrderChanged(MidiCCEditor::ccColumn, false);
    // Simply reversing the ascending rows would put { 20, 12 } before { 20, 5 }. Only the
    // controllers are compared in reverse, and equal ones keep their order.
    EXPECT_EQ(rows(), (Rows { { 20, 5 }, { 20, 12 }, { 7, 9 } })) << "descending, one controller's rows in order";
    table.sortOrderChanged(MidiCCEditor::ccColumn, true);
    EXPECT_EQ(rows(), (Rows { { 7, 9 }, { 20, 5 }, { 20, 12 } }));
    // The table is left descending on purpose: if that order outlived the rebuild, controller 3
    // would land in the last row instead of the first.
    table.sortOrderChanged(MidiCCEditor::ccColumn, false);
    learn(30, 3);
    EXPECT_EQ(rows(), (Rows { { 3, 30 }, { 7, 9 }, { 20, 5 }, { 20, 12 } })) << "a learn puts them back in order";
}

TEST_F(ControllerTable, DeleteRemovesTheMappingInTheProcessorAndTheRowWhenItReportsIt)
{
    learn(5, 20);
    learn(9, 7);
    // Row 1 is { 20, 5 }, since controller 7 sorts ahead of it. The selection and the argument of
    // the key call name the same row.
    table.getTable().selectRow(1);
    table.deleteKeyPressed(1);
    // Starting from 0 shows that the -1 for "no controller" was really written by the call.
    int cc = 0;
    processor.engine.midi->getAttachedCCforParamId(5, cc);
    EXPECT_EQ(cc, -1);
    EXPECT_EQ(table.getNumRows(), 2) << "until the processor's report arrives";
    ASSERT_TRUE(gui::pumpUntil([&] { return table.getNumRows() == 1; }));
    EXPECT_EQ(rows(), (Rows { { 7, 9 } }));
}

TEST_F(ControllerTable, TheRowsSlidersAndKindBoxEditTheProcessorsMapping)
{
    learn(5, 20);
    // The casts give null when a cell holds another kind of component or none, and the ASSERT
    // below stops the test before any of them is used.
    auto* min = dynamic_cast<MidiMinMaxSlider*>(table.getTable().getCellComponent(MidiCCEditor::minColumn, 0));
    auto* max = dynamic_cast<MidiMinMaxSlider*>(table.getTable().getCellComponent(MidiCCEditor::maxColumn, 0));
    auto* kind = dynamic_cast<AssignTargetComboBox*>(table.getTable().getCellComponent(MidiCCEditor::typeColumn, 0));
    ASSERT_TRUE(min != nullptr && max != nullptr && kind != nullptr);
    gui::pump(20);
    EXPECT_EQ(min->getSlider().getValue(), 0.0);
    EXPECT_EQ(max->getSlider().getValue(), 1.0);
    EXPECT_EQ(min->getSlider().getSliderStyle(), juce::Slider::LinearBar);

    // A synchronous notification runs the listeners before setValue returns, so the mapping can be
    // read below without pumping.
    min->getSlider().setValue(0.8, juce::sendNotificationSync);
    max->getSlider().setValue(0.25, juce::sendNotificationSync);
    int cc = 0, mappingKind = -1;
    float low = 0, high = 0;
    mapping(5, cc, low, high, mappingKind);
    EXPECT_EQ(cc, 20);
    EXPECT_FLOAT_EQ(low, 0.8f) << "the minimum above the maximum is sent unchanged";
    EXPECT_FLOAT_EQ(high, 0.25f);

    // The new kind depends on the present one, 0 becoming 1 and anything else 0, so the selection
    // really changes and the box has something to report.
    const int before = mappingKind;
    kind->getComboBox().setSelectedItemIndex(before == 0 ? 1 : 0, juce::sendNotificationSync);
    mapping(5, cc, low, high, mappingKind);
    EXPECT_EQ(mappingKind, before == 0 ? 1 : 0);
    table.updateContent();
    // The cell is asked for again because a rebuild may replace its component; the earlier
    // pointers are not used after it.
    auto* rebuilt = dynamic_cast<AssignTargetComboBox*>(table.getTable().getCellComponent(MidiCCEditor::typeColumn, 0));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->getComboBox().getSelectedItemIndex(), mappingKind) << "a rebuild shows the processor's kind";
}
