// Widgets laid out as a player meets them, each in the states worth looking at, on the editor's
// dark grey, with a caption over each row.

#include "Gui/Sheet/DisplaySheet.h"

#include "Common/GUI/Images/Vemlo_DisplayImages.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "GUI/Widgets/Qorl_KeyboardComponent.h"
#include "GUI/Widgets/Qorl_LoopSelection.h"
#include "GUI/Widgets/Qorl_Spotlight.h"
#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageCodes.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
class Page : public juce::Component
{
public:
    explicit Page(int width) { setSize(width, 100); }

    void caption(const juce::String& text)
    {
        newRow();
        captions.push_back({ text, y });
        y += 18;
    }
    template <typename C> C& place(std::unique_ptr<C> component, int width, int height)
    {
        component->setBounds(x, y, width, height);
        addAndMakeVisible(*component);
        x += width + 16;
        rowHeight = juce::jmax(rowHeight, height);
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

    std::vector<std::function<void(juce::Graphics&)>> extras;
    int x = 16, y = 12;
    int rowHeight = 0;

private:
    std::vector<std::pair<juce::String, int>> captions;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

void lightKey(KeyboardComponent& keyboard, int note)
{
    QorlMessage message;
    message.messageCode = QorlMessageCode::noteOn;
    message.intValue1 = 1;
    message.intValue2 = note;
    keyboard.handleQorlMessage(&message);
}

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
    keyboard.setKeyWidth(8.0f);
    for (const int note : { 60, 64, 67, 82 })
        lightKey(keyboard, note);
    keyboard.mouseMove(hoverAt(keyboard, (float)keyboard.getKeyStartPosition(74) + 3.0f, 35.0f));

    page.caption("Key width 16 with scroll buttons and octave labels; vertical, facing left and right");
    auto& wide = page.place(std::make_unique<KeyboardComponent>(&editor, KeyboardComponent::horizontal), 600, 60);
    wide.setKeyWidth(16.0f);
    wide.setLowestVisibleKey(36);
    lightKey(wide, 49);
    wide.mouseExit(hoverAt(wide, -5.0f, -5.0f));
    for (const int orientation : { KeyboardComponent::verticalFacingLeft, KeyboardComponent::verticalFacingRight })
    {
        auto& vertical = page.place(std::make_unique<KeyboardComponent>(&editor, orientation), 42, 120);
        vertical.setKeyWidth(8.0f);
        vertical.setAvailableRange(48, 71);
        lightKey(vertical, 61);
        vertical.mouseExit(hoverAt(vertical, -5.0f, -5.0f));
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
        processor.engine.parameters->setParameter(243, (float)loop.first / 15.0f);
        processor.engine.parameters->setParameter(244, (float)loop.last / 15.0f);
        auto& bar =
            page.place(std::make_unique<QorlLoopSelection>(&editor, 243, 244, 0, MODULATION1_CONNECTION_COLOR), 256, 9);
        if (loop.hovered)
            bar.mouseEnter(hoverAt(bar, 20.0f, 4.0f));
    }
    const int y = page.y;
    page.extras.push_back(
        [y](juce::Graphics& g)
        {
            // The step columns the bar stands over, as the sequencer panel draws them below it.
            for (int panel = 0; panel < 3; ++panel)
                for (int step = 0; step < 16; ++step)
                {
                    g.setColour(VEMLO_DISPLAY_BACKGROUND);
                    g.fillRect(16 + panel * 272 + step * 16, y + 11, 15, 30);
                }
        });
    page.rowHeight = 41;
}

void browser(Page& page)
{
    page.caption("Search field: empty, holding text");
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
        const int scale = image.getWidth() > 100 ? 1 : 4;
        const int w = image.getWidth() * scale, h = image.getHeight() * scale;
        page.extras.push_back(
            [=](juce::Graphics& g)
            {
                g.setColour(juce::Colour(60, 60, 60));
                g.fillRect(x - 2, y - 2, w + 4, h + 4);
                g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
                g.setColour(juce::Colours::white.darker(0.3f));
                g.drawImage(image, x, y, w, h, 0, 0, image.getWidth(), image.getHeight(), true);
            });
        x += w + 16;
        tallest = juce::jmax(tallest, h);
    }
    page.rowHeight = tallest;
}
} // namespace

juce::Image paintDisplaySheet(gui::EditorTestProcessor& processor, QorlEditorInterface& editor)
{
    Page page(1000);
    keyboards(page, editor);
    sequencerBars(page, processor, editor);
    browser(page);
    images(page);
    page.finish();
    return gui::snapshot(page);
}
