// The module panel sheets of the widgets in their states: a module panel in its slot (on, off, a
// cable being drawn), the knob styles, and the captions, buttons, toggles, faders and the dialog.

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
#include "Gui/Sheet/PanelPage.h"
#include "Gui/Sheet/PanelSheetParts.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using sheet::Page;

// ---- A module panel in its slot -------------------------------------------------------------------

constexpr int analog1 = 11, lfo1 = 42;

/** An oscillator panel as the panel helpers build theirs: tuning and width knobs with their
    modulation sockets and captions, the sync and sub switches, and the oscillator's source socket. */
class DemoOscillatorPanel : public VemloModuleComponent
{
public:
    // Builds the widgets first, then places them, then adds them to the panel. The number after
    // `module` is the modulation input of each knob: 0 for coarse, 1 for fine and 2 for width. The
    // next two are its size and its number of sockets, so width is a large knob with one socket.
    // paintSlotSheet relies on the width being input 2 when it makes its connection.
    DemoOscillatorPanel(QorlEditorInterface& editor, ModuleIdentifierBase* module)
        : VemloModuleComponent(&editor, "Analog Osc 1", "Analog Oscillator", analog1, true),
          coarse("Coarse", &editor, 57, module, 0, 2, 2, true), fine("Fine", &editor, 58, module, 1, 2, 2, true),
          width("Width", &editor, 60, module, 2, 3, 1, false), switches(&editor, 61, 59, "Sync", "Sub"),
          source(&editor, module, 0)
    {
        // The knobs take only a position here. This has to come before the loop below, which reads
        // their x and width to place the labels.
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
            // Registered components are the ones that fade when the module is switched off. The
            // knobs, labels and switches are registered, but the source socket is not.
            addFadingComponent(knob);
            // The label is held through a unique_ptr, so the address given to addFadingComponent
            // stays valid when the vector grows.
            auto& label =
                *labels.emplace_back(std::make_unique<VemloLabel>(text, text, juce::Justification::centred, 11.0f));
            // Reaches 4 pixels past the knob on both sides, so the centred text sits under the
            // knob's middle: the coarse knob at x = 8 gets a label from x = 4.
            label.setBounds(knob->getX() - 4, 76, knob->getWidth() + 8, 14);
            addAndMakeVisible(label);
            addFadingComponent(&label);
        }
        addAndMakeVisible(switches);
        addFadingComponent(&switches);
        addAndMakeVisible(source);
        // Tells the base class which socket is this module's output. It points into this object,
        // so it is valid just as long as the panel.
        connectionSource = &source;
    }

    VemloModKnob coarse, fine, width;
    VemloDualToggleButton switches;
    ConnectionSource source;
    std::vector<std::unique_ptr<VemloLabel>> labels;
};

// A slot that already holds its demo panel and has a fixed size, so that Page::adopt can lay it
// out at once.
class DemoSlot : public ModuleSlot
{
public:
    DemoSlot(QorlEditorInterface& editor, ModuleIdentifierBase* module)
        : ModuleSlot(&editor, nullptr, 1, 0, true, false, true, 140)
    {
        // The panel goes to the slot as a raw pointer. The copy kept in `panel` is only for
        // reaching the widgets from paintSlotSheet, and DemoSlot does not delete through it.
        addModule(panel = new DemoOscillatorPanel(editor, module));
        setSize(300, 92);
    }
    DemoOscillatorPanel* panel;
};

} // namespace

// Prepares the connection and the preset, builds three equal slots, lets the editor settle, and
// only then forces the second and third into their states. The order matters: an update after the
// forcing could overwrite what the picture is meant to show.
juce::Image sheet::paintSlotSheet(gui::PresetEditorRig& rig)
{
    auto& editor = *rig.editor;
    auto* module = rig.processor.engine.id(analog1);
    rig.synth().GUIMakeConnection(rig.processor.engine.id(lfo1), 0, module, 2, 0.6f, 0, false); // into the width
    auto& presets = rig.presets;
    presets.SaveAsSubPreset(presets.getModuleDescr(1, analog1), "Warm Bass");

    // The slot is 300 wide with a margin of 16 on both sides, which makes 332.
    Page page(332, VEMLO_DARKER_GREY);
    // These pointers do not own the slots; the page does, so they are valid until it goes out of
    // scope.
    std::vector<DemoSlot*> slots;
    for (const char* state :
         { "On", "Off (faded out, disabled)", "Highlighted: a cable being drawn from the oscillator" })
    {
        page.caption(state);
        auto slot = std::make_unique<DemoSlot>(editor, module);
        // The position has to be set before adopt, which reads the component's right and bottom
        // edges to move the cursor on. A slot at y = 30 and 92 high puts the next caption at 30 +
        // 92 + 14 = 136.
        slot->setTopLeftPosition(page.x, page.y);
        slots.push_back(&page.adopt(std::move(slot)));
        page.newRow();
    }
    page.finish();
    // Initialised only after all three slots have been added to the page and it has its final
    // size.
    for (auto* slot : slots)
        slot->Initialize();
    editor.update();
    gui::pump(60);

    // Off: as a switch click leaves it once its fade has run (the slot's own state, not the preset's).
    slots[1]->update(0, false);
    slots[1]->startFading(false);
    // The timer callback is called directly, so the fade runs its course without waiting for real
    // time.
    slots[1]->timerCallback();
    slots[1]->timerCallback();
    // Highlighted: the free sockets lit and the source lit, as while a cable is drawn.
    auto* manager = editor.getGUIConnectionManager();
    // Lights destinations through the manager that the three slots share, so the loop below puts
    // the sockets of the first two out again by hand. Only the third then looks as if a cable were
    // being drawn.
    manager->highlightDestinations(true);
    slots[2]->panel->source.highlight(module, 0);
    for (auto* slot : { slots[0], slots[1] })
        for (auto* knob : { &slot->panel->coarse, &slot->panel->fine, &slot->panel->width })
            for (int s = 0; s < knob->getNumSockets(); ++s)
                knob->getSocket(s).highlight(false);
    const auto image = gui::snapshot(page);
    // Undone only after the snapshot, and needed because the same editor goes on to the knob and
    // button sheets.
    manager->highlightDestinations(false);
    return image;
}

