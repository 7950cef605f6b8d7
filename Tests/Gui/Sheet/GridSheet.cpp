// The module grid, the effect panels and the Effects page, painted for a person to look at.

#include "Gui/Sheet/GridSheet.h"

#include "Common/GUI/Pages/Vemlo_MasterFxPanel.h"
#include "Common/GUI/Panels/Effects/Vemlo_MasterFxSlot.h"
#include "Common/GUI/Panels/Modulation/Vemlo_LFOTableSelector.h"
#include "Common/GUI/Panels/Modulation/Vemlo_LFOWavetableSelector.h"
#include "Common/GUI/Panels/Modulation/Vemlo_ModSeq.h"
#include "Common/GUI/Panels/Modulation/Vemlo_SeqModulationModule.h"
#include "Common/GUI/Panels/Modulation/Vemlo_WavetableLFO.h"
#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"
#include "Common/GUI/Panels/Vemlo_ViewPortListener.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Vemlo_TopPanel.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "Gui/LibraryRig.h"
#include "Gui/Sheet/BrowserSheet.h"

#include <cstdio>
#include <memory>

namespace
{
// The old file is deleted first because the stream would otherwise append to it. The unnamed
// namespace keeps this apart from the function of the same name in the browser sheet.
bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    const bool written = !stream.failedToOpen() && png.writeImageToStream(image, stream);
    std::printf("%s %s\n", written ? "wrote" : "could not write", file.getFullPathName().toRawUTF8());
    return written;
}

void caption(juce::Graphics& g, const juce::String& text, int x, int y)
{
    g.setColour(VEMLO_TEXT_DISABLED);
    g.setFont(QorlLookAndFeel::getDefaultFontManager().GetLabelFont());
    g.drawText(text, x, y, 900, 16, juce::Justification::centredLeft);
}

// The grid needs a listener for its scroll requests. This one ignores them, because the sheets set
// the scroll position themselves.
struct NoScrolling : ViewPortListener
{
    void MoveViewPort(int) override {}
};

/** A sheet of captioned pictures in one column. */
class Column
{
public:
    // The width is that of the whole sheet; callers add 32 to the picture's width for a margin of
    // 16 on each side.
    explicit Column(int width) : width(width) {}
    // Grows the height by exactly the step paint takes for each item, and the two have to stay
    // equal or the last picture is cut off. Two pictures 100 high take 136 each, which makes the
    // sheet 272 + 12 = 284 high.
    void add(const juce::String& text, const juce::Image& image)
    {
        items.push_back({ text, image });
        height += 24 + image.getHeight() + 12;
    }
    juce::Image paint() const
    {
        juce::Image sheet(juce::Image::ARGB, width, height + 12, true);
        juce::Graphics g(sheet);
        g.fillAll(juce::Colour(24, 24, 24));
        int y = 12;
        for (const auto& [text, image] : items)
        {
            caption(g, text, 16, y);
            g.drawImageAt(image, 16, y + 22);
            y += 24 + image.getHeight() + 12;
        }
        return sheet;
    }

private:
    int width, height = 0;
    std::vector<std::pair<juce::String, juce::Image>> items;
};

void set(gui::LibraryRig& rig, int index, float value)
{
    rig.processor.engine.parameters->setParameter(index, value);
}

/** The look a player meets after moving a few controls: shapes, phases and steps that differ. */
void shapeTheSound(gui::LibraryRig& rig)
{
    for (int lfo = 0; lfo < VemloWavetableLFO::numLfos; ++lfo)
    {
        // Each LFO has a block of its own starting at b, with the same offsets inside. The values
        // depend on the LFO's number so that the panels differ: LFO 0 gets 9 and 5 over 8191, LFO
        // 1 gets 10 and 7.
        const int b = VemloWavetableLFO::firstParameterOf(lfo);
        set(rig, b + 5, (float)(9 + lfo) / 8191.0f);
        set(rig, b + 6, (float)(5 + 2 * lfo) / 8191.0f);
        set(rig, b + 4, 0.2f * (float)lfo);
        set(rig, b + 9, 0.7f);
    }
    // The fixed seed gives the same step heights on every run, so sheets from different runs can
    // be compared.
    juce::Random random(7);
    for (int seq = 0; seq < SeqModulationModule::numSequencers; ++seq)
    {
        const int first = SeqModulationModule::firstParameterOf(seq);
        set(rig, first, 0.0f);
        set(rig, first + 1, 11.0f / 15.0f);
        for (int step = 0; step < VemloModSeq::numSteps; ++step)
            set(rig, VemloModSeq::firstStepIndexOf(seq) + step, random.nextFloat());
    }
}

