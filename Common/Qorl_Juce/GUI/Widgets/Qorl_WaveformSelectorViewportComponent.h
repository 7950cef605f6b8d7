#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class WaveformSelector;

/** The scrolling grid of the wavetable picker: one thumbnail cell per loaded wavetable, ten to a
    row. Hovering shows a wavetable in the picker's header, a press selects it (and tells the
    picker's owner), a double-click flips its favourite mark. Owned by the picker's viewport.
    Message thread only. */
class WaveformSelectorViewportComponent : public juce::Component
{
public:
    /** `selector` is lent and outlives the grid. Fetches the marks of its oscillator and wave. */
    explicit WaveformSelectorViewportComponent(WaveformSelector* selector);
    ~WaveformSelectorViewportComponent() override = default;

    /** The wavetable index of the cell at (x, y) in grid coordinates, or -1 (no cell there, or a
        cell past the last wavetable). */
    int getWaveAtPosition(int x, int y) const;
    /** The marks this grid flips, or null when the manager keeps none for its picker. */
    juce::BigInteger* getStickies() const noexcept { return stickies; }
    /** The area of cell `index` that its drawing fills (the grid lines stay outside it). */
    juce::Rectangle<int> getCellArea(int index) const;

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

private:
    WaveformSelector* selector;
    juce::BigInteger* stickies;

    JUCE_DECLARE_NON_COPYABLE(WaveformSelectorViewportComponent)
};
