/*
 * Lays the shapes out row by row and uses that one numbering for drawing, hover and choice, so a
 * cell index is also the shape index. showAt puts the picker into the host component and blocks in
 * a nested modal loop, while mouse events keep arriving through that loop. A click hands the cell
 * to the selector, which stores and writes it, and then asks the selector to destroy the picker,
 * which ends the loop.
 */
#include "Common/GUI/Panels/Modulation/Vemlo_LFOTableSelector.h"

#include "Common/GUI/Panels/Modulation/Vemlo_LFOWavetableSelector.h"
#include "Modules/WavetableLfoTables.h"

#include <juce_audio_processors/juce_audio_processors.h>

LFOTableSelector::LFOTableSelector(LFOWavetableSelector* selector, int waveChoice, int widthOfCell, int heightOfCell,
                                   juce::Colour waveColour)
    : owner(selector), choice(waveChoice), cellWidth(widthOfCell), cellHeight(heightOfCell), colour(waveColour),
      hoveredCell(selector->getCurrentWave(waveChoice))
{
    setAlwaysOnTop(true);
}

void LFOTableSelector::showAt(int x, int y)
{
    // The size comes from the grid alone, so cellAt and paint can share the same cell arithmetic
    // without scaling.
    setBounds(x, y, columns * cellWidth, rows * cellHeight);
    juce::Component* host = owner->findParentComponentOfClass<juce::AudioProcessorEditor>();
    if (host == nullptr)
        host = owner->getTopLevelComponent();
    // addChildComponent does not make the picker visible; entering the modal state does.
    host->addChildComponent(*this);
    // The picker takes no keys: modal without the keyboard focus.
    enterModalState(false);
    // Returns once the selector deleted this picker: nothing of it is touched afterwards.
    runModalLoop();
}

void LFOTableSelector::setFont(juce::Font newFont)
{
    font = newFont;
}

int LFOTableSelector::cellAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= columns * cellWidth || y >= rows * cellHeight)
        return -1;
    // With 60 pixel cells, (130, 70) is column 2 of row 1, so the cell is 2 + 4 * 1 = 6.
    const int cell = x / cellWidth + columns * (y / cellHeight);
    return cell < wavetableLfoShapeCount ? cell : -1;
}

void LFOTableSelector::paint(juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    g.setColour(juce::Colours::black.withAlpha(0.9f));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 4.0f);
    if (hoveredCell >= 0)
    {
        g.setColour(juce::Colours::white.withAlpha(0.08f));
        g.fillRect((hoveredCell % columns) * cellWidth, (hoveredCell / columns) * cellHeight, cellWidth, cellHeight);
    }
    g.setColour(juce::Colours::white.withAlpha(0.3f));
    for (int i = 1; i < columns; ++i)
        g.fillRect(i * cellWidth, 0, 1, getHeight());
    for (int i = 1; i < rows; ++i)
        g.fillRect(0, i * cellHeight, getWidth(), 1);
    g.setColour(colour);
    const float* const* tables = wavetableLfoTables();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            LFOWavetableSelector::drawWave(g, tables[row * columns + column], wavetableLfoCycleLength, 0.0f,
                                           (float)(column * cellWidth + 2), (float)(row * cellHeight + 5),
                                           (float)(cellWidth - 4), (float)(cellHeight - 10));
}

void LFOTableSelector::mouseMove(const juce::MouseEvent& event)
{
    const int cell = cellAt(event.x, event.y);
    // Outside the grid the last cell stays lit, and moves within one cell cause no repaint.
    if (cell >= 0 && cell != hoveredCell)
    {
        hoveredCell = cell;
        repaint();
    }
}

void LFOTableSelector::mouseDown(const juce::MouseEvent& event)
{
    const int cell = cellAt(event.x, event.y);
    if (cell < 0)
        return;
    // The choice must be passed on before closePicker, because owner and choice are members of the
    // object that call destroys.
    owner->SetCurrentWavetable(choice, cell, true);
    owner->closePicker(); // deletes this picker
}

void LFOTableSelector::inputAttemptWhenModal()
{
    owner->closePicker(); // deletes this picker
}
