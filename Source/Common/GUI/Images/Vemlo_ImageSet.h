#pragma once

// How the editor gets its images. Every image is painted by code in this folder, once, when the
// instrument's look and feel is made, and put into JUCE's image cache under its ImagesData name;
// widgets then load it with juce::ImageCache::getFromMemory as if it were embedded PNG data. No
// image file is stored anywhere.
//
// The set is one table (Vemlo_ImageTable.cpp): a row per image with its name, the size of one frame,
// the number of frames and the painter. A filmstrip (a knob's 128 positions) is one row whose frames
// are stacked top to bottom, each painted by the same painter at its position 0..1. To add an image:
// declare its name in Vemlo_ImagesData.h, write its painter (Vemlo_ImagePainters.h lists them, one
// source file per family), and add its row.
//
// One visual language: dark greys and the palette's colours, shapes on whole pixels so edges stay
// crisp at 1 px, masks (white on transparent) wherever a widget tints the image itself.
//
// Tests replace an image by putting their own into the cache under the name's address before the
// look is made; the set then keeps theirs and paints only the names the cache does not hold:
//     juce::ImageCache::releaseUnusedImages(); // drops the images no look holds any more
//     juce::ImageCache::addImageToCache(pattern, VemloImageSet::cacheKey(ImagesData::knob_png));

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Paints one frame into (0, 0, width, height); `position` is frame / (frames - 1), 0 for a single
    frame. Painters only draw shapes: no state, no files, and no text (they run while the look is
    being made, before its fonts answer; text belongs to the widgets, in their role fonts). */
using VemloImagePainter = void (*)(juce::Graphics& g, int width, int height, float position);

/** One image of the set. `name` is the ImagesData array whose address keys the image. */
struct VemloImageRow
{
    const char* name;
    int frameWidth;
    int frameHeight;
    int frames;
    VemloImagePainter painter;
};

/** Puts every image of the table into the image cache and holds a reference to each, so the cache
    keeps them while the set lives (it drops an image nobody else holds after a few seconds). Owned by
    the instrument's look and feel. Message thread only. */
class VemloImageSet
{
public:
    /** Paints the rows whose names the cache does not hold yet; keeps what it finds for the others. */
    VemloImageSet();

    /** The whole table, in order. */
    static const std::vector<VemloImageRow>& getRows();
    /** A new image of `row`, painted now, frames stacked top to bottom. */
    static juce::Image paint(const VemloImageRow& row);
    /** The cache key of the image named `name`: its address, as getFromMemory uses it. */
    static juce::int64 cacheKey(const char* name) noexcept { return (juce::int64)(juce::pointer_sized_int)name; }

    int getNumImages() const noexcept { return static_cast<int>(images.size()); }

private:
    std::vector<juce::Image> images;
};
