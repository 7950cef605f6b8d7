#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class WaveformComponent;
class WaveformSelectorViewportComponent;
class WavetableManager;

/** The popup in which the player picks the wavetable of one wave of a wavetable oscillator: a
    header with a large drawing of the wavetable under the pointer, its list number and name, and
    below it a scrolling grid of drawn thumbnails, ten to a row, in which a double-click sets or
    clears a favourite mark.

    The owner (the oscillator's display) creates it, registers as its change listener, shows it with
    showAt and deletes it when asked through closeSelector (a press in the header or outside the
    popup); deleting it ends the modal loop. A press on a cell selects it and sends a change
    message; the owner then reads getWave() and getSelectedIndex() and applies the choice. The popup
    sets no parameter and never deletes itself; after asking its owner to close it, it touches
    nothing of its own.

    The wavetables and the marks belong to the synthesizer's WavetableManager; the number of
    wavetables is read once, at construction. Thumbnails are drawn anew on every paint, one sample
    per pixel column. Message thread only. */
class WaveformSelector : public juce::Component, public juce::ChangeBroadcaster
{
public:
    static constexpr int columns = 10;
    static constexpr int headerHeight = 100;
    static constexpr int popupHeight = 431;
    static constexpr int scrollBarWidth = 14;
    /** More wavetables than fit unscrolled (11 rows) widen the popup by the scroll bar. */
    static constexpr int unscrolledCells = 110;

    /** For oscillator 0..3 and wave 0 or 1, with cells of `cellWidth` x `cellHeight`. `owner` is
        lent and outlives the popup; its wavetable manager and current index of `wave` are read. */
    WaveformSelector(WaveformComponent* owner, int oscillator, int wave, int cellWidth, int cellHeight);
    ~WaveformSelector() override;

    /** Places the popup at (x, y) of the editor's main panel (the editor itself, which the main
        panel fills), adds it there and runs it modally; returns once the owner deleted it. */
    void showAt(int x, int y);

    virtual void setFont(juce::Font font);

    /** Draws wavetable `index` into (x, y, w, h): fill, optional yellow frame, optional number and
        name, and the waveform of its first table in `line`. Nothing for an index without a
        wavetable. */
    void DrawWaveform(juce::Graphics& g, int index, int x, int y, int w, int h, bool drawFrame, bool drawName,
                      juce::Colour fill, juce::Colour line);

    int getOscillator() const noexcept { return oscillator; }
    int getWave() const noexcept { return wave; }
    int getWavetableCount() const noexcept { return wavetableCount; }
    int getHoveredIndex() const noexcept { return hoveredIndex; }
    int getSelectedIndex() const noexcept { return selectedIndex; }
    int getPopupWidth() const noexcept { return width; }
    int getPaintedHeight() const noexcept { return paintedHeight; }
    int getRows() const noexcept { return rows; }
    int getCellWidth() const noexcept { return cellWidth; }
    int getCellHeight() const noexcept { return cellHeight; }
    WavetableManager* getWavetableManager() const noexcept { return manager; }
    juce::Viewport& getViewport() const noexcept { return *viewport; }
    WaveformSelectorViewportComponent& getGrid() const noexcept { return *grid; }

    void paint(juce::Graphics& g) override;
    /** Only the painted part is the popup's: with few wavetables the black area ends above the
        popup's bottom, and a press on what shows through below counts as a press outside. */
    bool hitTest(int x, int y) override;
    /** A press in the header asks the owner to close the popup. */
    void mouseDown(const juce::MouseEvent& event) override;
    /** A press outside the modal popup asks the owner to close it. */
    void inputAttemptWhenModal() override;

private:
    friend class WaveformSelectorViewportComponent;

    int oscillator;
    int wave;
    juce::Font headerFont;
    WaveformComponent* owner;
    WavetableManager* manager;
    int wavetableCount;
    int hoveredIndex;
    int selectedIndex;
    int width;
    int paintedHeight;
    int cellWidth, cellHeight;
    int rows;
    juce::DropShadowEffect shadow;
    std::unique_ptr<juce::Viewport> viewport;
    WaveformSelectorViewportComponent* grid = nullptr; ///< owned by the viewport

    JUCE_DECLARE_NON_COPYABLE(WaveformSelector)
};
