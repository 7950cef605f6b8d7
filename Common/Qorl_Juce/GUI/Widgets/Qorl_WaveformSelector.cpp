/*
 * Runs a modal popup that shows a large preview in its header above a scrolling grid of
 * wavetables. The constructor derives the whole layout from the number of wavetables, showAt
 * places the popup in the editor and blocks in a modal loop, and a press on the header or input
 * outside ends in the owner's closeSelector, which deletes the popup. The preview is drawn by
 * DrawWaveform for the hovered index, which starts as the wave's current one.
 */
#include "GUI/Widgets/Qorl_WaveformSelector.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "GUI/Widgets/Qorl_WaveformComponent.h"
#include "GUI/Widgets/Qorl_WaveformSelectorViewportComponent.h"
#include "Synthesizer/Wavetable.h"
#include "Synthesizer/WavetableManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
juce::Font headerFontOfTheLook()
{
    juce::Font font = QorlLookAndFeel::getDefaultFontManager().GetLabelFont();
    font.setHeight(20.0f);
    return font;
}
} // namespace

// Several initialisers read earlier fields, such as the width and row count reading
// wavetableCount, so the declaration order of the members matters. The row count rounds up: 10
// wavetables in 4 columns would give (10 + 3) / 4 = 3 rows. Without a manager the count is 0 and
// the grid has no rows.
WaveformSelector::WaveformSelector(WaveformComponent* ownerDisplay, int oscillatorIndex, int waveIndex,
                                   int cellWidthPixels, int cellHeightPixels)
    : oscillator(oscillatorIndex), wave(waveIndex), headerFont(headerFontOfTheLook()), owner(ownerDisplay),
      manager(ownerDisplay->getWavetableManager()),
      wavetableCount(manager != nullptr ? manager->getNumberOfWavetables() : 0),
      hoveredIndex(ownerDisplay->getCurrentIndex(waveIndex)), selectedIndex(hoveredIndex),
      width(columns * cellWidthPixels + (wavetableCount > unscrolledCells ? scrollBarWidth : 0)),
      cellWidth(cellWidthPixels), cellHeight(cellHeightPixels), rows((wavetableCount + columns - 1) / columns)
{
    shadow.setShadowProperties(juce::DropShadow(juce::Colours::black.withAlpha(0.3f), 5, { 0, 0 }));
    // This is the header plus the full grid, which can be shorter or taller than the popup itself.
    // Painting and hit testing both use it, so the space below a short grid stays clear and takes
    // no mouse input.
    paintedHeight = (int)((float)cellHeight * (float)rows + (float)headerHeight);
    setComponentEffect(&shadow);
    setAlwaysOnTop(true);

    viewport = std::make_unique<juce::Viewport>("waves");
    viewport->setBounds(0, headerHeight + 1, width, popupHeight - headerHeight);
    viewport->setScrollBarThickness(scrollBarWidth);
    viewport->setScrollBarsShown(true, false);
    grid = new WaveformSelectorViewportComponent(this);
    grid->setSize(width, cellHeight * rows + 1);
    // Passing true gives the viewport ownership of the grid, so it must not be deleted separately.
    viewport->setViewedComponent(grid, true);
    addAndMakeVisible(*viewport);
}

WaveformSelector::~WaveformSelector()
{
    // The effect is a member that the component refers to by pointer, so it is detached before it
    // is destroyed. The grid, which was given a pointer to this popup, goes while the popup's
    // fields still exist.
    removeChangeListener(owner);
    setComponentEffect(nullptr);
    viewport.reset();
}

void WaveformSelector::showAt(int x, int y)
{
    setBounds(x, y, width, popupHeight);
    // The main panel fills the editor from its top-left corner, so its coordinates are the editor's.
    juce::Component* host = owner->findParentComponentOfClass<juce::AudioProcessorEditor>();
    if (host == nullptr)
        host = owner->getTopLevelComponent();
    // Added invisible; entering the modal state makes it visible.
    host->addChildComponent(*this);
    // Modal without taking the keyboard focus: the popup has no keys, and a key pressed while it is
    // open counts as input outside it.
    enterModalState(false);
    // Returns once the owner deleted this popup: nothing of it may be touched afterwards.
    runModalLoop();
}

