#pragma once

// The names of the images of the module panels, their slots and knobs, the panel and page buttons,
// the toggles, the fader frames and the word-mark, in the way of Vemlo_ImagesData.h: each name is an
// array whose address keys the painted image in the cache, and whose size is the name's.

// One name: the array `name_png` holding its own text, and `name_pngSize`.
#define VEMLO_PANEL_IMAGE(name)                                                                                        \
    inline constexpr char name##_png[] = #name "_png";                                                                 \
    inline constexpr int name##_pngSize = sizeof(name##_png);

namespace ImagesData
{
// Knob filmstrips: 128 frames side by side, frame k showing the value k / 127; the knob copies the
// visible square from 5 pixels in from the frame's corner. Drawn in their own colours.
// Small (frames 34 x 34, knob 24 x 24): bipolar and unipolar, active / bypass / highlight, and the
// black-and-white master knob.
VEMLO_PANEL_IMAGE(bipolaractive245)
VEMLO_PANEL_IMAGE(bipolardeactive245)
VEMLO_PANEL_IMAGE(bipolarhighlight245)
VEMLO_PANEL_IMAGE(omnipolaractive245)
VEMLO_PANEL_IMAGE(omnipolardeactive245)
VEMLO_PANEL_IMAGE(omnipolarhighlight245)
VEMLO_PANEL_IMAGE(omnipolarmasterbwactive245)
// Medium (frames 42 x 42, knob 32 x 32).
VEMLO_PANEL_IMAGE(renderbipolaractive)
VEMLO_PANEL_IMAGE(renderbipolarbypass)
VEMLO_PANEL_IMAGE(renderbipolarhighlight)
VEMLO_PANEL_IMAGE(renderomniactive)
VEMLO_PANEL_IMAGE(renderomnibypass)
VEMLO_PANEL_IMAGE(renderomnihighlight)
// Large (frames 48 x 48, knob 38 x 38).
VEMLO_PANEL_IMAGE(renderbipolaractive38)
VEMLO_PANEL_IMAGE(renderbipolarbypass38)
VEMLO_PANEL_IMAGE(renderbipolarhighlight38)
VEMLO_PANEL_IMAGE(renderomniactive38)
VEMLO_PANEL_IMAGE(renderomnibypass38)
VEMLO_PANEL_IMAGE(renderomnihighlight38)

// The module slot: its on/off switch (10 x 11, own colours; its silhouette when off) and the three
// background layers (own colours, white: the slot sets their alpha): the panel shape (356 x 188), the
// top line (356 x 1) and the top gradient (356 x 50).
VEMLO_PANEL_IMAGE(moduleswitch)
VEMLO_PANEL_IMAGE(modulebgshape)
VEMLO_PANEL_IMAGE(modulebgline)
VEMLO_PANEL_IMAGE(modulebggradient)

// Panel buttons, masks: the sequencer's note toggle (on 20 x 9: a box with the word cut out; off
// 18 x 7: the word) and the pixel words "random" (30 x 7) and "reset" (23 x 7).
VEMLO_PANEL_IMAGE(noteinverted)
VEMLO_PANEL_IMAGE(note)
VEMLO_PANEL_IMAGE(randomw)
VEMLO_PANEL_IMAGE(reset)

// Page buttons, masks: the preset button's field (204 x 22) and the browser's plus (8 x 8).
VEMLO_PANEL_IMAGE(headermenufull)
VEMLO_PANEL_IMAGE(browseradd)

// Image toggles: the single button's recess (41 x 16, own colours) and its masks (shape, top and
// pressed gradients, top and pressed lights), and those of the joined pair's halves with the pair's
// recess (81 x 16, own colours).
VEMLO_PANEL_IMAGE(subbtnbg)
VEMLO_PANEL_IMAGE(subbtnshape)
VEMLO_PANEL_IMAGE(subbtngradient)
VEMLO_PANEL_IMAGE(subbtngradientreverse)
VEMLO_PANEL_IMAGE(subbtnlight)
VEMLO_PANEL_IMAGE(subbtnlightreverse)
VEMLO_PANEL_IMAGE(syncsubbtnbg)
VEMLO_PANEL_IMAGE(syncsubbtnshapeleft)
VEMLO_PANEL_IMAGE(syncsubbtnshaperight)
VEMLO_PANEL_IMAGE(syncsubbtngradientleft)
VEMLO_PANEL_IMAGE(syncsubbtngradientright)
VEMLO_PANEL_IMAGE(syncsubbtngradientleftr)
VEMLO_PANEL_IMAGE(syncsubbtngradientrghtr)
VEMLO_PANEL_IMAGE(syncsubbtnlightleft)
VEMLO_PANEL_IMAGE(syncsubbtnlightright)
VEMLO_PANEL_IMAGE(syncsubbtnlightleftrev)
VEMLO_PANEL_IMAGE(syncsubbtnlightrightrev)

// The fader frames' captions, the pixel words "mix" and "out" (11 x 7), masks (their corner pixel,
// `superpixel`, is the displays' one: Vemlo_DisplayImagesData.h).
VEMLO_PANEL_IMAGE(mix)
VEMLO_PANEL_IMAGE(out)

// The word-mark "Vemlo" (101 x 24), in its own colours.
VEMLO_PANEL_IMAGE(headerlogo)
} // namespace ImagesData

#undef VEMLO_PANEL_IMAGE
