// Paints the instrument's editor and a sheet of the widgets and images of the look into PNG files,
// for a person to look at: vemlo_gui_sheet [folder] (default build/screenshots). No display needed.

#include "Gui/Sheet/WidgetSheet.h"

#include "Common/GUI/Images/Vemlo_ImageSet.h"
#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/Widgets/Qorl_ConnectionSource.h"
#include "GUI/Widgets/Qorl_DeleteButton.h"
#include "GUI/Widgets/Qorl_MidiLearnToggleButton.h"
#include "GUI/Widgets/Qorl_TextButton.h"
#include "GUI/Widgets/Qorl_WindowButtons.h"
#include "Gui/GuiRig.h"
#include "Gui/Sheet/BrowserSheet.h"
#include "Gui/Sheet/DisplaySheet.h"
#include "Gui/Sheet/GridSheet.h"
#include "Gui/Sheet/PanelSheet.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace
{
// Writes one image and prints the outcome. A failed open short-circuits past the encoder, so an
// unwritable path gives false and a "could not write" line instead of an exception, and the caller
// goes on with the next sheet.
bool writePng(const juce::Image& image, const juce::File& file)
{
    // juce::FileOutputStream opens an existing file at its end. Without this delete a second run
    // would append the new picture behind the old one.
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    const bool written = !stream.failedToOpen() && png.writeImageToStream(image, stream);
    std::printf("%s %s\n", written ? "wrote" : "could not write", file.getFullPathName().toRawUTF8());
    return written;
}

/** A sheet: components placed on a dark panel with a caption over each row. */
class Sheet : public juce::Component
{
public:
    Sheet(int width, int height) { setSize(width, height); }

    // Records the text for paint() and moves the cursor below it: at y = 12 the caption is kept at
    // 12 and the row starts at 30. It does not close the row above, so newRow() has to come first
    // or the caption lands on top of the previous widgets.
    void caption(const juce::String& text)
    {
        captions.push_back({ text, y });
        y += 18;
        x = 16;
    }
    // Puts the component at the cursor, takes ownership and moves the cursor right by its width
    // plus 16. The returned reference stays valid while the sheet lives, because growth of `owned`
    // moves the pointers and not the components. There is no wrapping: the caller has to keep a
    // row within the sheet's width.
    template <typename C> C& place(std::unique_ptr<C> component, int width, int height)
    {
        component->setBounds(x, y, width, height);
        addAndMakeVisible(*component);
        x += width + 16;
        rowHeight = juce::jmax(rowHeight, height);
        owned.push_back(std::move(component));
        return static_cast<C&>(*owned.back());
    }
    // Drops the cursor below the tallest component of the row: after widgets 20 and 11 high, y
    // grows by 20 + 16 = 36. Resetting rowHeight keeps a tall row from stretching the next one.
    void newRow()
    {
        y += rowHeight + 16;
        rowHeight = 0;
        x = 16;
    }
    // JUCE paints a parent before its children, so the captions and extras lie beneath the placed
    // widgets.
    void paint(juce::Graphics& g) override
    {
        g.fillAll(VEMLO_DARK_GREY);
        g.setColour(VEMLO_TEXT_DISABLED);
        g.setFont(QorlLookAndFeel::getDefaultFontManager().GetLabelFont());
        for (const auto& c : captions)
            g.drawText(c.first, 16, c.second, getWidth() - 32, 16, juce::Justification::centredLeft);
        for (const auto& extra : extras)
            extra(g);
    }

    // Painters for content that is not a component, run in the order they were added and in the
    // sheet's coordinates. They run only when the sheet is painted, after the function that added
    // them may have returned, so they must hold their data by value.
    std::vector<std::function<void(juce::Graphics&)>> extras;
    // The layout cursor. It is public because paintImages and the role fonts continue from y with
    // their own layout, and the rotary sliders choose their state from x.
    int x = 16, y = 12;

private:
    int rowHeight = 0;
    std::vector<std::pair<juce::String, int>> captions;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

// Computes the layout now but leaves the drawing to painters added to sheet.extras. It needs the
// sheet's final width, since the wrapping depends on it.
void paintImages(Sheet& sheet)
{
    // Each image four times its size (at most its first 40 x 29 pixels: a strip shows its first
    // frames), tinted as widgets tint masks, on the display background, in rows across the sheet.
    int x = 16, y = sheet.y, rowHeight = 0;
    for (const auto& row : VemloImageSet::getRows())
    {
        const auto image = juce::ImageCache::getFromMemory(row.name, (int)std::strlen(row.name) + 1);
        const int sw = juce::jmin(image.getWidth(), 40), sh = juce::jmin(image.getHeight(), 29);
        const int w = sw * 4, h = sh * 4;
        // With a 900 wide sheet the right limit is 884. Images of the full 160 pixels start at 16,
        // 192, 368, 544 and 720; the fifth ends at 880 and fits, while the next would start at 896
        // and wraps.
        if (x + w > sheet.getWidth() - 16)
        {
            x = 16;
            y += rowHeight + 12;
            rowHeight = 0;
        }
        // The copy capture is essential: x, y and the sizes change with the next image, and all
        // the locals are gone by the time the sheet is painted.
        sheet.extras.push_back(
            [=](juce::Graphics& g)
            {
                g.setColour(VEMLO_DISPLAY_BACKGROUND);
                g.fillRect(x - 2, y - 2, w + 4, h + 4);
                g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
                g.setColour(juce::Colours::white.darker(0.5f));
                // The last argument makes drawImage use the image's alpha as a mask filled with
                // the current colour, so the colour set just before is what shows.
                g.drawImage(image, x, y, w, h, 0, 0, sw, sh, true);
            });
        x += w + 16;
        rowHeight = juce::jmax(rowHeight, h);
    }
    // Hands the cursor back below the last row, so the next caption does not overlap the images.
    sheet.y = y + rowHeight + 20;
}

// Fills the sheet from top to bottom and takes the snapshot last. The starting height of 900 is
// provisional; the width is already final, because the image rows wrap by it.
juce::Image paintWidgetSheet(gui::EditorTestProcessor& processor, QorlEditorInterface& editor)
{
    Sheet sheet(900, 900);

    sheet.caption("Window buttons (normal, mouse over), delete cross, text buttons (off, on)");
    for (auto state : { juce::Button::buttonNormal, juce::Button::buttonOver })
    {
        sheet.place(std::make_unique<QorlCloseWindowButton>(), 20, 20).setState(state);
        sheet.place(std::make_unique<QorlMaximiseWindowButton>(), 20, 20).setState(state);
        sheet.place(std::make_unique<QorlMinimiseWindowButton>(), 20, 20).setState(state);
    }
    sheet.place(std::make_unique<QorlDeleteButton>("Delete"), 11, 11);
    for (const bool on : { false, true })
        sheet.place(std::make_unique<QorlTextButton>("1"), 24, 16).setToggleState(on, juce::dontSendNotification);
    sheet.newRow();

    sheet.caption("Toggle buttons (off, on, held), combo boxes (enabled, disabled)");
    for (const int state : { 0, 1, 2 })
    {
        auto& toggle = sheet.place(std::make_unique<juce::ToggleButton>("Legato"), 70, 20);
        toggle.setToggleState(state > 0, juce::dontSendNotification);
        // State 2 is also above 0, so this button is switched on and held down at once.
        if (state == 2)
            toggle.setState(juce::Button::buttonDown);
    }
    for (const bool enabled : { true, false })
    {
        auto& box = sheet.place(std::make_unique<juce::ComboBox>("box"), 110, 16);
        box.addItem("Sawtooth", 1);
        box.setSelectedId(1, juce::dontSendNotification);
        box.setEnabled(enabled);
    }
    sheet.newRow();

    sheet.caption("Sliders: horizontal, vertical, bar, rotary (large, small, disabled), scroll bar");
    auto& horizontal =
        sheet.place(std::make_unique<juce::Slider>(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox), 140, 20);
    // A juce::Slider runs from 0 to 10 unless told otherwise, so 6 puts the thumb at 60 percent;
    // the values below are on the same scale.
    horizontal.setValue(0.6 * 10.0);
    auto& vertical =
        sheet.place(std::make_unique<juce::Slider>(juce::Slider::LinearVertical, juce::Slider::NoTextBox), 20, 80);
    vertical.setValue(3.0);
    auto& bar = sheet.place(std::make_unique<juce::Slider>(juce::Slider::LinearBar, juce::Slider::NoTextBox), 120, 14);
    bar.setValue(7.0);
    for (const int size : { 48, 20, 48 })
    {
        auto& knob = sheet.place(
            std::make_unique<juce::Slider>(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox), size, size);
        knob.setValue(6.5);
        // place() has already moved x past this knob, so the test sees where the next one would
        // start: 408, 444 and 508 for the three knobs. Only the last is disabled. A change to the
        // width of an earlier widget in this row can shift which knobs fall below 500.
        knob.setEnabled(sheet.x < 500);
    }
    auto& scroll = sheet.place(std::make_unique<juce::ScrollBar>(false), 160, 14);
    scroll.setRangeLimits(0.0, 100.0);
    // The arguments are start and size, so the thumb covers 20 to 50 of the range 0 to 100.
    scroll.setCurrentRange(20.0, 30.0);
    sheet.newRow();

    sheet.caption("MIDI learn: idle, waiting (pulse low, high), CC74 with its remove cross, labelled step");
    // How many timer steps each overlay is given; -1 leaves it idle. One step and seven steps give
    // the low and the high point of the pulse.
    int ticks[] = { -1, 1, 7, -1, -1 };
    for (int i = 0; i < 5; ++i)
    {
        auto& overlay = sheet.place(
            std::make_unique<MidiLearnToggleButton>(&editor, 5, i >= 3 ? 74 : -1, i == 4 ? "12" : ""), 56, 40);
        if (ticks[i] >= 0)
        {
            overlay.setToggleState(true, juce::dontSendNotification);
            for (int t = 0; t < ticks[i]; ++t)
                overlay.timerCallback();
            // The steps are run by hand to reach a repeatable point of the pulse. Stopping the
            // timer keeps a later tick from moving it before the snapshot.
            overlay.stopTimer();
        }
        if (i == 4)
            overlay.setFontHeight(8.0f);
    }
    sheet.newRow();

    sheet.caption("Modulation sources: oscillator 2, LFO 1, keyboard outputs 0-4 (lit), sequencer 2");
    for (const auto& source :
         { std::pair<int, int> { 8, 0 }, { 42, 0 }, { 1, 0 }, { 1, 1 }, { 1, 2 }, { 1, 3 }, { 1, 4 }, { 48, 0 } })
    {
        auto& socket = sheet.place(
            std::make_unique<ConnectionSource>(&editor, processor.engine.id(source.first), source.second), 24, 24);
        if (source.first == 1)
            socket.highlight(processor.engine.id(1), source.second);
    }
    sheet.newRow();

    sheet.caption("Images, four times their size");
    paintImages(sheet);

    sheet.caption("Role fonts");
    auto& fonts = QorlLookAndFeel::getDefaultFontManager();
    const std::pair<const char*, juce::Font> roles[] = {
        { "Label 12 / 1.15: Cutoff Frequency 1234 Hz", fonts.GetLabelFont() },
        { "Popup display 14 / 1.15: -12.500 dB", fonts.GetPopupDisplayFont() },
        { "Popup menu 14: Sawtooth  Square  Triangle", fonts.GetPopupMenuFont() },
        { "Envelope 15: A D S R", fonts.GetEnvelopeFont() },
        { "List box 11: Factory / Bass / Deep Sub", fonts.GetListBoxFont() },
        { "Combo box 10 / 1.15: Low Pass 24 dB", fonts.getComboBoxFont() },
        { "Spotlight 11 / 1.15: search presets", fonts.GetSpotlightFont() },
        { "Filter selector 10: Bank  Category  Author", fonts.GetFilterSelectorFont() },
        { "Tab menu 20: Sounds Keyboard Settings", fonts.GetTabMenuFont() },
        { "Regular face 14: The quick brown fox jumps over the lazy dog. AV To Wa",
          fonts.GetFont(1).withHeight(14.0f) },
    };
    // From here a local y takes over from the sheet's cursor, since the text lines are painters
    // and not components. Each moves on by its own font height: a 14 pixel font gets a box 18 high
    // and the next line starts 22 lower.
    int y = sheet.y;
    for (const auto& role : roles)
    {
        const juce::String text(role.first);
        const juce::Font font = role.second;
        sheet.extras.push_back(
            [=](juce::Graphics& g)
            {
                g.setColour(VEMLO_TEXT_ENABLED);
                g.setFont(font);
                g.drawText(text, 16, y, 860, (int)font.getHeight() + 4, juce::Justification::centredLeft);
            });
        y += (int)font.getHeight() + 8;
    }
    // The height is known only now, and it has to be set before the snapshot for the last font
    // lines to be inside the picture.
    sheet.setSize(900, y + 16);
    return gui::snapshot(sheet);
}

// Calls the look's drawing methods straight on an image, so neither a window nor a menu has to be
// opened.
juce::Image paintTitleBarAndMenu(juce::LookAndFeel& look)
{
    juce::Image image(juce::Image::ARGB, 420, 150, true);
    juce::Graphics g(image);
    g.fillAll(VEMLO_DARK_GREY);
    // The final false keeps the window off the desktop; it serves only as the object the title bar
    // is drawn for.
    juce::DocumentWindow window("Vemlo", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    {
        // Restores the clip at the end of the block. Otherwise the menu below would be cut to the
        // 24 pixels of the title bar.
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(0, 0, 420, 24);
        look.drawDocumentWindowTitleBar(window, g, 420, 24, 0, 340, nullptr, false);
    }
    // The cast to a reference throws std::bad_cast if the look handed in is not a QorlLookAndFeel.
    auto& qorl = dynamic_cast<QorlLookAndFeel&>(look);
    juce::Graphics::ScopedSaveState state(g);
    g.setOrigin(20, 40);
    g.reduceClipRegion(0, 0, 200, 100); // a menu window is its own clip
    qorl.drawPopupMenuBackground(g, 200, 100);
    const char* items[] = { "Init Sound", "Save Preset", "", "Delete Preset" };
    for (int i = 0; i < 4; ++i)
    {
        // Rows start at 4, 26, 48 and 70. The empty text marks the separator, which is only 10
        // high but still takes a full step of 22.
        const juce::Rectangle<int> area(0, 4 + i * 22, 200, items[i][0] == '\0' ? 10 : 22);
        // One item per state: the first is ticked, the second highlighted with a shortcut, the
        // third the separator and the last inactive.
        qorl.drawPopupMenuItem(g, area, items[i][0] == '\0', i != 3, i == 1, i == 0, false, items[i],
                               i == 1 ? "Ctrl+S" : "", nullptr, nullptr);
    }
    return image;
}
} // namespace

int main(int argc, char** argv)
{
    // Has to be the first object of main: JUCE components need its message manager, and it must
    // outlive them.
    juce::ScopedJuceInitialiser_GUI juce;
    // An absolute path also works, as getChildFile returns it unchanged; a relative one starts at
    // the working directory.
    const juce::File folder =
        juce::File::getCurrentWorkingDirectory().getChildFile(argc > 1 ? argv[1] : "build/screenshots");
    folder.createDirectory();

    bool written = true;
    {
        // The block destroys this editor, and then its processor, before the browser and grid
        // sheets run. writeGridSheets builds its own editor and requires that no other exists.
        gui::EditorTestProcessor processor;
        VemloAudioProcessorEditor editor(processor);
        // &= on bools does not short-circuit, so a failed file does not keep the later sheets from
        // being painted; it only turns the exit code to 1.
        written &=
            writePng(paintParameterWidgetSheet(processor, editor), folder.getChildFile("widgets-parameters.png"));
        written &= writePng(gui::snapshot(editor), folder.getChildFile("editor-plain-panel.png"));
        written &= writePng(paintWidgetSheet(processor, editor), folder.getChildFile("look-widgets.png"));
        written &= writePng(paintTitleBarAndMenu(juce::LookAndFeel::getDefaultLookAndFeel()),
                            folder.getChildFile("look-title-and-menu.png"));
        written &= writePng(paintDisplaySheet(processor, editor), folder.getChildFile("widgets-displays.png"));
        written &= writePanelSheets(processor, editor, folder);
    }
    written &= writeBrowserSheets(folder);
    written &= writeGridSheets(folder);
    return written ? 0 : 1;
}
