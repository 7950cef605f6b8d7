// Widgets laid out as a player meets them, each in the states worth looking at, on the editor's
// dark grey, with a caption over each row.

#include "Gui/Sheet/DisplaySheet.h"

#include "Common/GUI/Images/Vemlo_DisplayImages.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "Engine/PresetRig.h"
#include "GUI/Lists/Qorl_FolderListBox.h"
#include "GUI/Lists/Qorl_ListBox.h"
#include "GUI/Lists/Qorl_PresetFolderListBoxModel.h"
#include "GUI/Lists/Qorl_PresetListBoxModel.h"
#include "GUI/Widgets/Qorl_EnvelopeComponent.h"
#include "GUI/Widgets/Qorl_FilterResponse.h"
#include "GUI/Widgets/Qorl_KFEditor.h"
#include "GUI/Widgets/Qorl_KeyboardComponent.h"
#include "GUI/Widgets/Qorl_LoopSelection.h"
#include "GUI/Widgets/Qorl_ParamEQ.h"
#include "GUI/Widgets/Qorl_ShelvingEQ.h"
#include "GUI/Widgets/Qorl_Spotlight.h"
#include "GUI/Widgets/Qorl_WaveformSelectComponent.h"
#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageCodes.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// Lays widgets out with a moving cursor: caption and newRow take it down, place takes it to the
// right. The page owns what is placed, so the references place returns hold as long as the page
// does. Captions and extras are painted by the page itself and so lie beneath the widgets, which
// are its children.
class Page : public juce::Component
{
public:
    // The height of 100 is provisional; finish sets the real one when the rows are known.
    explicit Page(int width) { setSize(width, 100); }

    // Closes the row above first, so the text starts below that row's tallest widget. The text
    // keeps the y it was given, and widgets placed next start 18 pixels lower.
    void caption(const juce::String& text)
    {
        newRow();
        captions.push_back({ text, y });
        y += 18;
    }
    // Hands back the widget in its own type, so the caller can set it up after it has been placed.
    // Nothing wraps by itself: a widget 280 wide at x = 16 leaves x at 312, and a caller that
    // would pass the right edge has to call newRow.
    template <typename C> C& place(std::unique_ptr<C> component, int width, int height)
    {
        component->setBounds(x, y, width, height);
        addAndMakeVisible(*component);
        x += width + 16;
        rowHeight = juce::jmax(rowHeight, height);
        owned.push_back(std::move(component));
        // component is empty after the move, so the reference comes from the vector. The cast is
        // right because the last element is the very C that was passed in.
        return static_cast<C&>(*owned.back());
    }
    // A row 42 high moves y down by 56. With nothing placed since the last call rowHeight is 0 and
    // y stays, so a caption right after an explicit newRow adds no second gap.
    void newRow()
    {
        if (rowHeight > 0)
            y += rowHeight + 14;
        rowHeight = 0;
        x = 16;
    }
    // Has to run after the last row and before the snapshot: it turns the cursor's y into the
    // page's height, and until then the lower rows lie outside the page.
    void finish()
    {
        newRow();
        setSize(getWidth(), y);
    }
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

    // Drawings that are no components, in page coordinates. They run when the page is painted,
    // after the function that added them has returned, so they must capture what they need by
    // value.
    std::vector<std::function<void(juce::Graphics&)>> extras;
    // The cursor and the row height are public because some layouts below move them by hand, where
    // widgets overlap or where the page draws something place does not know of.
    int x = 16, y = 12;
    int rowHeight = 0;

private:
    std::vector<std::pair<juce::String, int>> captions;
    // A juce::Component does not own its children, so they are kept alive here.
    std::vector<std::unique_ptr<juce::Component>> owned;
};

// Lights a key by handing the keyboard a note-on message. Notes count with C4 at 60, so 82 in the
// list below is A#5.
void lightKey(KeyboardComponent& keyboard, int note)
{
    QorlMessage message;
    message.messageCode = QorlMessageCode::noteOn;
    message.intValue1 = 1;
    message.intValue2 = note;
    keyboard.handleQorlMessage(&message);
}

