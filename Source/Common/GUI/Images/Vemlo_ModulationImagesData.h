#pragma once

// The names of the images of the modulation panels, in the way of Vemlo_ImagesData.h: each name is
// an array whose address keys the painted image in the cache, and whose size is the name's.

namespace ImagesData
{
// The LFO wave selector's sideways arrow (16 x 5, mask): a shape area can be dragged left and right.
inline constexpr char lfodisplmovearrow_png[] = "lfodisplmovearrow_png";
inline constexpr int lfodisplmovearrow_pngSize = sizeof(lfodisplmovearrow_png);
// The LFO panel's captions of its two bar sliders, pixel words (masks): "fade in" (29 x 7) and
// "delay" (24 x 7).
inline constexpr char fadein_png[] = "fadein_png";
inline constexpr int fadein_pngSize = sizeof(fadein_png);
inline constexpr char delay_png[] = "delay_png";
inline constexpr int delay_pngSize = sizeof(delay_png);
} // namespace ImagesData