/** Live values as a playing sound shows them: positions in the LFOs, a step in the sequencers. */
void showLiveValues(VemloTopPanel& grid)
{
    // Works on the panels shown at the moment, so the kinds have to be selected before the call. A
    // cast to the other kind gives null, and a slot showing neither is passed over.
    for (int slot = 11; slot <= 15; ++slot)
    {
        auto* modulation = grid.getSlot(slot);
        // Spreads the positions by slot: 40 for slot 11, 80 for slot 12 and so on up to 200 for
        // slot 15.
        if (auto* lfo = dynamic_cast<VemloWavetableLFO*>(modulation->getShownPanel()))
            lfo->getSelector().setCurrentPosition(40.0f + 40.0f * (float)(slot - 11), false);
        // Slot 11 would show step 3 and slot 15 step 7, so no two sequencers light the same step.
        if (auto* seq = dynamic_cast<SeqModulationModule*>(modulation->getShownPanel()))
            seq->getStepEditor().setCurrentPosition(slot - 8);
    }
}

juce::Image paintGridScrolled(VemloTopPanel& grid, juce::Component& host)
{
    // The open page panel leaves the grid's viewport 378 pixels high: it scrolls over 0..195.
    juce::Viewport viewport("TOP");
    viewport.setScrollBarThickness(7);
    viewport.setScrollBarsShown(true, false);
    viewport.setBounds(0, 0, VemloTopPanel::gridWidth, 378);
    host.addAndMakeVisible(viewport);
    // The viewport becomes the grid's parent in place of the editor. False leaves ownership with
    // the caller, so the viewport does not delete the grid.
    viewport.setViewedComponent(&grid, false);
    Column column(VemloTopPanel::gridWidth + 32);
    for (const int y : { 0, 98, 195 })
    {
        viewport.setViewPosition(0, y);
        column.add("The grid under the open page panel, scrolled to " + juce::String(y), gui::snapshot(viewport));
    }
    // Takes the grid out before the viewport is destroyed. The grid then has no parent and keeps
    // the place the scrolling gave it, so the caller has to add it to the editor and set its
    // bounds again.
    viewport.setViewedComponent(nullptr, false);
    host.removeChildComponent(&viewport);
    return column.paint();
}

/** Slot `slot` showing each of its kinds in turn, on. */
juce::Image paintEveryKind(gui::LibraryRig& rig, ModuleSlot& slot, const juce::String& what)
{
    // The loop changes the manager's selection, which outlives this picture, so the present kind
    // is kept here and put back at the end.
    const int before = slot.getCurrentIndex();
    // Two columns, with the number of rows rounded up: five panels need (5 + 1) / 2 = 3 rows.
    juce::Image sheet(juce::Image::ARGB, 2 * slot.getWidth() + 48,
                      ((slot.getNumPanels() + 1) / 2) * (slot.getHeight() + 34) + 24, true);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(24, 24, 24));
    for (int k = 0; k < slot.getNumPanels(); ++k)
    {
        rig.manager.setSelectedModuleinSlot(slot.getSlot(), k);
        // k % 2 is the column and k / 2 the row, so panel 3 stands on the right in the second row.
        const int x = 16 + (k % 2) * (slot.getWidth() + 16), y = 12 + (k / 2) * (slot.getHeight() + 34);
        caption(g, what + ": " + slot.getPanel(k)->getTitle(), x, y);
        g.drawImageAt(gui::snapshot(slot), x, y + 22);
    }
    rig.manager.setSelectedModuleinSlot(slot.getSlot(), before);
    return sheet;
}

juce::Image paintPicker(gui::LibraryRig& rig)
{
    // The picker keeps a pointer to this selector, so the selector is built first and outlives it.
    LFOWavetableSelector selector(&rig.editor, 0, MODULATION1_CONNECTION_COLOR, 188, 189, 186, 187, 192);
    selector.update();
    LFOTableSelector picker(&selector, 0, 60, 60, MODULATION1_CONNECTION_COLOR);
    picker.setBounds(0, 0, 240, 240);
    // With cells of 60 by 60, the point (130, 70) is in column 2 of row 1. A picker 240 wide has
    // four columns, which gives 1 * 4 + 2 = 6, the shape the caption names.
    picker.mouseMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 130.0f, 70.0f }, {}, 0, 0,
                                      0, 0, 0, &picker, &picker, {}, {}, {}, 0, false));
    Column column(240 + 32);
    column.add("LFO shape picker, the pointer on shape 6", gui::snapshot(picker));
    return column.paint();
}
} // namespace

