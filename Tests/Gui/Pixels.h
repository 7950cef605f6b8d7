#pragma once

// Reading painted pixels back: where the ink is and how strong its strongest pixel is.

#include <juce_graphics/juce_graphics.h>

namespace gui::pixels
{
/** The bounds of every pixel with any alpha; empty when there is none. */
inline juce::Rectangle<int> inkBounds(const juce::Image& image)
{
    juce::Rectangle<int> bounds;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 0)
            {
                const juce::Rectangle<int> pixel(x, y, 1, 1);
                bounds = any ? bounds.getUnion(pixel) : pixel;
                any = true;
            }
    return bounds;
}

inline bool hasInk(const juce::Image& image)
{
    return !inkBounds(image).isEmpty();
}

/** The pixel with the highest alpha (the first of equals, row by row). */
inline juce::Colour brightest(const juce::Image& image)
{
    juce::Colour best = juce::Colours::transparentBlack;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const juce::Colour pixel = image.getPixelAt(x, y);
            if (pixel.getAlpha() > best.getAlpha())
                best = pixel;
        }
    return best;
}

/** The highest red level of the image laid over black (for greys: how light its lightest pixel is). */
inline int lightest(const juce::Image& image)
{
    int level = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            level = juce::jmax(level, (int)juce::Colours::black.overlaidWith(image.getPixelAt(x, y)).getRed());
    return level;
}
} // namespace gui::pixels