void WaveformSelector::setFont(juce::Font font)
{
    headerFont = font;
}

// An index outside the list draws nothing, not even the background. That also keeps a null manager
// from being used, since its count is 0.
void WaveformSelector::DrawWaveform(juce::Graphics& g, int index, int x, int y, int w, int h, bool drawFrame,
                                    bool drawName, juce::Colour fill, juce::Colour line)
{
    const Wavetable* table = index >= 0 && index < wavetableCount ? manager->getWavetable(index) : nullptr;
    if (table == nullptr)
        return;

    g.setColour(fill);
    g.fillRect(x + 1, y + 1, w - 1, h - 1);
    if (drawFrame)
    {
        g.setColour(VEMLO_YELLOW);
        g.drawRect(x + 1, y + 1, w - 1, h - 1, 2);
    }
    g.setColour(line);
    if (drawName)
    {
        g.setFont(headerFont);
        g.drawFittedText(juce::String(index) + " " + table->name, x + 2, y + 2, 300, 30,
                         juce::Justification::centredLeft, 0, 0.7f);
    }

    // Integer layout: a tenth of the height as margin, the name's 20 pixels above the wave.
    const int margin = h / 10;
    // For the header's height of 95 with a name, the margin is 9, the span 57, the centre 57 and
    // the amplitude 28, so a full-scale wave runs from 29 to 85 pixels below y.
    const int span = h - 2 * margin - (drawName ? 20 : 0);
    const int centre = margin + span / 2 + (drawName ? 20 : 0);
    const float amplitude = (float)(span / 2);
    const float* samples = table->getLevel(0);

    juce::Path path;
    const int n = w - 8;
    if (n > 0)
    {
        // One sample per pixel column, picked from the largest level.
        const float step = (float)Wavetable::largestLevelSize / (float)n;
        for (int i = 0; i < n; ++i)
        {
            const int k = (int)((double)i * (double)step);
            const juce::Point<float> point((float)(x + 4 + i), (float)(y + centre) - samples[k] * amplitude);
            if (i == 0)
                path.startNewSubPath(point);
            else
                path.lineTo(point);
        }
    }
    // The stepping can stop short of the end of the level, so its final sample is added one column
    // further on.
    const juce::Point<float> last((float)(x + 4 + n),
                                  (float)(y + centre) - samples[Wavetable::largestLevelSize - 1] * amplitude);
    // Only a width of 8 or less leaves the path empty; it then needs a starting point before the
    // line is added.
    if (path.isEmpty())
        path.startNewSubPath(last);
    path.lineTo(last);
    g.strokePath(path, juce::PathStrokeType(1.0f));
}

void WaveformSelector::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::black);
    g.fillRect(0, 0, getWidth(), paintedHeight);
    g.setColour(VEMLO_YELLOW);
    g.drawHorizontalLine(headerHeight, 0.0f, (float)getWidth());
    DrawWaveform(g, hoveredIndex, 10, 3, getWidth() - 20, 95, false, true, juce::Colours::black, VEMLO_YELLOW);
}

bool WaveformSelector::hitTest(int x, int y)
{
    // With no rows the painted height equals the header height; the extra pixel then still covers
    // the dividing line. Points outside this area count as outside the popup, so a press there
    // closes it.
    return x >= 0 && x < getWidth() && y >= 0 && y < juce::jmax(paintedHeight, headerHeight + 1);
}

void WaveformSelector::mouseDown(const juce::MouseEvent& event)
{
    // Presses in the grid go to the viewport's components, so this handles the header, and closing
    // must remain the last action.
    if (event.y < headerHeight)
        owner->closeSelector(); // deletes this popup
}

void WaveformSelector::inputAttemptWhenModal()
{
    owner->closeSelector(); // deletes this popup
}
