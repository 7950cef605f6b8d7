// The wavetable picker and the wavetable oscillator display against the real engine and wavetables
// written by the test: the picker's geometry for any number of wavetables, the cell under a point,
// the thumbnails' states and marks, the choice of the pressed cell reaching the wave's parameter
// (index / 8191) and the display, the ways the popup closes (and that it closes with its owner),
// and the display's reading of the wave parameters and its drawing of the blend.

#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "GUI/Widgets/Qorl_PanelButtons.h"
#include "GUI/Widgets/Qorl_WaveformComponent.h"
#include "GUI/Widgets/Qorl_WaveformSelector.h"
#include "GUI/Widgets/Qorl_WaveformSelectorViewportComponent.h"
#include "Gui/LibraryRig.h"
#include "Gui/Pointer.h"
#include "Synthesizer/WavetableManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// Wavetable oscillator 1: wave 1, wave 2, cross-fade.
constexpr int wave1 = 28, wave2 = 29, crossFade = 30;

// Places a wavetable display in the rig's editor. Each oscillator's parameters lie 7 after the
// previous one's, so oscillator index 2 uses 42, 43 and 44. The component is held by pointer so
// that a test can destroy it while its picker is open.
struct Display
{
    explicit Display(gui::LibraryRig& rig, int oscillator = 0)
        : component(std::make_unique<WaveformComponent>(&rig.editor, oscillator, wave1 + 7 * oscillator,
                                                        wave2 + 7 * oscillator, crossFade + 7 * oscillator))
    {
        // The right edge is 8 + 71 = 79, which is the left edge the tests expect of the opened
        // picker.
        component->setBounds(8, 26, 71, 59);
        rig.editor.addAndMakeVisible(*component);
    }
    std::unique_ptr<WaveformComponent> component;
};

/** Opens the picker of `wave` as the player does and runs `inside` from within its modal loop; a
    picker still open two seconds later is closed, so a failing test cannot hang. */
void withOpenPicker(WaveformComponent& display, int wave, std::function<void(WaveformSelector&)> inside)
{
    // Both callbacks below may run after the display is gone, the two-second one even after the
    // test has ended. The safe pointer turns null then, where a plain pointer would dangle.
    juce::Component::SafePointer<WaveformComponent> safe(&display);
    // Must be posted before the click: the click does not return until the picker closes, so only
    // a message already queued can run inside its modal loop.
    juce::MessageManager::callAsync(
        [safe, inside]
        {
            // The display may have been destroyed or the picker may not have opened; then `inside`
            // is skipped, so callers that need it to run keep a flag.
            if (safe != nullptr && safe->getSelector() != nullptr)
                inside(*safe->getSelector());
        });
    juce::Timer::callAfterDelay(2000,
                                [safe]
                                {
                                    if (safe != nullptr)
                                        safe->closeSelector();
                                });
    // Blocks in the modal loop until the picker closes, which is why `inside` may capture the
    // caller's locals by reference.
    display.buttonClicked(&display.getWaveButton(wave));
}

/** The colour of the cell's line in rows `top`..`bottom` of column `x`: the pixel least like `fill`. */
juce::Colour lineColour(const juce::Image& image, int x, int top, int bottom, juce::Colour fill)
{
    juce::Colour best = fill;
    // Below any real distance, so the first pixel is taken even when it equals the fill; a column
    // with no line then yields the fill colour.
    int distance = -1;
    for (int y = top; y <= bottom; ++y)
    {
        const juce::Colour c = image.getPixelAt(x, y);
        // The sum of the three channel differences, the same measure that near() uses.
        const int d = std::abs(c.getRed() - fill.getRed()) + std::abs(c.getGreen() - fill.getGreen()) +
                      std::abs(c.getBlue() - fill.getBlue());
        if (d > distance)
        {
            distance = d;
            best = c;
        }
    }
    return best;
}

/** The row of column `x` where the drawn wave is brightest, and that red level. */
std::pair<int, int> brightestRow(const juce::Image& image, int x, int top, int bottom)
{
    // Both parts start at -1, so the first row is always taken and an empty range returns { -1, -1
    // }. The comparison is strict, so among equally bright rows the topmost wins.
    std::pair<int, int> best { -1, -1 };
    for (int y = top; y <= bottom; ++y)
        if (image.getPixelAt(x, y).getRed() > best.second)
            best = { y, image.getPixelAt(x, y).getRed() };
    return best;
}

