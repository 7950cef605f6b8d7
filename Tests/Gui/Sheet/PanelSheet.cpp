// The module panel sheets: the panel images, the knob styles, a module panel in its slot and the
// panel's buttons and toggles, painted for a person to look at.

#include "Gui/Sheet/PanelSheet.h"

#include "Common/GUI/Images/Vemlo_DisplayImagesData.h"
#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Gui/GuiRig.h"

#include <cstdio>
#include <cstring>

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

void caption(juce::Graphics& g, const juce::String& text, int x, int y, int width = 600)
{
    g.setColour(VEMLO_TEXT_DISABLED);
    g.setFont(captionFont());
    g.drawText(text, x, y, width, 16, juce::Justification::centredLeft);
}

/** Each knob strip at the values 0, 0.25, 0.5, 0.75 and 1, twice its size, one strip per row. */
juce::Image paintKnobStrips()
{
    using namespace ImagesData;
    const char* strips[] = { bipolaractive245_png,           bipolardeactive245_png,     bipolarhighlight245_png,
                             omnipolaractive245_png,         omnipolardeactive245_png,   omnipolarhighlight245_png,
                             omnipolarmasterbwactive245_png, renderbipolaractive_png,    renderbipolarbypass_png,
                             renderbipolarhighlight_png,     renderomniactive_png,       renderomnibypass_png,
                             renderomnihighlight_png,        renderbipolaractive38_png,  renderbipolarbypass38_png,
                             renderbipolarhighlight38_png,   renderomniactive38_png,     renderomnibypass38_png,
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
        caption(g, juce::String(name).upToLastOccurrenceOf("_png", false, false) + ": 0, 0.25, 0.5, 0.75, 1", 16, y);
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
        caption(g, juce::String(name).upToLastOccurrenceOf("_png", false, false), x, y, w + 40);
        g.setColour(juce::Colours::black);
        g.fillRect(x - 1, y + 17, w + 2, h + 2);
        g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
        g.drawImage(image, x, y + 18, w, h, 0, 0, image.getWidth(), image.getHeight());
        x += juce::jmax(w, 80) + 16;
        rowHeight = juce::jmax(rowHeight, h + 18);
    }
    return sheet.getClippedImage({ 0, 0, width, y + rowHeight + 16 });
}
} // namespace

bool writePanelSheets(gui::EditorTestProcessor&, QorlEditorInterface&, const juce::File& folder)
{
    bool written = writePng(paintPanelImages(), folder.getChildFile("panel-images.png"));
    written &= writePng(paintKnobStrips(), folder.getChildFile("panel-knob-strips.png"));
    return written;
}
