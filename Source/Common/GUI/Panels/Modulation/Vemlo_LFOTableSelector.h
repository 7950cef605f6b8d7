#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LFOWavetableSelector;

/** The LFO shape picker: a modal 4 x 4 grid of the sixteen shapes over the main panel. A click on
    a cell chooses that shape for the wave the picker edits; a click anywhere outside closes it and
    chooses nothing. The cell under the mouse is lit.

    Created by the wave selector when the player opens it and deleted by the selector, from inside
    this picker's own mouseDown or inputAttemptWhenModal: after calling the selector those return
    at once. The selector outlives it and deletes it when it goes itself. Message thread only. */
class LFOTableSelector : public juce::Component, public juce::ChangeBroadcaster
{
public:
    static constexpr int columns = 4;
    static constexpr int rows = 4;

    /** `choice` 0 (wave 1) or 1 (wave 2); cells of `cellWidth` x `cellHeight` pixels. */
    LFOTableSelector(LFOWavetableSelector* owner, int choice, int cellWidth, int cellHeight, juce::Colour colour);
    ~LFOTableSelector() override = default;

    /** Places the picker at (x, y) of the editor (the main panel fills it from its corner), adds
        it there and runs it modally. Returns once the selector has deleted it: nothing of the picker
        may be touched after this call. */
    void showAt(int x, int y);
    virtual void setFont(juce::Font font);

    /** The cell under (x, y) of the picker, or -1 outside the grid. */
    int cellAt(int x, int y) const;
    int getHoveredCell() const noexcept { return hoveredCell; }
    int getChoice() const noexcept { return choice; }

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void inputAttemptWhenModal() override;

private:
    LFOWavetableSelector* owner;
    int choice;
    int cellWidth, cellHeight;
    juce::Colour colour;
    juce::Font font;
    int hoveredCell;

    JUCE_DECLARE_NON_COPYABLE(LFOTableSelector)
};