// The tolerance bounds the sum over the three channels, not each one: differences of 20, 15 and 5
// just pass at 40.
bool near(juce::Colour a, juce::Colour b, int tolerance = 40)
{
    return std::abs(a.getRed() - b.getRed()) + std::abs(a.getGreen() - b.getGreen()) +
               std::abs(a.getBlue() - b.getBlue()) <=
           tolerance;
}
} // namespace

TEST(WavetablePicker, SizesItselfForTheNumberOfWavetables)
{
    // Ten cells of 30 pixels' height make a row, and the grid is one pixel taller for its last
    // line: 25 wavetables need 3 rows and 91 pixels.
    struct Case
    {
        int wavetables, width, rows, gridHeight;
        bool scrolls;
    };
    // 110 and 111 sit on either side of the scrolling limit. Eleven rows make 331 pixels and just
    // fill the viewport; the twelfth makes 361, and the popup grows by 14 to 614.
    for (const Case c : { Case { 0, 600, 0, 1, false }, Case { 25, 600, 3, 91, false },
                          Case { 110, 600, 11, 331, false }, Case { 111, 614, 12, 361, true } })
    {
        SCOPED_TRACE(c.wavetables);
        gui::LibraryRig rig(c.wavetables);
        Display display(rig);
        WaveformSelector picker(display.component.get(), 0, 0, 60, 30);
        EXPECT_EQ(picker.getWavetableCount(), c.wavetables);
        EXPECT_EQ(picker.getPopupWidth(), c.width);
        EXPECT_EQ(picker.getRows(), c.rows);
        EXPECT_EQ(picker.getPaintedHeight(), 30 * c.rows + 100);
        EXPECT_EQ(picker.getViewport().getBounds(), juce::Rectangle<int>(0, 101, c.width, 331));
        EXPECT_EQ(picker.getGrid().getHeight(), c.gridHeight);
        EXPECT_EQ(picker.getGrid().getHeight() > picker.getViewport().getMaximumVisibleHeight(), c.scrolls);
        // The picker needs its size before the hit tests, which ask about points inside its
        // bounds.
        picker.setSize(picker.getPopupWidth(), WaveformSelector::popupHeight);
        EXPECT_TRUE(picker.hitTest(10, 100)) << "the yellow line is the popup's";
        // The painted height decides: six rows reach 30 * 6 + 100 = 280, so y = 300 lies below
        // them, while seven rows reach 310. The seventh row begins with wavetable 61.
        EXPECT_EQ(picker.hitTest(10, 300), c.wavetables > 60) << "below the cells shows through, counts as outside";
    }
}

TEST(WavetablePicker, FindsTheCellUnderAPoint)
{
    gui::LibraryRig rig(25);
    Display display(rig);
    WaveformSelector picker(display.component.get(), 0, 0, 60, 30);
    struct Case
    {
        int x, y, index;
    };
    // Cells are 60 by 30, ten to a row, and a cell's last pixel still belongs to it: (299, 89) is
    // column 4 of row 2, index 24. One pixel right, (300, 60), is index 25, which does not exist
    // with 25 wavetables, so it gives -1.
    for (const Case c : { Case { 0, 0, 0 }, Case { 59, 29, 0 }, Case { 60, 0, 1 }, Case { 0, 30, 10 },
                          Case { 299, 89, 24 }, Case { 300, 60, -1 }, Case { 10, -1, -1 }, Case { 10, 90, -1 } })
    {
        SCOPED_TRACE(juce::String(c.x) + ", " + juce::String(c.y));
        EXPECT_EQ(picker.getGrid().getWaveAtPosition(c.x, c.y), c.index);
    }
}

