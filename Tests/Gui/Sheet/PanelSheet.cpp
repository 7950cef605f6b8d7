// The module panel sheets: the panel images, the knob styles, a module panel in its slot and the
// panel's buttons and toggles, painted for a person to look at.

#include "Gui/Sheet/PanelSheet.h"

#include "Common/GUI/Dialogs/Vemlo_SaveAsSubPresetWindow.h"
#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_2dToggleButton.h"
#include "Common/GUI/Widgets/Vemlo_FxSlider.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "Common/GUI/Widgets/Vemlo_LogoButton.h"
#include "Common/GUI/Widgets/Vemlo_ModKnob.h"
#include "Common/GUI/Widgets/Vemlo_SyncKnob.h"
#include "Common/GUI/Widgets/Vemlo_SyncSlider.h"
#include "Common/GUI/Widgets/Vemlo_TextArrowButton.h"
#include "Common/GUI/Widgets/Vemlo_ToggleButton.h"
#include "Editor/Qorl_GUIConnectionManager.h"
#include "GUI/Widgets/Qorl_BrowserButtons.h"
#include "GUI/Widgets/Qorl_ConnectionSource.h"
#include "GUI/Widgets/Qorl_ConnectionTarget.h"
#include "GUI/Widgets/Qorl_ModuleEnableButton.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "GUI/Widgets/Qorl_PanelButtons.h"
#include "GUI/Widgets/Qorl_PanelToggleButtons.h"
#include "Gui/PresetEditorRig.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    const bool written = !stream.failedToOpen() && png.writeImageToStream(image, stream);
    std::printf("%s %s\n", written ? "wrote" : "could not write", file.getFullPathName().toRawUTF8());
    return written;
}

juce::Image load(const char* name)
{
    return juce::ImageCache::getFromMemory(name, (int)std::strlen(name) + 1);
}

juce::Font captionFont()
{
    return QorlLookAndFeel::getDefaultFontManager().GetLabelFont();
}

void drawCaption(juce::Graphics& g, const juce::String& text, int x, int y, int width = 600)
{
    g.setColour(VEMLO_TEXT_DISABLED);
    g.setFont(captionFont());
    g.drawText(text, x, y, width, 16, juce::Justification::centredLeft);
}

/** Each knob strip at the values 0, 0.25, 0.5, 0.75 and 1, twice its size, one strip per row. */
juce::Image paintKnobStrips()
{
    using namespace ImagesData;
    const char* strips[] = { bipolaractive245_png,           bipolardeactive245_png,    bipolarhighlight245_png,
                             omnipolaractive245_png,         omnipolardeactive245_png,  omnipolarhighlight245_png,
                             omnipolarmasterbwactive245_png, renderbipolaractive_png,   renderbipolarbypass_png,
                             renderbipolarhighlight_png,     renderomniactive_png,      renderomnibypass_png,
                             renderomnihighlight_png,        renderbipolaractive38_png, renderbipolarbypass38_png,
                             renderbipolarhighlight38_png,   renderomniactive38_png,    renderomnibypass38_png,
                             renderomnihighlight38_png };
    const int width = 900;
    int height = 12;
    for (const char* name : strips)
        height += (load(name).getHeight() - 10) * 2 + 26;
    juce::Image sheet(juce::Image::ARGB, width, height, true);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(5, 5, 5));
    int y = 8;
    for (const char* name : strips)
    {
        const juce::Image strip = load(name);
        const int frame = strip.getHeight(), knob = frame - 10;
        drawCaption(g, juce::String(name).upToLastOccurrenceOf("_png", false, false) + ": 0, 0.25, 0.5, 0.75, 1", 16,
                    y);
        y += 18;
        int x = 16;
        for (const float value : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        {
            const int f = juce::roundToInt(value * 127.0f);
            g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
            g.drawImage(strip, x, y, knob * 2, knob * 2, frame * f + 5, 5, knob, knob);
            x += knob * 2 + 24;
        }
        y += knob * 2 + 8;
    }
    return sheet;
}

