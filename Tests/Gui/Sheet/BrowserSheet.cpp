// The oscillator slot, the wavetable picker and the Sounds page, painted for a person to look at.

#include "Gui/Sheet/BrowserSheet.h"

#include "Common/GUI/Pages/Vemlo_PresetBrowser.h"
#include "Common/GUI/Pages/Vemlo_PresetInfo.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Common/GUI/Panels/Vemlo_AnalogOscillatorModule.h"
#include "Common/GUI/Panels/Vemlo_OscillatorModule.h"
#include "Common/GUI/Panels/Vemlo_WavetableOscillatorModule.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "GUI/Widgets/Qorl_WaveformComponent.h"
#include "GUI/Widgets/Qorl_WaveformSelector.h"
#include "GUI/Widgets/Qorl_WaveformSelectorViewportComponent.h"
#include "Gui/LibraryRig.h"
#include "Synthesizer/WavetableManager.h"

#include <cstdio>
#include <memory>

namespace
{
// Deletes the old file first because a juce::FileOutputStream on an existing file writes at its
// end, which would leave the old picture in front of the new one. If the stream does not open,
// nothing is encoded; the outcome is printed and returned either way.
bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    const bool written = !stream.failedToOpen() && png.writeImageToStream(image, stream);
    std::printf("%s %s\n", written ? "wrote" : "could not write", file.getFullPathName().toRawUTF8());
    return written;
}

// The text gets a box 700 pixels wide from x on, and drawText shortens what does not fit with an
// ellipsis.
void caption(juce::Graphics& g, const juce::String& text, int x, int y)
{
    g.setColour(VEMLO_TEXT_DISABLED);
    g.setFont(QorlLookAndFeel::getDefaultFontManager().GetLabelFont());
    g.drawText(text, x, y, 700, 16, juce::Justification::centredLeft);
}

// Writes straight into the engine and past the editor, so a widget shows the value only once it
// has been updated.
void set(gui::LibraryRig& rig, int index, float value)
{
    rig.processor.engine.parameters->setParameter(index, value);
}

/** One oscillator slot as each kind, on and off, four times over in a column. */
juce::Image paintOscillatorSlots(gui::LibraryRig& rig)
{
    VemloOscillatorModule slot(&rig.editor, nullptr, 0, 1);
    slot.setBounds(0, 0, 300, 94);
    rig.editor.addAndMakeVisible(slot);
    slot.Initialize();
    set(rig, 56, 2.0f / 3.0f); // rectangle: the width counts
    set(rig, 57, 0.65f);       // coarse +7
    set(rig, 58, 0.5f);
    set(rig, 60, 0.3f);
    set(rig, 28, 2.0f / 8191.0f); // Saw
    set(rig, 29, 3.0f / 8191.0f); // Square
    set(rig, 30, 0.8f);
    // The values above went into the engine without the editor taking part; the update and the
    // pump let the slot catch up before the first snapshot.
    rig.editor.update();
    gui::pump(80);

    // A row is the slot's 94 pixels plus 30 for caption and gap. The second row has its caption at
    // 12 + 124 = 136 and its picture from 156 to 250, inside the sheet's height of 264.
    const int rowHeight = 94 + 30;
    juce::Image sheet(juce::Image::ARGB, 2 * 300 + 48, 2 * rowHeight + 16, true);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(24, 24, 24));
    const char* kinds[] = { "analog", "wavetable" };
    for (int kind = 0; kind < 2; ++kind)
    {
        // The kind goes both to the manager and to the slot's update below. Keep the two equal, or
        // the manager's selection and the panel in the picture drift apart.
        rig.manager.setSelectedModuleinSlot(1, kind);
        for (int on = 1; on >= 0; --on)
        {
            slot.update(kind, on == 1);
            // The loop runs from on to off, so the lit slot stands at x = 16 and the dark one
            // beside it at 332.
            const int x = 16 + (1 - on) * (300 + 16), y = 12 + kind * rowHeight;
            caption(g, juce::String("Oscillator 1, ") + kinds[kind] + (on == 1 ? ", on" : ", off"), x, y);
            g.drawImageAt(gui::snapshot(slot), x, y + 20);
        }
    }
    // The slot is a local of this function while the editor lives on, so it is taken out before it
    // goes.
    rig.editor.removeChildComponent(&slot);
    return sheet;
}

/** The picker of oscillator 1's first wave over the factory wavetables: the current one, a hovered
    one and two marked ones. */
