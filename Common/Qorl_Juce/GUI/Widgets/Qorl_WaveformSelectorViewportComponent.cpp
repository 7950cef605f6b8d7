/*
 * Draws the thumbnail grid and turns pointer positions into wavetable indices. The hovered and
 * selected indices live in the picker, so its header and this grid work from the same values: the
 * mouse handlers write them there, then repaint. getWaveAtPosition is the one way from pixels to
 * an index, and its -1 ends a handler before any state changes.
 */
#include "GUI/Widgets/Qorl_WaveformSelectorViewportComponent.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/Widgets/Qorl_WaveformSelector.h"
#include "Synthesizer/WavetableManager.h"

// Reads the picker's manager, oscillator and wave at once, so the picker must have set them before
// it creates the grid.
WaveformSelectorViewportComponent::WaveformSelectorViewportComponent(WaveformSelector* owner)
    : selector(owner),
      stickies(owner->getWavetableManager() != nullptr
                   ? owner->getWavetableManager()->getStickies(owner->getOscillator(), owner->getWave())
                   : nullptr)
{
}

int WaveformSelectorViewportComponent::getWaveAtPosition(int x, int y) const
{
    // Tested before dividing, because integer division rounds towards zero: x = -5 would otherwise
    // land in column 0.
    if (y < 0 || x < 0)
        return -1;
    const int column = x / selector->cellWidth;
    if (column >= WaveformSelector::columns)
        return -1;
    // Column 3 of row 2 gives index 23; with 23 wavetables (0..22) that cell is empty and yields
    // -1.
    const int index = column + (y / selector->cellHeight) * WaveformSelector::columns;
    return index < selector->wavetableCount ? index : -1;
}

juce::Rectangle<int> WaveformSelectorViewportComponent::getCellArea(int index) const
{
    if (index < 0)
        return {};
    const int column = index % WaveformSelector::columns, row = index / WaveformSelector::columns;
    return { column * selector->cellWidth + 1, row * selector->cellHeight + 1, selector->cellWidth - 1,
             selector->cellHeight - 1 };
}

void WaveformSelectorViewportComponent::paint(juce::Graphics& g)
{
    const int cellWidth = selector->cellWidth, cellHeight = selector->cellHeight;
    g.setColour(juce::Colours::white.withAlpha(0.25f));
    for (int i = 1; i < WaveformSelector::columns; ++i)
        g.drawVerticalLine(i * cellWidth, 0.0f, (float)getHeight());
    for (int i = 1; i < selector->rows; ++i)
        g.drawHorizontalLine(i * cellHeight, 0.0f, (float)getWidth());

    const juce::Colour darkYellow = VEMLO_YELLOW.darker(4.0f);
    for (int index = 0; index < selector->wavetableCount; ++index)
    {
        const int column = index % WaveformSelector::columns, row = index / WaveformSelector::columns;
        const juce::Rectangle<int> cell(column * cellWidth, row * cellHeight, cellWidth, cellHeight);
        if (!g.clipRegionIntersects(cell))
            continue;
        // Bits beyond the highest one set read as false, so the set needs no sizing to the
        // wavetable count.
        const bool marked = stickies != nullptr && (*stickies)[index];
        const bool selected = index == selector->selectedIndex;
        const bool hovered = index == selector->hoveredIndex && !selected;
        juce::Colour fill = juce::Colours::black, line = juce::Colours::white;
        if (selected)
        {
            fill = VEMLO_YELLOW;
            // The selection fill hides the dark yellow of a mark, so the line colour shows it
            // instead.
            line = marked ? juce::Colours::white : juce::Colours::black;
        }
        else if (marked)
            fill = darkYellow;
        selector->DrawWaveform(g, index, cell.getX(), cell.getY(), cellWidth, cellHeight, hovered, false, fill, line);
    }
}

void WaveformSelectorViewportComponent::mouseMove(const juce::MouseEvent& event)
{
    const int cell = getWaveAtPosition(event.x, event.y);
    // Over an empty cell the last hovered wavetable stays in the header.
    if (cell < 0 || cell == selector->hoveredIndex)
        return;
    const int previous = selector->hoveredIndex;
    selector->hoveredIndex = cell;
    selector->repaint(0, 0, getWidth(), WaveformSelector::headerHeight);
    repaint(getCellArea(previous));
    repaint(getCellArea(cell));
}

void WaveformSelectorViewportComponent::mouseDown(const juce::MouseEvent& event)
{
    const int cell = getWaveAtPosition(event.x, event.y);
    if (cell < 0)
        return;
    // The pressed cell is the choice, also when the pointer never moved onto it before the press.
    selector->hoveredIndex = cell;
    // Set before the change message, which JUCE delivers later on the message thread; the owner
    // then reads the index current at that moment.
    selector->selectedIndex = cell;
    selector->sendChangeMessage();
    selector->repaint(0, 0, getWidth(), WaveformSelector::headerHeight);
    // The previously selected cell is not remembered, so the whole grid is redrawn to clear its
    // fill.
    repaint();
}

void WaveformSelectorViewportComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    const int cell = getWaveAtPosition(event.x, event.y);
    if (cell < 0 || stickies == nullptr)
        return;
    // Flips the manager's own set in place, and no change message follows.
    stickies->setBit(cell, !(*stickies)[cell]);
    repaint();
}