/** The panel images (all but the knob strips), four times their size, in their own colours. */
juce::Image paintPanelImages()
{
    using namespace ImagesData;
    const char* names[] = { moduleswitch_png,
                            note_png,
                            noteinverted_png,
                            randomw_png,
                            reset_png,
                            browseradd_png,
                            superpixel_png,
                            mix_png,
                            out_png,
                            subbtnbg_png,
                            subbtnshape_png,
                            subbtngradient_png,
                            subbtngradientreverse_png,
                            subbtnlight_png,
                            subbtnlightreverse_png,
                            syncsubbtnbg_png,
                            syncsubbtnshapeleft_png,
                            syncsubbtnshaperight_png,
                            syncsubbtngradientleft_png,
                            syncsubbtngradientright_png,
                            syncsubbtngradientleftr_png,
                            syncsubbtngradientrghtr_png,
                            syncsubbtnlightleft_png,
                            syncsubbtnlightright_png,
                            syncsubbtnlightleftrev_png,
                            syncsubbtnlightrightrev_png,
                            headermenufull_png,
                            headerlogo_png,
                            modulebgline_png,
                            modulebggradient_png,
                            modulebgshape_png };
    const int width = 1000;
    juce::Image sheet(juce::Image::ARGB, width, 1500, true);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(40, 40, 40));
    int x = 16, y = 12, rowHeight = 0;
    for (const char* name : names)
    {
        const juce::Image image = load(name);
        const int zoom = image.getWidth() > 120 ? 2 : 4;
        const int w = image.getWidth() * zoom, h = image.getHeight() * zoom;
        if (x + w > width - 16)
        {
            x = 16;
            y += rowHeight + 30;
            rowHeight = 0;
        }
        drawCaption(g, juce::String(name).upToLastOccurrenceOf("_png", false, false), x, y, w + 40);
        g.setColour(juce::Colours::black);
        g.fillRect(x - 1, y + 17, w + 2, h + 2);
        g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
        g.drawImage(image, x, y + 18, w, h, 0, 0, image.getWidth(), image.getHeight());
        x += juce::jmax(w, 80) + 16;
        rowHeight = juce::jmax(rowHeight, h + 18);
    }
    return sheet.getClippedImage({ 0, 0, width, y + rowHeight + 16 });
}

/** Components placed in rows with a caption over each row, on the dark grey. */
class Page : public juce::Component
{
public:
    explicit Page(int width, juce::Colour background = VEMLO_DARK_GREY) : fill(background) { setSize(width, 100); }

    void caption(const juce::String& text)
    {
        newRow();
        captions.push_back({ text, y });
        y += 18;
    }
    /** Places `component` at the next place of the row with the bounds it gives itself (setTopleft)
        or `width` x `height`. */
    template <typename C> C& place(std::unique_ptr<C> component, int width, int height)
    {
        component->setBounds(x, y, width, height);
        return adopt(std::move(component));
    }
    template <typename C> C& adopt(std::unique_ptr<C> component)
    {
        if (component->getParentComponent() == nullptr)
            addAndMakeVisible(*component);
        x = component->getRight() + 16;
        rowHeight = juce::jmax(rowHeight, component->getBottom() - y);
        owned.push_back(std::move(component));
        return static_cast<C&>(*owned.back());
    }
    void newRow()
    {
        if (rowHeight > 0)
            y += rowHeight + 14;
        rowHeight = 0;
        x = 16;
    }
    void finish()
    {
        newRow();
        setSize(getWidth(), y + 4);
    }
    void paint(juce::Graphics& g) override
    {
        g.fillAll(fill);
        for (const auto& c : captions)
            drawCaption(g, c.first, 16, c.second, getWidth() - 32);
    }

    int x = 16, y = 12;
    int rowHeight = 0;

private:
    juce::Colour fill;
    std::vector<std::pair<juce::String, int>> captions;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

// ---- A module panel in its slot -------------------------------------------------------------------

constexpr int analog1 = 11, lfo1 = 42;

/** An oscillator panel as the panel helpers build theirs: tuning and width knobs with their
    modulation sockets and captions, the sync and sub switches, and the oscillator's source socket. */
class DemoOscillatorPanel : public VemloModuleComponent
{
public:
    DemoOscillatorPanel(QorlEditorInterface& editor, ModuleIdentifierBase* module)
        : VemloModuleComponent(&editor, "Analog Osc 1", "Analog Oscillator", analog1, true),
          coarse("Coarse", &editor, 57, module, 0, 2, 2, true), fine("Fine", &editor, 58, module, 1, 2, 2, true),
          width("Width", &editor, 60, module, 2, 3, 1, false), switches(&editor, 61, 59, "Sync", "Sub"),
          source(&editor, module, 0)
    {
        coarse.setTopleft(8, 24);
        fine.setTopleft(64, 24);
        width.setTopleft(122, 22);
        switches.setTopleft(196, 34);
        source.setBounds(266, 58, 24, 24);
        const std::pair<VemloModKnob*, const char*> knobs[] = { { &coarse, "Coarse" },
                                                                { &fine, "Fine" },
                                                                { &width, "Width" } };
        for (const auto& [knob, text] : knobs)
        {
            addAndMakeVisible(*knob);
            addFadingComponent(knob);
            auto& label =
                *labels.emplace_back(std::make_unique<VemloLabel>(text, text, juce::Justification::centred, 11.0f));
            label.setBounds(knob->getX() - 4, 76, knob->getWidth() + 8, 14);
            addAndMakeVisible(label);
            addFadingComponent(&label);
        }
        addAndMakeVisible(switches);
        addFadingComponent(&switches);
        addAndMakeVisible(source);
        connectionSource = &source;
    }

