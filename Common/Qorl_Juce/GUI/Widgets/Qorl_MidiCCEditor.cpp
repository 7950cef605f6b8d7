/*
 * Presents the MIDI processor's controller mappings as a table with editable cells. updateContent
 * copies the mappings into row items, and the table then asks for painted text or cell components
 * by row and column, both taken from those items. Messages from the processor trigger a new copy.
 * Deleting a row changes only the processor, so the table follows when a message is handled.
 */
#include "GUI/Widgets/Qorl_MidiCCEditor.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_AssignTargetComboBox.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "GUI/Widgets/Qorl_MidiMinMaxSlider.h"
#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageBroadcaster.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "Synthesizer/MidiMessageProcessorInterface.h"

#include <algorithm>

namespace
{
const juce::Colour tableGrey(56, 56, 56);
const juce::Colour headerEnds(29, 29, 29);
} // namespace

// A null editor gives a null processor, and the cast of a null processor gives a null bus, so the
// table then stays empty and nothing is registered. The bus is obtained from the processor, which
// therefore has to be initialised first.
MidiCCEditor::MidiCCEditor(QorlEditorInterface* editorInterface)
    : editor(editorInterface), table({}, this),
      midiProcessor(editor != nullptr ? editor->getMidiMessageProcessorInterface() : nullptr),
      midiBus(dynamic_cast<QorlMessageBroadcaster*>(midiProcessor))
{
    table.setColour(juce::ListBox::outlineColourId, tableGrey);
    table.setColour(juce::ListBox::backgroundColourId, tableGrey);
    table.setHeaderHeight(20);
    table.setOutlineThickness(0);
    using Flags = juce::TableHeaderComponent::ColumnPropertyFlags;
    auto& header = table.getHeader();
    // The only sortable column, which is why sortOrderChanged can ignore the column id it is
    // given.
    header.addColumn("CC#", ccColumn, 60, 60, 60, Flags::visible | Flags::appearsOnColumnMenu | Flags::sortable, 0);
    header.addColumn("Parameter", parameterColumn, 225, 225, 225,
                     Flags::visible | Flags::resizable | Flags::appearsOnColumnMenu);
    header.addColumn("Min", minColumn, 100, 0, 100, Flags::visible | Flags::appearsOnColumnMenu);
    header.addColumn("Max", maxColumn, 100, 0, 100, Flags::visible | Flags::appearsOnColumnMenu);
    header.addColumn("Type", typeColumn, 95, 95, 95, Flags::visible);
    addAndMakeVisible(table);
    if (midiBus != nullptr)
        midiBus->addQorlASyncListener(this);
    setWantsKeyboardFocus(true);
}

// Listening stops first, so no message can start a rebuild during teardown. The table then loses
// its model before the items go, so it cannot ask for rows that are being removed.
MidiCCEditor::~MidiCCEditor()
{
    if (midiBus != nullptr)
        midiBus->removeQorlASyncListener(this);
    table.setModel(nullptr);
    items.clear();
}

void MidiCCEditor::setTopleft(int x, int y)
{
    setBounds(x, y, 586, 181);
    // The 580 pixels match the sum of the column widths (60 + 225 + 100 + 100 + 95), with 3 pixels
    // of border on either side.
    table.setBounds(3, 0, 580, 181);
}

// One controller can hold several mappings, and each becomes its own row. The editor needs no
// check here because a processor exists only when the editor does. The table is updated last, so
// that its cells are refreshed with the new items.
void MidiCCEditor::updateContent()
{
    items.clear();
    if (midiProcessor != nullptr)
        for (int cc = 0; cc < 128; ++cc)
            if (const auto* mappings = midiProcessor->getStoreForCCNumber(cc))
                for (const auto& mapping : *mappings)
                    items.add(new CCEditorItem(mapping.ccNumber, mapping.parameterIndex,
                                               editor->getParameterName(mapping.parameterIndex), mapping.min,
                                               mapping.max, mapping.mappingKind));
    table.updateContent();
}