TEST(WavetablePicker, DrawsSelectedHoveredAndMarkedCellsAndFlipsMarksByDoubleClick)
{
    gui::LibraryRig rig(25);
    Display display(rig);
    // Set before the picker is built, because the picker takes its selected and hovered index from
    // the display as it opens.
    display.component->SetCurrentWavetable(0, 5, false);
    WaveformSelector picker(display.component.get(), 0, 0, 60, 30);
    auto& grid = picker.getGrid();
    EXPECT_EQ(picker.getHoveredIndex(), 5) << "opens on the wave's wavetable";
    EXPECT_EQ(picker.getSelectedIndex(), 5);

    const juce::Colour darkYellow(42, 41, 4), black = juce::Colours::black, white = juce::Colours::white;
    // Checks one cell in a fresh snapshot at four places: its fill near the corner, the wave's
    // line in the middle column, the frame just inside the left edge, and the grid line on the
    // edge itself.
    const auto cell = [&](int index, juce::Colour fill, juce::Colour line, bool frame)
    {
        SCOPED_TRACE(index);
        const juce::Image image = gui::snapshot(grid);
        // The cell's top left corner in the grid: index 12 is column 2 of row 1, so (120, 30).
        const int x = (index % 10) * 60, y = (index / 10) * 30;
        // A 30-pixel cell: centre 15, amplitude 12; the flat table lies at one row.
        const int lineRow = y + (int)(15.0f - gui::flatWavetable(index, 0) * 12.0f);
        EXPECT_TRUE(near(image.getPixelAt(x + 8, y + 3), fill))
            << image.getPixelAt(x + 8, y + 3).toDisplayString(false);
        EXPECT_TRUE(near(lineColour(image, x + 30, lineRow - 1, lineRow + 1, fill), line));
        EXPECT_TRUE(near(image.getPixelAt(x + 2, y + 10), frame ? VEMLO_YELLOW : fill)) << "the frame";
        EXPECT_NEAR(image.getPixelAt(x, y + 10).getAlpha(), 64, 4) << "the grid line between cells stays";
    };
    cell(5, VEMLO_YELLOW, black, false);
    cell(7, black, white, false);

    gui::Pointer pointer(grid);
    pointer.move(7 * 60 + 30, 15);
    EXPECT_EQ(picker.getHoveredIndex(), 7);
    cell(7, black, white, true);
    // Column 5 of row 2 would be index 25, one more than the last of the 25 wavetables.
    pointer.move(5 * 60 + 30, 75); // past the last wavetable
    EXPECT_EQ(picker.getHoveredIndex(), 7) << "an empty cell leaves the header alone";

    // A reference into the manager's own set, so the checks below see each flip without fetching
    // the marks again.
    juce::BigInteger& marks = *rig.processor.engine.synth().getWavetableManager()->getStickies(0, 0);
    // The double click does two things: its press selects cell 7 and the double click marks it,
    // hence the selected fill with the white line of a marked cell.
    pointer.doubleClick(7 * 60 + 30, 15);
    EXPECT_TRUE(marks[7]);
    cell(7, VEMLO_YELLOW, white, false);
    // Moves the selection to cell 9, so that cell 7 shows the look of a cell that is marked but
    // not selected.
    pointer.press(9 * 60 + 30, 15);
    cell(7, darkYellow, white, false);
    // Selects cell 7 again and takes its mark away, so the fill stays yellow and the line turns
    // from white to black.
    pointer.doubleClick(7 * 60 + 30, 15);
    EXPECT_FALSE(marks[7]);
    cell(7, VEMLO_YELLOW, black, false);
    EXPECT_TRUE(rig.processor.engine.synth().getWavetableManager()->getStickies(1, 0)->isZero())
        << "each oscillator and wave has marks of its own";
}