    VemloModKnob coarse, fine, width;
    VemloDualToggleButton switches;
    ConnectionSource source;
    std::vector<std::unique_ptr<VemloLabel>> labels;
};

class DemoSlot : public ModuleSlot
{
public:
    DemoSlot(QorlEditorInterface& editor, ModuleIdentifierBase* module)
        : ModuleSlot(&editor, nullptr, 1, 0, true, false, true, 140)
    {
        addModule(panel = new DemoOscillatorPanel(editor, module));
        setSize(300, 92);
    }
    DemoOscillatorPanel* panel;
};

juce::Image paintSlotSheet(gui::PresetEditorRig& rig)
{
    auto& editor = *rig.editor;
    auto* module = rig.processor.engine.id(analog1);
    rig.synth().GUIMakeConnection(rig.processor.engine.id(lfo1), 0, module, 2, 0.6f, 0, false); // into the width
    auto& presets = rig.presets;
    presets.SaveAsSubPreset(presets.getModuleDescr(1, analog1), "Warm Bass");

    Page page(332, VEMLO_DARKER_GREY);
    std::vector<DemoSlot*> slots;
    for (const char* state :
         { "On", "Off (faded out, disabled)", "Highlighted: a cable being drawn from the oscillator" })
    {
        page.caption(state);
        auto slot = std::make_unique<DemoSlot>(editor, module);
        slot->setTopLeftPosition(page.x, page.y);
        slots.push_back(&page.adopt(std::move(slot)));
        page.newRow();
    }
    page.finish();
    for (auto* slot : slots)
        slot->Initialize();
    editor.update();
    gui::pump(60);

    // Off: as a switch click leaves it once its fade has run (the slot's own state, not the preset's).
    slots[1]->update(0, false);
    slots[1]->startFading(false);
    slots[1]->timerCallback();
    slots[1]->timerCallback();
    // Highlighted: the free sockets lit and the source lit, as while a cable is drawn.
    auto* manager = editor.getGUIConnectionManager();
    manager->highlightDestinations(true);
    slots[2]->panel->source.highlight(module, 0);
    for (auto* slot : { slots[0], slots[1] })
        for (auto* knob : { &slot->panel->coarse, &slot->panel->fine, &slot->panel->width })
            for (int s = 0; s < knob->getNumSockets(); ++s)
                knob->getSocket(s).highlight(false);
    const auto image = gui::snapshot(page);
    manager->highlightDestinations(false);
    return image;
}

// ---- Knob styles -------------------------------------------------------------------------------------

juce::Image paintKnobSheet(QorlEditorInterface& editor)
{
    constexpr int lfoRate = 183, lfoSync = 194, analogWidth = 60;
    Page page(760);
    const float values[] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
    const char* styleNames[] = { "small", "master (black and white)", "medium", "large" };
    for (int style = 0; style < VemloKnob::numStyles; ++style)
        for (const bool bipolar : { false, true })
        {
            if (style == 1 && bipolar)
                continue;
            page.caption(juce::String("Style ") + juce::String(style) + ", " + styleNames[style] +
                         (bipolar      ? ", bipolar"
                          : style == 1 ? ""
                                       : ", unipolar") +
                         ": 0, 0.25, 0.5, 0.75, 1; disabled; bypass look; faded out");
            for (int i = 0; i < 8; ++i)
            {
                auto knob = std::make_unique<VemloKnob>("knob", &editor, lfoRate, style, bipolar);
                knob->setTopleft(page.x, page.y);
                knob->setValue(values[juce::jmin(i, 4)] * (i > 4 ? 0.0f : 1.0f) + (i > 4 ? 0.6f : 0.0f),
                               juce::dontSendNotification);
                if (i == 5)
                    knob->setEnablement(false);
                if (i == 6)
                    knob->bypassLook = true;
                if (i == 7)
                    knob->setOpacity(0.0f);
                page.adopt(std::move(knob));
            }
        }
    page.caption("Modulatable knobs: large with 1 and 3 sockets, medium with 2 and 3, small with 1, synced medium");
    auto* module = editor.getSynthesizerInterface()->getModuleIdentifier(analog1);
    const struct
    {
        int size, sockets;
    } mods[] = { { 3, 1 }, { 3, 3 }, { 2, 2 }, { 2, 3 }, { 0, 1 } };
    for (const auto& m : mods)
    {
        auto knob = std::make_unique<VemloModKnob>("Width", &editor, analogWidth, module, 2, m.size, m.sockets, false);
        knob->setTopleft(page.x, page.y);
        page.adopt(std::move(knob));
    }
    auto synced = std::make_unique<VemloModKnob>("Rate", &editor, lfoRate, lfoSync, module, 1, 2, 3, false);
    synced->setTopleft(page.x, page.y);
    page.adopt(std::move(synced));
    page.finish();
    return gui::snapshot(page);
}

// ---- Buttons, toggles, captions, faders and the dialog ------------------------------------------------

juce::Image paintButtonSheet(gui::PresetEditorRig& rig)
{
    auto& editor = *rig.editor;
    constexpr int analogSync = 61, analogSub = 59, dualSerial = 546, seqNote = 568, echoMix = 100, lfoRate = 183,
                  lfoSync = 194;
    Page page(760);

    page.caption("Captions at opacity 1, 0.5, 0 and in a fixed colour; name buttons (left with arrow, right, centred)");
    for (const float opacity : { 1.0f, 0.5f, 0.0f, -1.0f })
    {
        auto& label = page.place(
            std::make_unique<VemloLabel>("label", "Cutoff Frequency", juce::Justification::centredLeft, 12.0f), 110,
            18);
        if (opacity < 0.0f)
            label.setTextColour(VEMLO_YELLOW, true);
        else
            label.setOpacity(opacity);
    }
    for (const int alignment : { 0, 1, 2 })
    {
        auto& button = page.place(std::make_unique<TextArrowButton>("name"), 100, 21);
        button.setText(alignment == 1 ? "Warm Bass" : "Analog Osc");
        button.alignment = alignment;
        button.showArrow = true;
    }

    page.caption("Module switch (off, on); random, reset; raised arrow button; raised switch (serial, parallel); note");
    for (const bool on : { false, true })
        page.place(std::make_unique<ModuleEnableButton>("OnOff"), 12, 12)
            .setToggleState(on, juce::dontSendNotification);
    page.place(std::make_unique<QorlRandomButton>("random"), 30, 7);
    page.place(std::make_unique<QorlResetButton>("reset"), 23, 7);
    page.place(std::make_unique<Qorl3DArrowButton>("Wave 1", juce::Justification::centred), 80, 16);
    // Widgets of one parameter in different states: each is shown its state once the engine has
    // settled (the `shown` list), as if each had a parameter of its own.
    std::vector<std::pair<QorlGUIParameterListener*, float>> shown;
    for (const float value : { 0.0f, 1.0f })
        shown.push_back(
            { &page.place(std::make_unique<Qorl3DToggleButton>("switch", &editor, dualSerial, "serial", "parallel"), 60,
                          16),
              value });
    for (const float value : { 0.0f, 1.0f })
        shown.push_back(
            { &page.place(std::make_unique<QorlNoteToggleButton>("note", &editor, seqNote), 20, 9), value });

    page.caption("Page tabs (off, on); outlined buttons (normal, disabled); toggles (off, on, MIDI Learn on)");
    for (const bool on : { false, true })
    {
        auto& tab = page.place(std::make_unique<QorlBottomTabButton>("Sounds"), 90, 26);
        tab.setOpacity(1.0f);
        tab.setToggleState(on, juce::dontSendNotification);
    }
    page.place(std::make_unique<Qorl2dButton>("Save"), 60, 20);
    page.place(std::make_unique<Qorl2dButton>("Cancel"), 60, 20).setEnabled(false);
    page.place(std::make_unique<Qorl2dToggleButton>("Random", "Yes", "no"), 50, 20);
    page.place(std::make_unique<Qorl2dToggleButton>("Random", "Yes", "no"), 50, 20)
        .setToggleState(true, juce::dontSendNotification);
    auto& learn = page.place(std::make_unique<Qorl2dToggleButton>("MIDI Learn"), 80, 20);
    learn.setOnOffColors(juce::Colours::white, VEMLO_YELLOW);
    learn.setToggleState(true, juce::dontSendNotification);

    page.caption("Preset button; browser buttons; the word-mark");
    page.place(std::make_unique<QorlPresetButton>("Init Sound"), 204, 22);
    page.place(std::make_unique<QorlBrowserAddButton>("add"), 84, 20);
    page.place(std::make_unique<QorlBrowserDelButton>("del"), 96, 20);
    page.place(std::make_unique<QorlBrowserDelPresetButton>("delp"), 104, 20);
    page.place(std::make_unique<VemloLogoButton>("logo"), 101, 24);

    page.caption("Image toggles (off, on, pressed, disabled on); the joined pair (Sync on); outlined switches");
    juce::Button* pressed = nullptr; // held down once the states are shown (a new state resets it)
    for (int state = 0; state < 4; ++state)
    {
        auto toggle = std::make_unique<VemloToggleButton>("Retrig", &editor, analogSync, VemloToggleButton::single);
        toggle->setTopleft(page.x, page.y);
        shown.push_back({ toggle.get(), state == 1 || state == 3 ? 1.0f : 0.0f });
        if (state == 2)
            pressed = toggle.get();
        if (state == 3)
            toggle->setEnablement(false);
        page.adopt(std::move(toggle));
    }
    auto pair = std::make_unique<VemloDualToggleButton>(&editor, analogSync, analogSub, "Sync", "Sub");
    pair->setTopleft(page.x, page.y);
    shown.push_back({ &pair->getLeftHalf(), 1.0f });
    page.adopt(std::move(pair));
    for (const bool on : { false, true })
    {
        auto& toggle =
            page.place(std::make_unique<Vemlo2dToggleButton>("mode", &editor, dualSerial, "Poly", "Mono"), 60, 20);
        toggle.fontHeight = 11.0f;
        shown.push_back({ &toggle, on ? 1.0f : 0.0f });
    }

    page.caption("Faders: insert mix and out, master mix and out; synced bar slider");
    for (const int out : { 0, 1 })
    {
        auto fader = std::make_unique<VemloInsertFxSlider>("fader", &editor, echoMix, out);
        fader->setTopleft(page.x, page.y);
        page.adopt(std::move(fader));
    }
    for (const int out : { 0, 1 })
    {
        auto fader = std::make_unique<VemloMasterFxSlider>("fader", &editor, echoMix, out);
        fader->setTopleft(page.x, page.y);
        page.adopt(std::move(fader));
    }
    page.place(std::make_unique<VemloSyncSlider>("time", &editor, lfoRate, lfoSync, false,
                                                 juce::Slider::LinearHorizontal, VEMLO_YELLOW),
               140, 14);

    page.caption("Save Snapshot As...: asking for a name after a complaint, and the overwrite question");
    auto* descriptor = rig.presets.getModuleDescr(1, analog1);
    rig.presets.SaveAsSubPreset(descriptor, "Warm Bass");
    juce::ActionBroadcaster window;
    for (const char* name : { "Warm.Bass", "Warm Bass" })
    {
        auto& dialog =
            page.place(std::make_unique<SaveAsSubPresetWindowContent>(&editor, descriptor, &window), 300, 150);
        dialog.getNameEditor().setText(name);
        dialog.buttonClicked(&dialog.getSaveButton());
    }
    page.finish();
    editor.update();
    gui::pump(60);
    for (const auto& [widget, value] : shown)
        widget->SetParameterFromFilter(0, value, value);
    pressed->setState(juce::Button::buttonDown);
    return gui::snapshot(page);
}
} // namespace

bool writePanelSheets(gui::EditorTestProcessor&, QorlEditorInterface&, const juce::File& folder)
{
    bool written = writePng(paintPanelImages(), folder.getChildFile("panel-images.png"));
    written &= writePng(paintKnobStrips(), folder.getChildFile("panel-knob-strips.png"));
    // The slot sheets need the preset manager: a rig of their own, under a temporary HOME.
    gui::PresetEditorRig rig;
    written &= writePng(paintSlotSheet(rig), folder.getChildFile("panel-slot.png"));
    written &= writePng(paintKnobSheet(*rig.editor), folder.getChildFile("panel-knobs.png"));
    written &= writePng(paintButtonSheet(rig), folder.getChildFile("panel-buttons.png"));
    return written;
}
