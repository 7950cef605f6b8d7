/*
 * Stacks a column of tag toggles under a painted title bar and wires each toggle straight to the
 * selector, so clicks bypass the column. A button's name is its tag: selectFilter() matches on it.
 * Programmatic state changes are silent, because a notification would reach the selector as though
 * the player had clicked.
 */
#include "Common/GUI/Pages/Vemlo_FilterColumn.h"

#include "Common/GUI/Pages/Vemlo_FilterSelectorButton.h"
#include "Common/GUI/Pages/Vemlo_PresetFilterSelector.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

VemloFilterColumn::VemloFilterColumn(VemloPresetFilterSelector* owner, juce::String columnTitle)
    : selector(owner), title(std::move(columnTitle)),
      font(QorlLookAndFeel::getDefaultFontManager().GetFilterSelectorFont())
{
}

VemloFilterColumn::~VemloFilterColumn()
{
    // The buttons outlive this body and the selector must still be alive here, which holds while
    // the selector deletes its columns itself.
    for (auto* button : buttons)
        button->removeListener(selector);
}

void VemloFilterColumn::addItem(juce::String tag)
{
    auto* button = buttons.add(new FilterSelectorButton(this, tag));
    button->addListener(selector);
    addAndMakeVisible(*button);
    resized();
}

void VemloFilterColumn::clearSelections()
{
    for (auto* button : buttons)
        button->setToggleState(false, juce::dontSendNotification);
}

void VemloFilterColumn::selectFilter(juce::String tag)
{
    for (auto* button : buttons)
        if (button->getName() == tag)
            button->setToggleState(true, juce::dontSendNotification);
}

void VemloFilterColumn::paint(juce::Graphics& g)
{
    g.setFont(font);
    g.setColour(juce::Colour(29, 29, 29));
    g.fillRoundedRectangle(0.0f, 0.0f, (float)getWidth(), 18.0f, 4.0f);
    g.setColour(juce::Colours::white);
    g.drawFittedText(title, 6, 2, getWidth() - 6, 18, juce::Justification::centredLeft, 1, 0.7f);
}

void VemloFilterColumn::resized()
{
    // Rows start below the 18-pixel title bar and repeat every 23 pixels: button 6 spans y 163 to
    // 181.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds(0, 25 + 23 * i, getWidth(), 18);
}
