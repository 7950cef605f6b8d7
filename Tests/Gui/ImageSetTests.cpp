// The editor's images: every name of the table is painted and found where widgets look for it,
// filmstrip frames are painted one by one at their positions, and a test's own image wins.

#include "Common/GUI/Images/Vemlo_ImageSet.h"
#include "Common/GUI/Images/Vemlo_ImagesData.h"
#include "Gui/GuiRig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
bool hasInk(const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 0)
                return true;
    return false;
}

/** Fills its frame with a grey whose level is the frame's position, and marks the frame's corner. */
void paintPositionProbe(juce::Graphics& g, int width, int height, float position)
{
    g.fillAll(juce::Colour::greyLevel(position));
    g.setColour(juce::Colours::red);
    g.fillRect(0, 0, 1, 1);
    g.fillRect(width - 1, height - 1, 1, 1);
}
} // namespace

TEST(ImageSet, EveryImageIsPaintedUnderItsNameWithInkInEveryFrame)
{
    gui::ScopedLook scope;
    std::set<std::string> names;
    for (const auto& row : VemloImageSet::getRows())
    {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second) << "names are unique";
        const juce::Image image =
            juce::ImageCache::getFromMemory(row.name, static_cast<int>(std::strlen(row.name) + 1));
        ASSERT_TRUE(image.isValid()) << "what a widget loads";
        EXPECT_EQ(image.getWidth(), row.frameWidth);
        EXPECT_EQ(image.getHeight(), row.frameHeight * row.frames);
        for (int frame = 0; frame < row.frames; ++frame)
            EXPECT_TRUE(hasInk(image, { 0, frame * row.frameHeight, row.frameWidth, row.frameHeight }))
                << "frame " << frame;
    }
}

TEST(ImageSet, AFilmstripPaintsEachFrameInItsOwnBandAtItsPosition)
{
    const VemloImageRow strip { "probe", 6, 4, 3, paintPositionProbe };
    const juce::Image image = VemloImageSet::paint(strip);
    ASSERT_EQ(image.getHeight(), 12);
    const float positions[] = { 0.0f, 0.5f, 1.0f };
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const int top = frame * 4;
        EXPECT_EQ(image.getPixelAt(2, top + 2).getARGB(), juce::Colour::greyLevel(positions[frame]).getARGB());
        EXPECT_EQ(image.getPixelAt(0, top).getARGB(), juce::Colours::red.getARGB()) << "the frame's own origin";
        EXPECT_EQ(image.getPixelAt(5, top + 3).getARGB(), juce::Colours::red.getARGB()) << "the frame's own corner";
    }
}

TEST(ImageSet, AnImageAlreadyInTheCacheIsKeptAndUsed)
{
    // The recipe for tests that replace an image: let the cache drop what nobody holds, add the
    // replacement under the name's address, then make the look.
    juce::ImageCache::releaseUnusedImages();
    juce::Image pattern(juce::Image::ARGB, 14, 14, true);
    pattern.setPixelAt(1, 1, juce::Colours::white);
    juce::ImageCache::addImageToCache(pattern, VemloImageSet::cacheKey(ImagesData::vemloclose_png));
    {
        gui::ScopedLook scope;
        const juce::Image loaded =
            juce::ImageCache::getFromMemory(ImagesData::vemloclose_png, ImagesData::vemloclose_pngSize);
        EXPECT_EQ(loaded.getPixelAt(1, 1).getARGB(), 0xffffffffu);
        EXPECT_EQ(loaded.getPixelAt(6, 6).getAlpha(), 0) << "not the painted symbol";
    }
    pattern = {};
    juce::ImageCache::releaseUnusedImages();
}
