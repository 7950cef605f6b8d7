#pragma once

// What the module panel sheets share: a page that lays components out in captioned rows, and the
// caption drawing.

#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

namespace sheet
{
inline void drawCaption(juce::Graphics& g, const juce::String& text, int x, int y, int width = 600)
{
    g.setColour(VEMLO_TEXT_DISABLED);
    g.setFont(QorlLookAndFeel::getDefaultFontManager().GetLabelFont());
    g.drawText(text, x, y, width, 16, juce::Justification::centredLeft);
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

} // namespace sheet
