#pragma once

// The names of the images of the parameter widgets and the modulation target socket, in the way of
// Vemlo_ImagesData.h: each name is an array whose address keys the painted image in the cache.
namespace ImagesData
{
// The dark, gradient-lit skin of the oscillator-switch boxes and buttons: a background whose 2 x 2
// corners round the box off (drawn in its own colours), and white masks tinted by the widget.
inline constexpr char oscswitch_btn_bg_png[] = "oscswitch_btn_bg_png";
inline constexpr int oscswitch_btn_bg_pngSize = sizeof(oscswitch_btn_bg_png);
inline constexpr char oscswitch_btn_shape_png[] = "oscswitch_btn_shape_png";
inline constexpr int oscswitch_btn_shape_pngSize = sizeof(oscswitch_btn_shape_png);
inline constexpr char oscswitch_btn_gradient_png[] = "oscswitch_btn_gradient_png";
inline constexpr int oscswitch_btn_gradient_pngSize = sizeof(oscswitch_btn_gradient_png);
inline constexpr char oscswitch_btn_light_png[] = "oscswitch_btn_light_png";
inline constexpr int oscswitch_btn_light_pngSize = sizeof(oscswitch_btn_light_png);
inline constexpr char oscswitch_btn_gradient_reverse_png[] = "oscswitch_btn_gradient_reverse_png";
inline constexpr int oscswitch_btn_gradient_reverse_pngSize = sizeof(oscswitch_btn_gradient_reverse_png);
// The drop-down arrow (a mask, 7 x 4).
inline constexpr char menuarrowwhite_png[] = "menuarrowwhite_png";
inline constexpr int menuarrowwhite_pngSize = sizeof(menuarrowwhite_png);

// The inner shadow of display wells (bar sliders, the amount slider, the curve displays): a mask,
// 320 x 80, darkest along the top and left edges.
inline constexpr char displaysinnershadow_png[] = "displaysinnershadow_png";
inline constexpr int displaysinnershadow_pngSize = sizeof(displaysinnershadow_png);

// The modulation target socket: the amount ring, a horizontal strip of 128 frames 18 pixels apart
// whose 14 x 14 ring stands at (2, 2) of each cell (a mask), and the empty hole in its own colours.
inline constexpr char modwhitealpha_png[] = "modwhitealpha_png";
inline constexpr int modwhitealpha_pngSize = sizeof(modwhitealpha_png);
inline constexpr char modulationhole_png[] = "modulationhole_png";
inline constexpr int modulationhole_pngSize = sizeof(modulationhole_png);
} // namespace ImagesData
