#pragma once

// The names of the images of the curve displays, the waveform switch, the browser's lists and its search field, in the
// way Vemlo_ImagesData.h names the others: each is an array whose address keys the painted image
// in the image cache (Vemlo_ImageSet.h). Painted by Vemlo_DisplayImages.cpp.
namespace ImagesData
{
// One opaque white pixel: a display's corner highlight, drawn as a mask.
inline constexpr char superpixel_png[] = "superpixel_png";
inline constexpr int superpixel_pngSize = sizeof(superpixel_png);

// The waveform switch's buttons, with the oscillator-switch skin of Vemlo_WidgetImagesData.h: the
// highlight line of a pressed button along its bottom edge, and the four waveform icons. Masks.
inline constexpr char oscswitch_btnlight_reverse_png[] = "oscswitch_btnlight_reverse_png";
inline constexpr int oscswitch_btnlight_reverse_pngSize = sizeof(oscswitch_btnlight_reverse_png);
inline constexpr char oscswitch_btn_icon_sine_png[] = "oscswitch_btn_icon_sine_png";
inline constexpr int oscswitch_btn_icon_sine_pngSize = sizeof(oscswitch_btn_icon_sine_png);
inline constexpr char oscswitch_btn_icon_saw_png[] = "oscswitch_btn_icon_saw_png";
inline constexpr int oscswitch_btn_icon_saw_pngSize = sizeof(oscswitch_btn_icon_saw_png);
inline constexpr char oscswitch_btn_icon_rect_png[] = "oscswitch_btn_icon_rect_png";
inline constexpr int oscswitch_btn_icon_rect_pngSize = sizeof(oscswitch_btn_icon_rect_png);
inline constexpr char oscswitch_btn_icon_tri_png[] = "oscswitch_btn_icon_tri_png";
inline constexpr int oscswitch_btn_icon_tri_pngSize = sizeof(oscswitch_btn_icon_tri_png);

// The framed list's corners, 3 x 3 quarter arcs: masks.
inline constexpr char headermenutopleft_png[] = "headermenutopleft_png";
inline constexpr int headermenutopleft_pngSize = sizeof(headermenutopleft_png);
inline constexpr char headermenutopright_png[] = "headermenutopright_png";
inline constexpr int headermenutopright_pngSize = sizeof(headermenutopright_png);
inline constexpr char headermenubottomleft_png[] = "headermenubottomleft_png";
inline constexpr int headermenubottomleft_pngSize = sizeof(headermenubottomleft_png);
inline constexpr char headermenubottomright_png[] = "headermenubottomright_png";
inline constexpr int headermenubottomright_pngSize = sizeof(headermenubottomright_png);

// A bank row's folder icon: a mask in the row's text colour.
inline constexpr char browserfolder_png[] = "browserfolder_png";
inline constexpr int browserfolder_pngSize = sizeof(browserfolder_png);
// The search field's background, 185 x 20, with its magnifier: drawn as it is.
inline constexpr char browserfilterfield_png[] = "browserfilterfield_png";
inline constexpr int browserfilterfield_pngSize = sizeof(browserfilterfield_png);
} // namespace ImagesData
