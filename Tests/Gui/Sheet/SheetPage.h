#pragma once

// What the sheets share: a page that lays components out in captioned rows, the caption drawing,
// and the writing of a sheet into a PNG file.

#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sheet
{
/** Writes `image` into `file` (replacing it) and says so on the standard output; answers whether it
    was written. */
inline bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    const bool written = !stream.failedToOpen() && png.writeImageToStream(image, stream);
    std::printf("%s %s\n", written ? "wrote" : "could not write", file.getFullPathName().toRawUTF8());
    return written;
}

inline void drawCaption(juce::Graphics& g, const juce::String& text, int x, int y, int width = 600)
{
    g.setColour(VEMLO_TEXT_DISABLED);
    g.setFont(QorlLookAndFeel::getDefaultFontManager().GetLabelFont());
    g.drawText(text, x, y, width, 16, juce::Justification::centredLeft);
}

/** Components placed in rows with a caption over each row, on the dark grey; `extras` paint over
    the background after the captions. */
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
    /** Leaves `width` pixels free before the next component of the row. */
    void skip(int width) { x += width; }
    void newRow()
    {
        if (rowHeight > 0)
            y += rowHeight + rowGap;
        rowHeight = 0;
        x = 16;
    }
    /** Ends the last row and fits the height to the rows, with `margin` below them. */
    void finish(int margin = 4)
    {
        newRow();
        setSize(getWidth(), y + margin);
    }
    void paint(juce::Graphics& g) override
    {
        g.fillAll(fill);
        for (const auto& c : captions)
            drawCaption(g, c.first, 16, c.second, getWidth() - 32);
        for (const auto& extra : extras)
            extra(g);
    }

    std::vector<std::function<void(juce::Graphics&)>> extras;
    int x = 16, y = 12;
    int rowHeight = 0;
    /** The space between one row's tallest component and the next row. */
    int rowGap = 14;

private:
    juce::Colour fill;
    std::vector<std::pair<juce::String, int>> captions;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

} // namespace sheet