// Builds a pointer event by hand, so hovering and pressing can be shown without a real mouse. The
// position is in the component's own coordinates and doubles as the mouse-down position, so a
// press made with it has not been dragged.
juce::MouseEvent hoverAt(juce::Component& component, float x, float y)
{
    return { juce::Desktop::getInstance().getMainMouseSource(),
             { x, y },
             {},
             0,
             0,
             0,
             0,
             0,
             &component,
             &component,
             {},
             { x, y },
             {},
             1,
             false };
}

void keyboards(Page& page, QorlEditorInterface& editor)
{
    page.caption("On-screen keyboard, key width 8 (C4, E4, G4 and A#5 lit, D5 hovered)");
    auto& keyboard = page.place(std::make_unique<KeyboardComponent>(&editor, KeyboardComponent::horizontal), 600, 42);
    // The full MIDI range has 75 white keys, which at 8 pixels each fill the width of 600 exactly.
    keyboard.setKeyWidth(8.0f);
    for (const int note : { 60, 64, 67, 82 })
        lightKey(keyboard, note);
    // Note 74 is D5. The point lies 3 pixels inside the key and near its lower end, where a white
    // key is clear of the black ones.
    keyboard.mouseMove(hoverAt(keyboard, (float)keyboard.getKeyStartPosition(74) + 3.0f, 35.0f));

    page.caption("Key width 16 with scroll buttons and octave labels; vertical, facing left and right");
    auto& wide = page.place(std::make_unique<KeyboardComponent>(&editor, KeyboardComponent::horizontal), 600, 60);
    // At 16 pixels a key the 75 white keys need 1200 pixels, twice the width, which is why this
    // one has to scroll.
    wide.setKeyWidth(16.0f);
    wide.setLowestVisibleKey(36);
    lightKey(wide, 49);
    // A leave event with a point outside the widget, so that no key is drawn as hovered.
    wide.mouseExit(hoverAt(wide, -5.0f, -5.0f));
    for (const int orientation : { KeyboardComponent::verticalFacingLeft, KeyboardComponent::verticalFacingRight })
    {
        auto& vertical = page.place(std::make_unique<KeyboardComponent>(&editor, orientation), 42, 120);
        vertical.setKeyWidth(8.0f);
        // Two octaves hold 14 white keys, 112 pixels at 8 each, which fits the height of 120.
        vertical.setAvailableRange(48, 71);
        lightKey(vertical, 61);
        vertical.mouseExit(hoverAt(vertical, -5.0f, -5.0f));
    }
}

// Changes the engine only. Each widget shows the new values at its own update, so this has to come
// before that call.
void setAll(gui::EditorTestProcessor& processor, std::initializer_list<std::pair<int, float>> values)
{
    for (const auto& [index, value] : values)
        processor.engine.parameters->setParameter(index, value);
}

