/*
 * Walks the table in order and collects one image per row, painting and caching a row only when
 * the cache has nothing valid under its key. Painting stacks the frames downwards in one bitmap
 * that starts transparent.
 */
#include "Common/GUI/Images/Vemlo_ImageSet.h"

VemloImageSet::VemloImageSet()
{
    for (const auto& row : getRows())
    {
        juce::Image image = juce::ImageCache::getFromHashCode(cacheKey(row.name));
        if (!image.isValid())
        {
            image = paint(row);
            juce::ImageCache::addImageToCache(image, cacheKey(row.name));
        }
        images.push_back(image);
    }
}

juce::Image VemloImageSet::paint(const VemloImageRow& row)
{
    juce::Image image(juce::Image::ARGB, row.frameWidth, row.frameHeight * row.frames, true);
    juce::Graphics g(image);
    for (int frame = 0; frame < row.frames; ++frame)
    {
        juce::Graphics::ScopedSaveState state(g);
        // The clip is set before the origin moves, while coordinates are still the strip's, and
        // stops a painter spilling into neighbouring frames.
        g.reduceClipRegion(0, frame * row.frameHeight, row.frameWidth, row.frameHeight);
        g.setOrigin(0, frame * row.frameHeight);
        // With 5 frames, frame 2 gets 2 / 4 = 0.5; a single frame would divide by zero, so it
        // takes 0.
        const float position = row.frames > 1 ? static_cast<float>(frame) / static_cast<float>(row.frames - 1) : 0.0f;
        row.painter(g, row.frameWidth, row.frameHeight, position);
    }
    return image;
}
