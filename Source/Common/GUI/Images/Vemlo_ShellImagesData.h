#pragma once

// The names of the editor shell's images (the page panel's header, the output meters, the tool
// bar's captions and the bottom bar's separators), in the way of Vemlo_ImagesData.h: each is an
// array whose address keys the painted image in the image cache (Vemlo_ImageSet.h). Painted by
// Vemlo_ShellImages.cpp.
namespace ImagesData
{
// The page panel's header: a shadow falling over the module grid (990 x 15, black, drawn at 0.75)
// and the strip whose three bottom rows (10 to 12) edge the black band above the page (990 x 13).
inline constexpr char separateshadow_png[] = "separateshadow_png";
inline constexpr int separateshadow_pngSize = sizeof(separateshadow_png);
inline constexpr char separateminimizeright_png[] = "separateminimizeright_png";
inline constexpr int separateminimizeright_pngSize = sizeof(separateminimizeright_png);

// An output level meter (50 x 8), in its own colours: drawn dim whole, and lit up to the level.
inline constexpr char levelmeter_png[] = "levelmeter_png";
inline constexpr int levelmeter_pngSize = sizeof(levelmeter_png);

// The tool bar's captions, pixel words: "midi" over "channel" (33 x 17, a mask the bar tints) and
// "master" (29 x 7, white, drawn at 0.3), both standing at their image's right edge.
inline constexpr char midich_png[] = "midich_png";
inline constexpr int midich_pngSize = sizeof(midich_png);
inline constexpr char master_png[] = "master_png";
inline constexpr int master_pngSize = sizeof(master_png);

// The bottom bar's separator between the page tabs (1 x 27): a mask, brightest in the middle.
inline constexpr char lowerbottomlines_png[] = "lowerbottomlines_png";
inline constexpr int lowerbottomlines_pngSize = sizeof(lowerbottomlines_png);
} // namespace ImagesData