TEST(WavetablePicker, ThePressedCellReachesTheWaveParameterAndTheDisplay)
{
    gui::LibraryRig rig(25);
    Display display(rig);
    // These values go straight into the engine, so the display knows them only after the editor's
    // update and some turns of the message loop.
    rig.processor.engine.parameters->setParameter(crossFade, 1.0f); // wave 1 alone is drawn
    rig.processor.engine.parameters->setParameter(wave2, 1.0f / 8191.0f);
    rig.editor.update();
    gui::pump(60);
    // Column 20 of rows 16 to 42 crosses the drawn wave. Table 0 is flat, so a single column tells
    // where the whole line lies.
    const int lineBefore = brightestRow(gui::snapshot(*display.component), 20, 16, 42).first;

    // Set only by the innermost callback, so it also proves that the picker opened and that
    // callback ran.
    bool closed = false;
    withOpenPicker(*display.component, 0,
                   [&](WaveformSelector& picker)
                   {
                       EXPECT_EQ(picker.getParentComponent(), &rig.editor);
                       EXPECT_EQ(picker.getBounds(), juce::Rectangle<int>(79, 60, 600, 431));
                       EXPECT_TRUE(picker.isCurrentlyModal());
                       gui::Pointer pointer(picker.getGrid());
                       pointer.move(3 * 60 + 30, 15);  // hovers cell 3...
                       pointer.press(2 * 60 + 30, 45); // ...and presses cell 12 without moving onto it first
                       // The checks wait 100 ms so that the pressed value can travel to the
                       // parameter and back to the display. The picker stays open meanwhile, which
                       // keeps the modal loop running and the captured references valid.
                       juce::Timer::callAfterDelay(
                           100,
                           [&rig, &closed, display = display.component.get()]
                           {
                               EXPECT_FLOAT_EQ(rig.editor.GetParameterFromFilter(wave1), 12.0f / 8191.0f);
                               EXPECT_EQ(display->getCurrentIndex(0), 12);
                               // A cell press leaves the picker open, so the test closes it here;
                               // otherwise the two-second timer would.
                               gui::Pointer(*display->getSelector()).press(300, 50); // the header closes it
                               closed = display->getSelector() == nullptr;
                           });
                   });
    EXPECT_TRUE(closed);
    EXPECT_EQ(display.component->getSelector(), nullptr);
    // Gives a late second write the time to show up before the value is read again.
    gui::pump(60);
    EXPECT_FLOAT_EQ(rig.editor.GetParameterFromFilter(wave1), 12.0f / 8191.0f) << "written once, kept";
    EXPECT_EQ(display.component->getWaveButton(0).getButtonText(), "Table 12");
    EXPECT_EQ(display.component->getCurrentIndex(1), 1) << "wave 2 keeps its wavetable";
    const int lineAfter = brightestRow(gui::snapshot(*display.component), 20, 16, 42).first;
    // With centre 29 and amplitude 9, table 0 lies near row 24 and table 12 near row 33, so the
    // limits 26 and 31 leave room for smoothing and still keep the two apart.
    EXPECT_LT(lineBefore, 26) << "table 0 lies high";
    EXPECT_GT(lineAfter, 31) << "table 12 lies low";
}