// ---- Knob styles -------------------------------------------------------------------------------------

juce::Image sheet::paintKnobSheet(QorlEditorInterface& editor)
{
    // Parameter numbers. The knobs in the style rows all use lfoRate; their differences come from
    // values and states set directly on each widget.
    constexpr int lfoRate = 183, lfoSync = 194, analogWidth = 60;
    Page page(760);
    const float values[] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
    // Indexed by style, so it needs an entry for each one below VemloKnob::numStyles. The sizes 0,
    // 2 and 3 of the modulatable knobs further down follow the same order.
    const char* styleNames[] = { "small", "master (black and white)", "medium", "large" };
    for (int style = 0; style < VemloKnob::numStyles; ++style)
        for (const bool bipolar : { false, true })
        {
            // The master style appears in one version only, and its caption names no polarity.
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
                // The first five knobs show values[0] to values[4]. For the last three the first
                // term becomes 0 and the second 0.6, so the disabled, bypassed and faded looks are
                // compared at the same position. No notification is sent, so setting a knob does
                // not tell its listeners.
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
        // All of these use modulation input 2 of the same module, so only the size and the number
        // of sockets differ.
        auto knob = std::make_unique<VemloModKnob>("Width", &editor, analogWidth, module, 2, m.size, m.sockets, false);
        knob->setTopleft(page.x, page.y);
        page.adopt(std::move(knob));
    }
    // This constructor takes a second parameter, the sync switch, after the rate. The rest is
    // input 1, size 2 (medium) and three sockets.
    auto synced = std::make_unique<VemloModKnob>("Rate", &editor, lfoRate, lfoSync, module, 1, 2, 3, false);
    synced->setTopleft(page.x, page.y);
    page.adopt(std::move(synced));
    page.finish();
    // There is no editor update or pump between setting the values and this snapshot. Adding one
    // would call for a list of forced states like the one in paintButtonSheet.
    return gui::snapshot(page);
}

// ---- Buttons, toggles, captions, faders and the dialog ------------------------------------------------

juce::Image sheet::paintButtonSheet(gui::PresetEditorRig& rig)
{
    auto& editor = *rig.editor;
    constexpr int analogSync = 61, analogSub = 59, dualSerial = 546, seqNote = 568, echoMix = 100, lfoRate = 183,
                  lfoSync = 194;
    Page page(760);

    page.caption("Captions at opacity 1, 0.5, 0 and in a fixed colour; name buttons (left with arrow, right, centred)");
    // A negative value is not an opacity but selects the label with a fixed colour.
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
        // States 1 and 3 are shown on, 0 and 2 off, so the pressed look is that of a button that
        // is off.
        shown.push_back({ toggle.get(), state == 1 || state == 3 ? 1.0f : 0.0f });
        // The plain pointer is taken before the unique_ptr is moved into the page; the button
        // itself does not move. The loop reaches state 2, so `pressed` is set by the time it is
        // used at the end.
        if (state == 2)
            pressed = toggle.get();
        if (state == 3)
            toggle->setEnablement(false);
        page.adopt(std::move(toggle));
    }
    auto pair = std::make_unique<VemloDualToggleButton>(&editor, analogSync, analogSub, "Sync", "Sub");
    pair->setTopleft(page.x, page.y);
    // Only the left half, Sync, is given a value here; the right half is left as the editor sets
    // it.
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
    // The name has to exist before the dialogs are used, or saving "Warm Bass" would not raise the
    // overwrite question. Saving it here keeps this sheet independent of whether paintSlotSheet
    // ran first.
    rig.presets.SaveAsSubPreset(descriptor, "Warm Bass");
    // Takes the place of the window around the dialog's content. No listener is added to it here.
    juce::ActionBroadcaster window;
    // The name with the dot brings up the complaint and the existing one the overwrite question.
    // Two dialogs of 300 with their gaps end at 632, within the page's 760.
    for (const char* name : { "Warm.Bass", "Warm Bass" })
    {
        auto& dialog =
            page.place(std::make_unique<SaveAsSubPresetWindowContent>(&editor, descriptor, &window), 300, 150);
        dialog.getNameEditor().setText(name);
        // Calls the handler directly, so the dialog reacts at once without a mouse event or a
        // message loop.
        dialog.buttonClicked(&dialog.getSaveButton());
    }
    page.finish();
    // The update and the pump come before the forced values, because they could set widgets of one
    // parameter back to the same state.
    editor.update();
    gui::pump(60);
    for (const auto& [widget, value] : shown)
        widget->SetParameterFromFilter(0, value, value);
    // Has to be the last change before the snapshot, after the loop has given this button its
    // value.
    pressed->setState(juce::Button::buttonDown);
    return gui::snapshot(page);
}
