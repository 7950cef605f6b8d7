// The parameter widgets laid out as a player meets them, each in the states worth looking at, bound
// to the engine: knobs and bar sliders at several values (one held, its bubble showing), toggles,
// combo boxes in both skins, number fields, exclusive buttons, target sockets empty, lit and at
// several amounts with an amount popup open, and the controller table with three mappings.

#include "Gui/Sheet/WidgetSheet.h"

#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_BPMEditor.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "GUI/Widgets/Qorl_ConnectionAmountPopup.h"
#include "GUI/Widgets/Qorl_ConnectionTarget.h"
#include "GUI/Widgets/Qorl_ExclusiveButtons.h"
#include "GUI/Widgets/Qorl_Knob.h"
#include "GUI/Widgets/Qorl_MidiCCEditor.h"
#include "GUI/Widgets/Qorl_SliderLabel.h"
#include "GUI/Widgets/Qorl_ToggleButton.h"
#include "Gui/Sheet/SheetPage.h"
#include "Gui/WidgetMouse.h"

#include <memory>
#include <vector>

namespace
{
using sheet::Page;

// Module numbers that engine.id() turns into module pointers for the target sockets and their
// cables.
constexpr int firstAnalogOscillator = 11, secondAnalogOscillator = 12;
// Index of the tempo parameter, which takes the tempo itself (120) and not a fraction from 0 to 1.
constexpr int presetTempo = 588;

/** A group as a deriving class completes it. */
struct Group : ExclusiveButtons
{
    using ExclusiveButtons::ExclusiveButtons;
    void updateAssignedCC() override {}
};

// Builds a knob over 0 to 1 in steps of 0.01, bound to parameter `index`. The caller owns it until
// Page::place takes it over, so the parameter's value should be set before the call, as bound()
// does.
std::unique_ptr<QorlKnob> rotary(QorlEditorInterface& editor, int index, bool bipolar)
{
    auto knob = std::make_unique<QorlKnob>("knob", &editor, index, bipolar);
    knob->setSliderStyle(juce::Slider::RotaryVerticalDrag);
    knob->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    knob->setRange(0.0, 1.0, 0.01);
    return knob;
}

// Ties controller `cc` to parameter `index` by the route a player takes: focus the parameter, send
// the controller, then ask the engine what is attached. The caller has to switch learn mode on
// first. After four tries without a match it returns silently, and the table would then lack that
// row.
void learn(gui::EditorTestProcessor& processor, int index, int cc)
{
    processor.engine.midi->setCurrentFocusParamId(index);
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        processor.controller(cc, 64);
        // Starts at -1 on each try, so an answer left unset can't pass for a match.
        int assigned = -1;
        processor.engine.midi->getAttachedCCforParamId(index, assigned);
        if (assigned == cc)
            break;
    }
}