TEST(WavetablePicker, ClosesOnAPressInItsHeaderOrOutsideItAndWithItsOwner)
{
    gui::LibraryRig rig(25);
    struct Case
    {
        const char* name;
        std::function<void(WaveformSelector&)> act;
        bool closes;
    };
    // The header's last row is 99 and the yellow line is row 100, so the first two cases pin the
    // boundary between closing and staying open.
    const Case cases[] = {
        { "header", [](WaveformSelector& p) { gui::Pointer(p).press(20, 99); }, true },
        { "yellow line", [](WaveformSelector& p) { gui::Pointer(p).press(20, 100); }, false },
        { "cell", [](WaveformSelector& p) { gui::Pointer(p.getGrid()).press(10, 10); }, false },
        { "outside", [](WaveformSelector& p) { p.inputAttemptWhenModal(); }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Display display(rig, 2);
        // Starts as true, so a case that ought to close fails if the picker never opened and the
        // callback never ran.
        bool open = true;
        withOpenPicker(*display.component, 1,
                       [&](WaveformSelector& picker)
                       {
                           EXPECT_EQ(picker.getBounds().getTopLeft(), juce::Point<int>(79, 103 + 20))
                               << "wave 2 of oscillator 3";
                           // The owner is fetched before the action, because the picker may no
                           // longer exist after it; from there on only the display is asked.
                           WaveformComponent* owner = display.component.get();
                           c.act(picker);
                           open = owner->getSelector() != nullptr;
                           // Ends the modal loop for the cases that stay open, so that they need
                           // not wait for the two-second timer. The result has been read by then.
                           owner->closeSelector();
                       });
        EXPECT_EQ(!open, c.closes);
    }

    // Counted before the display is added, so the same number afterwards means that both the
    // display and its popup have left the editor.
    const int children = rig.editor.getNumChildComponents();
    Display display(rig);
    // Destroys the display from within the modal loop its own click started, so the click has to
    // return into a component that no longer exists.
    withOpenPicker(*display.component, 0, [&](WaveformSelector&) { display.component.reset(); });
    EXPECT_EQ(rig.editor.getNumChildComponents(), children) << "the popup went with its owner";
}

TEST(WavetableDisplay, ReadsTheNearestListIndexAndKeepsTheLastValidOne)
{
    gui::LibraryRig rig(25);
    Display display(rig);
    auto& d = *display.component;
    EXPECT_EQ(d.getCurrentIndex(0), -1) << "nothing before the first update";
    EXPECT_EQ(d.getWaveButton(0).getButtonText(), "Wave 1");
    const float defaultOfWave2 = rig.processor.engine.parameters->getParamInfo(wave2)->defaultValue;
    // Sets the parameter to its catalogue default explicitly, so the check does not depend on the
    // value the rig starts with.
    rig.processor.engine.parameters->setParameter(wave2, defaultOfWave2);
    rig.editor.update();
    EXPECT_EQ(d.getCurrentIndex(0), 0);
    EXPECT_EQ(d.getCurrentIndex(1), 1) << "the catalogue's default of wave 2 is 1 / 8191, rounded";

    struct Case
    {
        float value;
        int index;
    };
    // The order matters for the values past the end: 25 / 8191 and 1.0 name indices 25 and 8191,
    // the list ends at 24, and so the 24 set just before stays. The last row shows that a valid
    // value is taken again afterwards.
    for (const Case c :
         { Case { 12.0f / 8191.0f, 12 }, Case { 12.4f / 8191.0f, 12 }, Case { 12.6f / 8191.0f, 13 },
           Case { 24.0f / 8191.0f, 24 }, Case { 25.0f / 8191.0f, 24 }, Case { 1.0f, 24 }, Case { 0.0f, 0 } })
    {
        SCOPED_TRACE(c.value * 8191.0f);
        // Calls the display directly instead of going through the engine, so the result can be
        // read at once without pumping messages.
        d.SetParameterFromFilter(wave2, c.value, 0.0f);
        EXPECT_EQ(d.getCurrentIndex(1), c.index);
        EXPECT_EQ(d.getWaveButton(1).getButtonText(), "Table " + juce::String(c.index));
    }
}

TEST(WavetableDisplay, DrawsTheBlendOfItsTwoWavesAtTheAlphaOfItsOpacity)
{
    gui::LibraryRig rig(25);
    Display display(rig);
    auto& d = *display.component;
    // Paints anew at each call, so it reports the state after the latest change.
    const auto line = [&] { return brightestRow(gui::snapshot(d), 20, 16, 42); };

    d.SetCurrentWavetable(0, 0, false); // flat at 6.5 / 12
    EXPECT_LE(line().second, VEMLO_DISPLAY_BACKGROUND.getRed()) << "one wave alone draws nothing";
    d.SetCurrentWavetable(1, 12, false); // flat at -5.5 / 12
    struct Case
    {
        float blend;
        int top, bottom;
    };
    // Centre 29, amplitude 9: wave 1 lies at 24.1, wave 2 at 33.1, their average at 28.6.
    for (const Case c : { Case { 1.0f, 23, 24 }, Case { 0.0f, 32, 33 }, Case { 0.5f, 28, 29 } })
    {
        SCOPED_TRACE(c.blend);
        d.SetParameterFromFilter(crossFade, c.blend, 0.0f);
        EXPECT_GE(line().first, c.top);
        EXPECT_LE(line().first, c.bottom);
    }

    const int background = VEMLO_DISPLAY_BACKGROUND.getRed();
    // Measured at the blend of 0.5 left by the last case. The background is subtracted because
    // only the excess over it grows in proportion to the line's alpha.
    const int full = line().second - background;
    // Opacity 0 does not hide the line: about 0.7 of its full strength remains.
    d.setOpacity(0.0f);
    EXPECT_NEAR((float)(line().second - background) / (float)full, 0.7f, 0.03f);

    d.setEnablement(false);
    EXPECT_FALSE(d.getEnablement());
    // The fader and the buttons are different widgets; the mix-in is the base they share, so one
    // loop can ask them all.
    const QorlComponent* parts[] = { &d.getFader(), &d.getWaveButton(0), &d.getWaveButton(1) };
    for (const QorlComponent* part : parts)
    {
        EXPECT_FALSE(part->getEnablement()) << "the buttons and the fader dim with the display";
        EXPECT_EQ(part->getOpacity(), 0.0f);
    }
}