void curveEditors(Page& page, gui::EditorTestProcessor& processor, QorlEditorInterface& editor)
{
    page.caption("Envelope editor: straight, cubic, faded to 0.3, in learn mode");
    const struct
    {
        float a, d, s, r, snap, opacity;
        bool learn;
    } envelopes[] = { { 0.3f, 0.4f, 0.6f, 0.5f, 0.0f, 1.0f, false },
                      { 0.3f, 0.4f, 0.6f, 0.5f, 1.0f, 1.0f, false },
                      { 0.2f, 0.6f, 0.3f, 0.8f, 0.5f, 0.3f, false },
                      { 0.3f, 0.4f, 0.6f, 0.5f, 0.5f, 1.0f, true } };
    for (const auto& e : envelopes)
    {
        // The four envelopes follow the same parameters 3 to 7. The sheet relies on each one
        // keeping what it read at its own update, so values, widget and update have to stay
        // together in every pass.
        setAll(processor, { { 3, e.a }, { 4, e.d }, { 5, e.s }, { 6, e.r }, { 7, e.snap } });
        auto& envelope =
            page.place(std::make_unique<EnvelopeComponent>(&editor, MODULATION2_CONNECTION_COLOR, VEMLO_DARK_GREY,
                                                           0.001f, 280, 80, 3, 4, 5, 6, 7, 0),
                       280, 80);
        envelope.update();
        envelope.setOpacity(e.opacity);
        if (e.learn)
            envelope.SetMidiLearnMode(true);
        // Each envelope takes 296 pixels with its gap, so x is 608 after two and 904 after three.
        // The row breaks there, because a fourth would end at 1184 on a page 1000 wide.
        if (page.x > 700)
            page.newRow();
    }

    page.caption("Keyboard-follow curves over the keyboard (curve 1 diagonal, curve 2 bent), point 3 held");
    // Placed before the curve editor, whose constructor needs it. As the earlier child it is also
    // painted beneath the editor.
    auto& keyboard = page.place(std::make_unique<KeyboardComponent>(&editor, KeyboardComponent::horizontal), 600, 42);
    keyboard.setKeyWidth(8.0f);
    // place has moved x on by 616, the width plus the gap; taking that off gives the row's left
    // edge again. The position is provisional and is set once more when the editor has its bounds.
    keyboard.setTopLeftPosition(page.x - 616 + 2, page.y + 142);
    keyboard.mouseExit(hoverAt(keyboard, -5.0f, -5.0f));
    auto curves = std::make_unique<QorlKFEditor>(&editor, &keyboard, VEMLO_DARK_GREY, KEYBOARDFOLLOW1_CONNECTION_COLOR,
                                                 KEYBOARDFOLLOW2_CONNECTION_COLOR, 8.0f, 0, 0);
    const float bent[5][2] = { { 0.0f, 0.2f }, { 0.2f, 0.3f }, { 0.45f, 0.8f }, { 0.7f, 0.6f }, { 1.0f, 0.9f } };
    for (int p = 0; p < 5; ++p)
        for (int axis = 0; axis < 2; ++axis)
        {
            // Point p and axis a sit at base + 2p + a, so point 3 on axis 1 of the first curve is
            // 526 + 7 = 533. The curves take 526 to 535 and 536 to 545. The extra indexes start at
            // 547, not at 546.
            curves->SetParamIndex(0, p, axis, 526 + 2 * p + axis);
            curves->SetParamIndex(1, p, axis, 536 + 2 * p + axis);
            curves->SetExtraParamIndex(0, p, axis, 547 + 2 * p + axis);
            curves->SetExtraParamIndex(1, p, axis, 557 + 2 * p + axis);
            // The same value goes to both axes, which puts the points on the diagonal, at 0, 32,
            // 64, 96 and 127 of 127.
            const float diagonal[5] = { 0.0f, 32.0f / 127.0f, 64.0f / 127.0f, 96.0f / 127.0f, 1.0f };
            processor.engine.parameters->setParameter(526 + 2 * p + axis, diagonal[p]);
            processor.engine.parameters->setParameter(536 + 2 * p + axis, bent[p][axis]);
        }
    // Back to the start of the row, because the editor goes over the keyboard and not beside it.
    page.x = 16;
    auto& kf = page.place(std::move(curves), 604, 140);
    kf.update();
    // The keyboard hangs from the bottom of the 140 pixel editor, 2 pixels in, which centres its
    // 600 pixels under the editor's 604.
    keyboard.setTopLeftPosition(kf.getX() + 2, kf.getY() + 140);
    // Curve and point count from 0, so (1, 2) is the caption's curve 2, point 3. It is asked for
    // after update, when the points stand where the parameters put them. No mouse-up follows, so
    // the point is still held in the picture.
    const auto held = kf.getPoint(1, 2);
    kf.mouseDown(hoverAt(kf, held.x, held.y));
    // 140 for the curves plus 42 for the keyboard below them. place saw only the 140, and the next
    // caption would otherwise land on the keys.
    page.rowHeight = 182;
}