// Draws nothing itself: it queues painters in page.extras, which run when the page paints, and
// moves page.y below what they will cover. It adds no components, so the page's row height stays
// untouched.
void paintImages(Page& page)
{
    // The widgets' images four times their size, tinted as
    // the widgets tint their masks, on the display background.
    using namespace ImagesData;
    const std::pair<const char*, int> names[] = {
        { oscswitch_btn_bg_png, oscswitch_btn_bg_pngSize },
        { oscswitch_btn_shape_png, oscswitch_btn_shape_pngSize },
        { oscswitch_btn_gradient_png, oscswitch_btn_gradient_pngSize },
        { oscswitch_btn_light_png, oscswitch_btn_light_pngSize },
        { oscswitch_btn_gradient_reverse_png, oscswitch_btn_gradient_reverse_pngSize },
        { menuarrowwhite_png, menuarrowwhite_pngSize },
        { modulationhole_png, modulationhole_pngSize },
    };
    int x = 16;
    // Copied because page.y moves on below, while the painters need the top of this row.
    const int y = page.y;
    for (const auto& name : names)
    {
        const auto image = juce::ImageCache::getFromMemory(name.first, name.second);
        // Shows at most the left 180 x top 30 pixels of an image. At four times the size that is
        // 720 x 120, which keeps each image inside the row height of 30 * 4 added below.
        const int sourceWidth = juce::jmin(image.getWidth(), 180), sourceHeight = juce::jmin(image.getHeight(), 30);
        const int w = sourceWidth * 4, h = sourceHeight * 4;
        // Compares addresses, not contents, which works because the table above holds these same
        // pointers. These two images keep their own colours; the others serve as masks filled with
        // the current colour, white.
        const bool ownColours = name.first == oscswitch_btn_bg_png || name.first == modulationhole_png;
        // Captures by value, since the painter runs after this function has returned. A
        // juce::Image is a counted handle, so the copy shares the pixels and keeps them alive.
        page.extras.push_back(
            [=](juce::Graphics& g)
            {
                g.setColour(juce::Colour(60, 60, 60));
                g.fillRect(x - 2, y - 2, w + 4, h + 4);
                // Low quality takes the nearest pixel, so the enlarged pixels keep hard edges
                // instead of blurring.
                g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
                g.setColour(juce::Colours::white);
                g.drawImage(image, x, y, w, h, 0, 0, sourceWidth, sourceHeight, !ownColours);
            });
        x += w + 12;
    }
    // Ring frames of the amounts -1, -0.5, 0, 0.5 and 1.
    const auto rings = juce::ImageCache::getFromMemory(modwhitealpha_png, modwhitealpha_pngSize);
    // The frames follow (amount + 1) / 2 * 127, rounded: -0.5 gives 31.75, so 32, and 0.5 gives
    // 95.25, so 95. Frames lie side by side, 18 pixels wide, so frame 32 starts at source x 576.
    for (const int frame : { 0, 32, 64, 95, 127 })
    {
        page.extras.push_back(
            [=](juce::Graphics& g)
            {
                g.setColour(juce::Colour(60, 60, 60));
                g.fillRect(x - 2, y - 2, 18 * 4 + 4, 18 * 4 + 4);
                g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
                g.setColour(juce::Colours::white);
                g.drawImage(rings, x, y, 18 * 4, 18 * 4, frame * 18, 0, 18, 18, true);
            });
        x += 18 * 4 + 12;
    }
    // 120 pixels for the tallest possible image and 8 of space; the rings, 72 high, fit as well.
    page.y += 30 * 4 + 8;
    const auto shadow = juce::ImageCache::getFromMemory(displaysinnershadow_png, displaysinnershadow_pngSize);
    const int shadowY = page.y;
    page.extras.push_back(
        [=](juce::Graphics& g)
        {
            // A light ground, because the shadow is drawn as a black mask and would hardly show on
            // the page's dark grey.
            g.setColour(juce::Colour(200, 200, 200));
            g.fillRect(16, shadowY, shadow.getWidth(), shadow.getHeight());
            g.setColour(juce::Colours::black);
            g.drawImageAt(shadow, 16, shadowY, true);
        });
    page.y += shadow.getHeight() + 8;
}
} // namespace