// One rig serves all the sheets, so kinds and switches chosen for one picture carry over to the
// next. That makes the order matter: the default sound is painted before the other kinds are
// selected, and slots switched off for a picture are switched on again after it.
bool writeGridSheets(const juce::File& folder)
{
    gui::LibraryRig rig(factoryWavetables());
    rig.manager.initialize();
    NoScrolling scrolling;
    auto grid = std::make_unique<VemloTopPanel>(&rig.editor, &scrolling);
    grid->setBounds(0, 36, VemloTopPanel::gridWidth, VemloTopPanel::gridHeight);
    rig.editor.addAndMakeVisible(*grid);
    grid->postConstruct();
    shapeTheSound(rig);
    // shapeTheSound wrote straight into the engine, so the editor has to be updated and the queue
    // pumped before the first snapshot.
    rig.editor.update();
    gui::pump(80);

    Column whole(VemloTopPanel::gridWidth + 32);
    whole.add("The module grid with the default sound", gui::snapshot(*grid));
    bool written = writePng(whole.paint(), folder.getChildFile("grid.png"));
    written &= writePng(paintGridScrolled(*grid, rig.editor), folder.getChildFile("grid-scrolled.png"));
    // The scrolled sheet took the grid out of the editor and moved it, so its bounds and its
    // parent are restored here.
    grid->setBounds(0, 36, VemloTopPanel::gridWidth, VemloTopPanel::gridHeight);
    rig.editor.addAndMakeVisible(*grid);

    // The other kinds: LFOs and sequencers, the dual filter, the equalisers; the noise off.
    const std::pair<int, int> kinds[] = { { 10, 1 }, { 11, 1 }, { 12, 2 }, { 13, 1 }, { 14, 2 }, { 15, 1 },
                                          { 8, 3 },  { 9, 4 },  { 1, 1 },  { 3, 1 } };
    // Kinds count from 0, so { 10, 1 } puts the second kind into slot 10.
    for (const auto& [slot, kind] : kinds)
        rig.manager.setSelectedModuleinSlot(slot, kind);
    rig.manager.setSlotEnablement(5, false);
    rig.manager.setSlotEnablement(14, false);
    // Comes after the kinds are chosen, because it reaches only the panels now shown.
    showLiveValues(*grid);
    for (int slot = 11; slot <= 15; ++slot)
        if (auto* seq = dynamic_cast<SeqModulationModule*>(grid->getSlot(slot)->getShownPanel()))
            seq->getStepEditor().setFeedbackEnabled(true);
    Column other(VemloTopPanel::gridWidth + 32);
    other.add("The grid with other kinds: dual filter, LFOs and sequencers (slot 14 off), wavetable oscillators "
              "1 and 3, equalisers; the noise off, its mixer channel greyed",
              gui::snapshot(*grid));
    written &= writePng(other.paint(), folder.getChildFile("grid-other-kinds.png"));
    // Both slots go back on, since the manager keeps the switch and later pictures use the same
    // rig.
    rig.manager.setSlotEnablement(5, true);
    rig.manager.setSlotEnablement(14, true);

    written &= writePng(paintEveryKind(rig, *grid->getSlot(8), "Insert effect 1"),
                        folder.getChildFile("panels-insert-effects.png"));
    // Ends the grid here, while the editor and the scroll listener it refers to still exist, and
    // before the Effects page goes into the same editor.
    grid.reset();

    VemloMasterFxPanel page(&rig.editor);
    page.setBounds(0, 0, 990, 212);
    rig.editor.addAndMakeVisible(page);
    page.setPopupDisplayEnabled(true, &page);
    rig.editor.update();
    gui::pump(40);
    Column effects(990 + 32);
    effects.add("The Effects page with the default sound", gui::snapshot(page));
    // The kinds for the caption below, counted from 0: 2 is the Echo, 4 the Ping Pong Echo and 6
    // the Panner. The default page is already held as an image, so these changes do not reach it.
    rig.manager.setSelectedModuleinSlot(17, 2);
    rig.manager.setSelectedModuleinSlot(18, 4);
    rig.manager.setSelectedModuleinSlot(19, 6);
    rig.manager.setSlotEnablement(18, false);
    effects.add("Echo, Ping Pong Echo (off) and Panner", gui::snapshot(page));
    rig.manager.setSlotEnablement(18, true);
    written &= writePng(effects.paint(), folder.getChildFile("effects-page.png"));
    written &= writePng(paintEveryKind(rig, page.getSlot(0), "Master effect 1"),
                        folder.getChildFile("panels-master-effects.png"));
    rig.editor.removeChildComponent(&page);

    written &= writePng(paintPicker(rig), folder.getChildFile("widgets-lfo-picker.png"));
    return written;
}
