/*
 * Turns a change of the cell's slider into a new range for one controller mapping. The table
 * supplies the row's record and the column, which selects the end being edited. The change goes
 * into the record first, because the processor call reads both ends from there and the slider
 * knows only one. Without a record a change does nothing; without a table or processor it stays in
 * the record.
 */
#include "GUI/Widgets/Qorl_MidiMinMaxSlider.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "GUI/Widgets/Qorl_CCEditorItem.h"
#include "GUI/Widgets/Qorl_MidiCCEditor.h"
#include "Synthesizer/MidiMessageProcessorInterface.h"

MidiMinMaxSlider::MidiMinMaxSlider(MidiCCEditor* table, CCEditorItem* item) : owner(table), editorItem(item)
{
    slider = std::make_unique<VemloSlider>("minmaxslider", false, juce::Slider::LinearBar, VEMLO_YELLOW);
    slider->setRange(0.0, 1.0, 0.001);
    slider->setTextBoxStyle(juce::Slider::TextBoxLeft, true, 80, 20);
    // The value reads over the bar whatever its fill.
    slider->setColour(juce::Slider::textBoxTextColourId, juce::Colours::white);
    slider->setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    slider->setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    slider->addListener(this);
    addAndMakeVisible(*slider);
}

MidiMinMaxSlider::~MidiMinMaxSlider()
{
    slider->removeListener(this);
}

void MidiMinMaxSlider::setValue(float value, bool)
{
    // A value that differs from the slider's comes back later through sliderValueChanged, snapped
    // to the 0.001 step (0.1234 as 0.123), and is written to whichever record and column are set
    // by then.
    slider->setValue(value, juce::sendNotificationAsync);
}

void MidiMinMaxSlider::resized()
{
    slider->setBounds(getLocalBounds().reduced(2));
}

void MidiMinMaxSlider::sliderValueChanged(juce::Slider*)
{
    if (editorItem == nullptr)
        return;
    (column == maximumColumn ? editorItem->maximum : editorItem->minimum) = (float)slider->getValue();
    if (auto* midi = owner != nullptr ? owner->getMidiProcessor() : nullptr)
        midi->setMidiCCToParamMappingRange(editorItem->ccNumber, editorItem->parameterIndex, editorItem->minimum,
                                           editorItem->maximum);
}