// Fills the page from top to bottom, putting engine and widgets into their states on the way, then
// returns a picture of it. The page and its widgets end with the call, while the parameters,
// cables and mappings set here stay in the processor.
juce::Image paintParameterWidgetSheet(gui::EditorTestProcessor& processor, QorlEditorInterface& editor)
{
    // Each caption() closes the row before it, so a row's widgets must be placed between its
    // caption and the next. The height is set at the end.
    Page page(1080);
    auto& parameters = *processor.engine.parameters;
    int next = 100; // parameters of our own for the widgets below
    // Sets the next free parameter and returns its index, so no two widgets built with it share a
    // value: the first three knobs get 100, 101 and 102.
    const auto bound = [&](float value)
    {
        parameters.setParameter(next, value);
        return next++;
    };

    page.caption("Knobs: 0, 0.33, 1, bipolar at 0.5 and 0.25, held (its bubble), in MIDI learn with CC74");
    for (const float value : { 0.0f, 0.33f, 1.0f })
        page.place(rotary(editor, bound(value), false), 40, 40);
    for (const float value : { 0.5f, 0.25f })
        page.place(rotary(editor, bound(value), true), 40, 40);
    auto& held = page.place(rotary(editor, bound(0.7f), false), 40, 40);
    // The page is the bubble's parent, so the bubble is part of the snapshot.
    held.setQorlPopupDisplayEnabled(true, &page);
    page.skip(110);
    auto& learning = page.place(rotary(editor, bound(0.4f), false), 40, 40);
    editor.update();
    gui::pump(60);
    gui::Mouse(held).press(20, 20);

    page.caption("Bar sliders: unipolar 0, 0.6, 1; bipolar 0.5, 0.2, 0.85; faded; disabled; yellow vertical pair");
    const juce::Colour blue(90, 140, 230);
    for (const float value : { 0.0f, 0.6f, 1.0f })
        page.place(
            std::make_unique<VemloSlider>("bar", &editor, bound(value), false, juce::Slider::LinearHorizontal, blue),
            70, 11);
    for (const float value : { 0.5f, 0.2f, 0.85f })
        page.place(
            std::make_unique<VemloSlider>("bar", &editor, bound(value), true, juce::Slider::LinearHorizontal, blue), 70,
            11);
    auto& faded = page.place(
        std::make_unique<VemloSlider>("bar", &editor, bound(0.6f), false, juce::Slider::LinearHorizontal, blue), 70,
        11);
    faded.setOpacity(0.0f);
    auto& disabled = page.place(
        std::make_unique<VemloSlider>("bar", &editor, bound(0.6f), false, juce::Slider::LinearHorizontal, blue), 70,
        11);
    disabled.setEnablement(false);
    page.place(
        std::make_unique<VemloSlider>("mix", &editor, bound(0.7f), false, juce::Slider::LinearVertical, VEMLO_YELLOW),
        11, 47);
    page.place(
        std::make_unique<VemloSlider>("pan", &editor, bound(0.3f), true, juce::Slider::LinearVertical, VEMLO_YELLOW),
        11, 47);

    page.caption("Toggle buttons: off, on, held; with state texts (off, on)");
    page.place(std::make_unique<QorlToggleButton>("Legato", &editor, bound(0.0f)), 60, 18);
    page.place(std::make_unique<QorlToggleButton>("Legato", &editor, bound(1.0f)), 60, 18);
    auto& pressed = page.place(std::make_unique<QorlToggleButton>("Legato", &editor, bound(1.0f)), 60, 18);
    // Sets the held look directly, without a mouse press.
    pressed.setState(juce::Button::buttonDown);
    page.place(std::make_unique<QorlToggleButton>("mode", &editor, bound(0.0f), "Poly", "Mono"), 60, 18);
    page.place(std::make_unique<QorlToggleButton>("mode", &editor, bound(1.0f), "Poly", "Mono"), 60, 18);

    page.caption("Combo boxes: oscillator skin (item 2 of 4, faded), header-menu skin (normal, under the mouse)");
    const char* shapes[] = { "Sine", "Sawtooth", "Square", "Triangle" };
    // Item ids start at 1 because a JUCE combo box keeps 0 for "nothing selected". Four items
    // divide 0 to 1 into thirds: 1/3 stands for item 2, as the caption says, and 1 for item 4.
    const auto box = [&](bool skin, float value)
    {
        auto combo = std::make_unique<QorlComboBox>("box", &editor, bound(value), skin);
        for (int i = 0; i < 4; ++i)
            combo->addItem(shapes[i], i + 1);
        combo->setOpacity(1.0f);
        return combo;
    };
    page.place(box(true, 1.0f / 3.0f), 90, 16);
    page.place(box(true, 1.0f), 90, 16).setOpacity(0.0f);
    page.place(box(false, 0.0f), 110, 16);
    auto& hovered = page.place(box(false, 2.0f / 3.0f), 110, 16);
    gui::Mouse(hovered).enter();

    page.caption("Slider labels (voices 8, unison 3), tempo field 120, exclusive buttons (row of 4, column of 3)");
    // The range 1 to 32 spans 31 steps, so 7/31 gives 1 + 7 = 8 voices, and 2/31 below gives 1 + 2
    // = 3.
    auto& voices = page.place(std::make_unique<QorlSliderLabel>("voices", &editor, bound(7.0f / 31.0f)), 32, 16);
    voices.setRange(1.0f, 32.0f, 1.0f, false);
    auto& unison = page.place(std::make_unique<QorlSliderLabel>("unison", &editor, bound(2.0f / 31.0f)), 32, 16);
    unison.setRange(1.0f, 32.0f, 1.0f, false);
    parameters.setParameter(presetTempo, 120.0f);
    page.place(std::make_unique<QorlBPMEditor>(&editor, presetTempo), 40, 16);
    // The placed size is the sum of the buttons: 4 * 24 = 96 wide here, 3 * 16 = 48 high for the
    // column.
    page.place(std::make_unique<Group>(&editor, bound(2.0f / 3.0f), 4, 24, 16, 11, false), 96, 16);
    auto& column = page.place(std::make_unique<Group>(&editor, bound(0.0f), 3, 40, 16, 12, true), 40, 48);
    column.setButtonText(0, "Low");
    column.setButtonText(1, "Mid");
    column.setButtonText(2, "High");

    page.caption("Target sockets: empty, lit; amounts -1, -0.5, 0, 0.5, 1 from LFO 1, sequencer 2 and "
                 "envelope 3; an amount popup open at 0.5 with its bubble; the same three times their size");
    auto* oscillator = processor.engine.id(firstAnalogOscillator);
    auto* other = processor.engine.id(secondAnalogOscillator);
    // The cables below use inputs 0 to 2, so input 3 stays free for the two sockets without a
    // connection.
    page.place(std::make_unique<ConnectionTarget>(&editor, oscillator, 3, 0), 14, 14);
    page.place(std::make_unique<ConnectionTarget>(&editor, oscillator, 3, 1), 14, 14).highlight(true);
    const struct
    {
        // Source module, target input and socket on that input. Row i goes with amounts[i]; the
        // first four rows lead to the first oscillator, the last to the second.
        int source, input, socket;
    } cables[] = { { 42, 0, 0 }, { 42, 0, 1 }, { 49, 1, 0 }, { 49, 1, 1 }, { 35, 2, 0 } };
    const float amounts[] = { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f };
    ConnectionTarget* opened = nullptr;
    for (int i = 0; i < 5; ++i)
    {
        auto& socket = page.place(
            std::make_unique<ConnectionTarget>(&editor, i < 4 ? oscillator : other, cables[i].input, cables[i].socket),
            14, 14);
        socket.setPopupDisplayEnabled(true, &page);
        socket.setOpenAmountPopupPosition(3); // below, clear of the caption
        processor.engine.synth().GUIMakeConnection(processor.engine.id(cables[i].source), 0, i < 4 ? oscillator : other,
                                                   cables[i].input, amounts[i], cables[i].socket, false);
        // The cable with amount 0.5, whose popup is opened further down.
        if (i == 3)
            opened = &socket;
    }
    // The same sockets three times their size.
    page.skip(150);
    // Adds a second view of a socket. The cables already exist, so naming the same module, input
    // and socket shows the same connection. The pointer returned stays owned by the page.
    const auto zoomed = [&](ModuleIdentifierBase* module, int input, int socketIndex)
    {
        auto socket = std::make_unique<ConnectionTarget>(&editor, module, input, socketIndex);
        socket->update();
        auto& placed = page.place(std::move(socket), 14, 14);
        // The scale also multiplies the position, so it is divided by 3 first: x 376 becomes 125
        // and is drawn at 375. The page has already counted 14 pixels of width, so the skip below
        // makes room for the 42 drawn.
        placed.setBounds(placed.getX() / 3, placed.getY() / 3, 14, 14);
        placed.setTransform(juce::AffineTransform::scale(3.0f));
        page.skip(30);
        return &placed;
    };
    zoomed(oscillator, 3, 0);
    zoomed(oscillator, 3, 1)->highlight(true);
    for (int i = 0; i < 5; ++i)
        zoomed(i < 4 ? oscillator : other, cables[i].input, cables[i].socket);
    // Also raises the row height to 110, as the page counted the enlarged sockets as 14 high.
    page.place(std::make_unique<juce::Component>(), 1, 110); // room for the popup
    if (opened != nullptr)
    {
        gui::Mouse(*opened).press(7, 7);
        // Without a popup this step is left out and the sheet is still painted.
        if (auto* popup = opened->getAmountPopup())
        {
            gui::Mouse slider(popup->getSlider());
            slider.press(9, 44);
            slider.drag(9, 44);
        }
    }

    page.caption("The controller table with three learned mappings (two on controller 20), the second row selected");
    page.newRow();
    // learn() relies on this mode, so it stays on around the three calls.
    editor.setMidiLearn(true);
    learn(processor, 5, 20);
    learn(processor, 9, 7);
    learn(processor, 12, 20);
    editor.setMidiLearn(false);
    auto& table = page.place(std::make_unique<MidiCCEditor>(&editor), 586, 181);
    table.setTopleft(16, table.getY());
    table.updateContent();
    // Rows count from 0, so 1 is the second. The content is updated first because a row must exist
    // before it can be selected.
    table.getTable().selectRow(1);
    page.newRow();

    learning.SetMidiLearnMode(true); // after the table's learning, which left learn mode
    // Puts controller 74 on the knob directly, without sending a controller through learn().
    learning.SetAssignedCC(learning.getParameterIndex(), 74, true);

    page.caption("Images, four times their size: skin (corners, body, light, line, pressed), arrow, hole, "
                 "rings at -1, -0.5, 0, 0.5, 1; the display shadow on grey");
    page.newRow();
    paintImages(page);
    // The images are painters, not components, so page.y is already the bottom. The size must be
    // final before the snapshot, or the lower rows would be cut off.
    page.setSize(page.getWidth(), page.y + 8);

    gui::pump(60);
    return gui::snapshot(page);
}