void MidiCCEditor::paint(juce::Graphics& g)
{
    const float w = (float)getWidth();
    g.setColour(tableGrey);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
    g.setColour(headerEnds);
    g.fillRoundedRectangle(0.0f, 0.0f, 5.0f, 20.0f, 4.0f);
    g.fillRoundedRectangle(w - 5.0f, 0.0f, 5.0f, 20.0f, 4.0f);
    // Squares off the outer lower corners of the header ends, which the rounded rectangles above
    // leave open.
    g.fillRect(0, 17, 2, 3);
    g.fillRect(getWidth() - 2, 17, 2, 3);
}

void MidiCCEditor::paintRowBackground(juce::Graphics& g, int, int, int, bool selected)
{
    g.fillAll(selected ? VEMLO_YELLOW.darker(1.0f) : tableGrey);
}

void MidiCCEditor::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    const auto* item = items[row];
    if (item == nullptr)
        return;
    juce::String text;
    switch (columnId)
    {
    case ccColumn:
        text = juce::String(item->ccNumber);
        break;
    case parameterColumn:
        text = item->parameterName;
        break;
    case minColumn:
        text = juce::String(item->minimum, 3);
        break;
    case maxColumn:
        text = juce::String(item->maximum, 3);
        break;
    // Type cells hold a combo box, so no text is drawn for them.
    default:
        return;
    }
    g.setColour(juce::Colours::white);
    g.drawFittedText(text, 2, 2, width - 4, height - 4, juce::Justification::centred, 1, 0.7f);
}

// The table hands over the existing component: it must be either returned for reuse or deleted
// here, otherwise it leaks. A failed cast means there was none or it was of another kind, and
// deleting null does nothing.
juce::Component* MidiCCEditor::refreshComponentForCell(int row, int columnId, bool, juce::Component* existing)
{
    auto* item = items[row];
    if (item == nullptr || columnId == ccColumn || columnId == parameterColumn)
    {
        delete existing;
        return nullptr;
    }
    if (columnId == minColumn || columnId == maxColumn)
    {
        auto* cell = dynamic_cast<MidiMinMaxSlider*>(existing);
        if (cell == nullptr)
        {
            delete existing;
            cell = new MidiMinMaxSlider(this, item);
        }
        // A reused cell may still refer to the item of another row or of an earlier list, so item,
        // row and column are set on every refresh, before the value.
        cell->setEditorItem(item);
        cell->setRowAndColumn(row, columnId);
        cell->setValue(columnId == maxColumn ? item->maximum : item->minimum, true);
        return cell;
    }
    auto* cell = dynamic_cast<AssignTargetComboBox*>(existing);
    if (cell == nullptr)
    {
        delete existing;
        cell = new AssignTargetComboBox(midiProcessor, item);
    }
    cell->setEditorItem(item);
    // Any mapping type other than 0 selects the second entry. No notification is sent, so filling
    // the cell does not count as the player's choice.
    cell->getComboBox().setSelectedItemIndex(item->mappingType != 0 ? 1 : 0, juce::dontSendNotification);
    return cell;
}

void MidiCCEditor::sortOrderChanged(int, bool forwards)
{
    if (items.isEmpty())
        return;
    // Stable: rows of one controller keep the processor's order.
    std::stable_sort(items.begin(), items.end(),
                     [forwards](const CCEditorItem* a, const CCEditorItem* b)
                     { return forwards ? a->ccNumber < b->ccNumber : a->ccNumber > b->ccNumber; });
    table.updateContent();
}

void MidiCCEditor::deleteKeyPressed(int row)
{
    const auto* item = items[row];
    // The controller number alone would not identify the row, as several parameters can share it,
    // so the parameter index goes along.
    if (item != nullptr && midiProcessor != nullptr)
        midiProcessor->removeParamToMidiCCMapping(item->ccNumber, item->parameterIndex);
}

int MidiCCEditor::handleQorlMessage(const QorlMessage* message)
{
    if (message == nullptr)
        return 0;
    switch (message->messageCode)
    {
    case QorlMessageCode::presetMappingLoaded:
        updateContent();
        repaint();
        break;
    case QorlMessageCode::controllerAssigned:
    case QorlMessageCode::controllerRemoved:
        updateContent();
        break;
    default:
        break;
    }
    return 0;
}