void displays(Page& page, gui::EditorTestProcessor& processor, QorlEditorInterface& editor)
{
    page.caption("Filter response: LP 2P, BP 2P at resonance 1, HP 4P; dual LP 4P and HP 2P");
    const struct
    {
        float frequency, resonance, type;
    } filters[] = { { 0.5f, 0.2f, 0.0f }, { 0.6f, 1.0f, 0.2f }, { 0.4f, 0.5f, 1.0f } };
    for (const auto& f : filters)
    {
        // The three displays share parameters 127 to 129, so each must be updated before the next
        // pass overwrites them.
        setAll(processor, { { 127, f.frequency }, { 128, f.resonance }, { 129, f.type } });
        auto& display =
            page.place(std::make_unique<QorlFilterResponse>(&editor, QorlFilterResponse::singleFilter), 316, 80);
        display.update();
        // With 332 pixels a display x is 680 after two and 1012 after three, so the three single
        // filters fill one row and the dual one starts the next.
        if (page.x > 700)
            page.newRow();
    }
    setAll(processor, { { 130, 0.45f }, { 131, 0.6f }, { 132, 0.6f }, { 133, 0.6f }, { 134, 0.3f }, { 135, 0.4f } });
    page.place(std::make_unique<QorlFilterResponse>(&editor, QorlFilterResponse::dualFilter), 316, 80).update();

    page.caption("Equalisers: shelving (low +12 dB, high cut), parametric (two peaks), parametric in learn mode");
    setAll(processor, { { 109, 0.3f }, { 110, 0.8f }, { 111, 0.8f }, { 112, 0.25f } });
    // The indexes are not in ascending order: the position in the call decides which control each
    // one drives, so sorting them would swap two controls.
    page.place(std::make_unique<QorlShelvingEQ>(&editor, 109, 111, 110, 112), 272, 50).update();
    setAll(processor, { { 101, 0.35f }, { 103, 0.85f }, { 102, 0.4f }, { 104, 0.7f }, { 106, 0.2f }, { 105, 0.9f } });
    page.place(std::make_unique<QorlParamEQ>(&editor, 101, 104, 103, 106, 102, 105), 272, 50).update();
    auto& learning = page.place(std::make_unique<QorlParamEQ>(&editor, 101, 104, 103, 106, 102, 105), 272, 50);
    learning.update();
    learning.SetMidiLearnMode(true);

    page.caption("Waveform switch: saw, rectangle hovered, disabled triangle at opacity 0.5, in learn mode");
    for (int i = 0; i < 4; ++i)
    {
        // One parameter selects the shape: 1/3 is the saw, 2/3 the rectangle and 1 the triangle,
        // which the last two passes share.
        processor.engine.parameters->setParameter(56, i == 0 ? 1.0f / 3.0f : (i == 1 ? 2.0f / 3.0f : 1.0f));
        auto& waves = page.place(std::make_unique<QorlWaveformSelectComponent>(&editor, 56, 23, 60), 25, 61);
        waves.update();
        // Sets the hovered look on the button itself, so no pointer event is needed.
        if (i == 1)
            waves.getButton(2).setState(juce::Button::buttonOver);
        if (i == 2)
        {
            waves.setEnablement(false);
            waves.setOpacity(0.5f);
        }
        if (i == 3)
            waves.SetMidiLearnMode(true);
    }
}

void sequencerBars(Page& page, gui::EditorTestProcessor& processor, QorlEditorInterface& editor)
{
    page.caption("Loop range over 16 steps: 4..7, one step at 9, hovered 0..15");
    const struct
    {
        int first, last;
        bool hovered;
    } loops[] = { { 4, 7, false }, { 9, 9, false }, { 0, 15, true } };
    for (const auto& loop : loops)
    {
        // Step n of 16 is stored as n / 15, counted from 0: 4 becomes 0.267 and 7 becomes 0.467.
        // Both ends belong to the loop, so 9 and 9 is one step long.
        processor.engine.parameters->setParameter(243, (float)loop.first / 15.0f);
        processor.engine.parameters->setParameter(244, (float)loop.last / 15.0f);
        auto& bar =
            page.place(std::make_unique<QorlLoopSelection>(&editor, 243, 244, 0, MODULATION1_CONNECTION_COLOR), 256, 9);
        if (loop.hovered)
            bar.mouseEnter(hoverAt(bar, 20.0f, 4.0f));
    }
    // Copied now because page.y has moved on by the time the drawing below runs.
    const int y = page.y;
    page.extras.push_back(
        [y](juce::Graphics& g)
        {
            // The step columns the bar stands over, as the sequencer panel draws them below it.
            for (int panel = 0; panel < 3; ++panel)
                for (int step = 0; step < 16; ++step)
                {
                    g.setColour(VEMLO_DISPLAY_BACKGROUND);
                    // Bars stand 256 + 16 = 272 pixels apart and a step is 16 wide, 15 of them
                    // painted. The columns start at 11, two pixels under the bar's 9.
                    g.fillRect(16 + panel * 272 + step * 16, y + 11, 15, 30);
                }
        });
    // The columns end at 11 + 30 = 41. They are no components, so the row has to be told its
    // height.
    page.rowHeight = 41;
}

