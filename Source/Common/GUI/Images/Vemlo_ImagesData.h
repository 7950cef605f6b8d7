#pragma once

// The names of the editor's images. Every image is painted by our own code (Vemlo_ImageSet.h says
// how and when); a widget loads one as it would an embedded PNG:
//
//     juce::ImageCache::getFromMemory(ImagesData::vemloclose_png, ImagesData::vemloclose_pngSize)
//
// The image cache keys on the address passed, so each name is a distinct array whose address is
// the key (inline: one address in every unit) and whose text is the image's name. The sizes are
// those of the names, not of any PNG data: nothing is decoded.
namespace ImagesData
{
// Window and field buttons: white masks on transparent, drawn filled with a flat colour.
inline constexpr char vemloclose_png[] = "vemloclose_png";
inline constexpr int vemloclose_pngSize = sizeof(vemloclose_png);
inline constexpr char vemlomaximise_png[] = "vemlomaximise_png";
inline constexpr int vemlomaximise_pngSize = sizeof(vemlomaximise_png);
inline constexpr char vemlominimise_png[] = "vemlominimise_png";
inline constexpr int vemlominimise_pngSize = sizeof(vemlominimise_png);
inline constexpr char browserdelete_png[] = "browserdelete_png";
inline constexpr int browserdelete_pngSize = sizeof(browserdelete_png);

// Modulation source socket and its highlight: masks drawn in the source's cable colour.
inline constexpr char vemloalpha_png[] = "vemloalpha_png";
inline constexpr int vemloalpha_pngSize = sizeof(vemloalpha_png);
inline constexpr char modsourcehighlight_png[] = "modsourcehighlight_png";
inline constexpr int modsourcehighlight_pngSize = sizeof(modsourcehighlight_png);
} // namespace ImagesData