juce::Image paintPicker(gui::LibraryRig& rig)
{
    // The picker keeps a pointer to this display, which is therefore declared first and destroyed
    // last.
    WaveformComponent display(&rig.editor, 0, 28, 29, 30);
    display.SetCurrentWavetable(0, 2, false);
    WavetableManager* manager = rig.processor.engine.synth().getWavetableManager();
    // The marks live in the engine's wavetable manager and not in the picker. They have to be set
    // before the snapshot and would stay for later users of the rig without the clear at the end.
    manager->getStickies(0, 0)->setBit(5);
    manager->getStickies(0, 0)->setBit(11);
    WaveformSelector picker(&display, 0, 0, WaveformComponent::cellWidth, WaveformComponent::cellHeight);
    picker.setBounds(0, 0, picker.getPopupWidth(), WaveformSelector::popupHeight);
    // A hand-made event stands for the pointer: 7 * 60 + 30 = 450 is the middle of column 7,
    // counted from 0 at 60 pixels a column. The caption names the hovered cell and the marks in
    // words, so it has to change along with these numbers.
    picker.getGrid().mouseMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 7 * 60 + 30, 45 },
                                                {}, 0, 0, 0, 0, 0, &picker.getGrid(), &picker.getGrid(), {}, {}, {}, 0,
                                                false));
    juce::Image sheet(juce::Image::ARGB, picker.getWidth() + 32, picker.getHeight() + 48, true);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(24, 24, 24));
    caption(g, "Wavetable picker: wave 1 on Saw, the pointer over 17, marks on 5 and 11", 16, 12);
    g.drawImageAt(gui::snapshot(picker), 16, 32);
    manager->getStickies(0, 0)->clear();
    return sheet;
}

/** The Sounds page at the page panel's size with the Factory bank filtered, then in characteristics
    mode as the player switches to it. */
juce::Image paintSoundsPage(gui::LibraryRig& rig)
{
    // The filter comes first because the index after it counts within the filtered list: 1 is the
    // second Factory preset, Glass Pad, and My Organ in the User bank is not counted.
    rig.manager.addBankFilter("Factory");
    rig.manager.loadPresetFromFilteredList(1);
    VemloPresetBrowser page(&rig.editor);
    page.setBounds(0, 0, VemloPresetBrowser::pageWidth, 212);
    rig.editor.addAndMakeVisible(page);
    gui::pump(40);

    juce::Image sheet(juce::Image::ARGB, VemloPresetBrowser::pageWidth + 32, 2 * (212 + 30) + 16, true);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(24, 24, 24));
    caption(g, "Sounds page: the Factory bank, Glass Pad current", 16, 12);
    g.drawImageAt(gui::snapshot(page), 16, 32);
    // Notifies synchronously, so the page has switched modes by the time of the second snapshot,
    // which follows without a pump.
    page.getPresetInfo().getCharacteristicsToggle().setToggleState(true, juce::sendNotificationSync);
    // The second picture sits 242 pixels lower, the page's 212 plus 30 for caption and gap.
    caption(g, "Characteristics: the tags of Glass Pad", 16, 12 + 242);
    g.drawImageAt(gui::snapshot(page), 16, 32 + 242);
    rig.editor.removeChildComponent(&page);
    return sheet;
}
} // namespace

// Climbs from the working folder first and then from the program, and takes the nearest folder
// that holds Resources/Wavetables. The climb ends at the root, which is its own parent, without
// looking in the root itself. An empty juce::File means that neither climb found one.
juce::File factoryWavetables()
{
    for (juce::File start : { juce::File::getCurrentWorkingDirectory(),
                              juce::File::getSpecialLocation(juce::File::currentExecutableFile) })
        for (juce::File f = start; f != f.getParentDirectory(); f = f.getParentDirectory())
            if (f.getChildFile("Resources/Wavetables").isDirectory())
                return f.getChildFile("Resources/Wavetables");
    return {};
}

// The three sheets share one rig and run in this order, so what one sets in the engine or the
// manager is still there for the next. The oscillator sheet, for example, leaves slot 1 on the
// wavetable kind.
bool writeBrowserSheets(const juce::File& folder)
{
    gui::LibraryRig rig(factoryWavetables());
    rig.writePreset("Factory", "Deep Sub", { "Bass", "Low", "1980" }, "Vemlo");
    rig.writePreset("Factory", "Glass Pad", { "Pad", "Soft", "Wet" }, "Vemlo");
    rig.writePreset("Factory", "Hard Lead", { "Lead", "Hard" }, "Vemlo");
    rig.writePreset("User", "My Organ", { "Organ", "My Sounds" }, "Me");
    // Comes after the presets are written, so that the library is complete when the manager
    // starts.
    rig.manager.initialize();

    bool written = writePng(paintOscillatorSlots(rig), folder.getChildFile("panel-oscillator-slot.png"));
    // &= always evaluates its right side, so a sheet that could not be written does not keep the
    // later ones from being painted.
    written &= writePng(paintPicker(rig), folder.getChildFile("widgets-wavetable-picker.png"));
    written &= writePng(paintSoundsPage(rig), folder.getChildFile("page-sounds.png"));
    return written;
}