/** A small library in a support folder of its own, with the lists' models, for the sheet's life. */
struct Library
{
    Library()
    {
        const char* banks[] = { "Bass", "Factory", "Keys", "Leads and Long Evolving Textures", "Pads",
                                "Sequences", "User", "Vintage" };
        const char* names[] = { "Deep Sub", "Warm Pad", "Glass Keys", "Acid Line", "Slow Strings" };
        int n = 0;
        for (const char* bank : banks)
            for (int i = 0; i < 2; ++i, ++n)
                rig.writePreset(bank, juce::String(names[n % 5]) + " " + juce::String(n + 1),
                                *presets::presetDocument());
        rig.manager.initialize();
        rig.manager.addBankFilter("Factory");
    }
    // Declared ahead of the two models because they take its manager's address: it is built before
    // them and destroyed after them.
    presets::PresetRig rig;
    PresetFolderListBoxModel bankRows { &rig.manager };
    PresetListBoxModel presetRows { &rig.manager };
};

void browser(Page& page, Library& library)
{
    page.caption("Bank list (Factory filtered, a long name squeezed), preset list, search field: empty, holding text");
    auto& banks = page.place(std::make_unique<FolderListBox>("banks", &library.bankRows, &library.rig.manager), 182,
                             155);
    banks.setRowHeight(22);
    banks.setMultipleSelectionEnabled(true);
    juce::SparseSet<int> rows;
    // The bank filter lives in the manager, not in the list. Its rows are copied into the list's
    // selection, so that the filtered bank is drawn as selected.
    library.rig.manager.getSelectedBankIndexes(rows);
    banks.setSelectedRows(rows);
    banks.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colour(212, 212, 212));
    banks.updateContent();

    auto& list = page.place(std::make_unique<QorlListBox>("presets", &library.presetRows), 200, 155);
    list.setRowHeight(20);
    list.updateContent();
    list.selectRow(1);

    page.place(std::make_unique<Spotlight>(), 185, 20);
    page.place(std::make_unique<Spotlight>(), 185, 20).setText("warm pad");
}

void images(Page& page)
{
    page.caption("Images, four times their size (the search field at its own size)");
    page.newRow();
    int x = 16;
    const int y = page.y;
    int tallest = 0;
    std::vector<VemloImageRow> rows;
    appendDisplayImageRows(rows);
    for (const auto& row : rows)
    {
        const auto image = juce::ImageCache::getFromMemory(row.name, (int)std::strlen(row.name) + 1);
        // An image wider than 100 pixels stays at its own size; four times that would take over
        // 400 of the page's 1000. One 24 wide becomes 96 and moves x on by 112.
        const int scale = image.getWidth() > 100 ? 1 : 4;
        const int w = image.getWidth() * scale, h = image.getHeight() * scale;
        // Copies the position and size as they stand in this pass; by reference they would be gone
        // when the page is painted. The copied juce::Image shares its pixels and keeps them alive.
        page.extras.push_back(
            [=](juce::Graphics& g)
            {
                g.setColour(juce::Colour(60, 60, 60));
                g.fillRect(x - 2, y - 2, w + 4, h + 4);
                // The low quality setting picks the nearest pixel, so the enlarged images keep
                // hard edges instead of blurring.
                g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
                g.setColour(juce::Colours::white.darker(0.3f));
                // The last argument makes the image a mask: its alpha channel is filled with the
                // darkened white set above, and its own colours are not used.
                g.drawImage(image, x, y, w, h, 0, 0, image.getWidth(), image.getHeight(), true);
            });
        x += w + 16;
        tallest = juce::jmax(tallest, h);
    }
    // Drawn images do not count as placed widgets. Without this finish would end the page above
    // them.
    page.rowHeight = tallest;
}
} // namespace

juce::Image paintDisplaySheet(gui::EditorTestProcessor& processor, QorlEditorInterface& editor)
{
    // Declared before the page, so the page and its lists go first and the models they point to
    // are still there.
    Library library;
    Page page(1000);
    keyboards(page, editor);
    curveEditors(page, processor, editor);
    displays(page, processor, editor);
    sequencerBars(page, processor, editor);
    browser(page, library);
    images(page);
    // Settles the height after the last row; the snapshot takes in only what lies within the
    // bounds.
    page.finish();
    return gui::snapshot(page);
}
