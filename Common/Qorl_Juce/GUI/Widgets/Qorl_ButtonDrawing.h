#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the self-drawn button family shares: images are drawn unscaled, masks are drawn with their
// alpha channel filled with the current colour, colours are white with an alpha.
namespace QorlButtonDrawing
{
/** Loads an embedded image through the image cache by its name array. */
juce::Image load(const char* name, int size);

/** Strokes the outlined buttons' rounded rectangle over (0, 0, w, h): corner 3, 1 pixel wide. */
void strokeOutline(juce::Graphics& g, int w, int h);

/** Draws `image` at (x, y), unscaled, as a mask in the current colour. */
void drawMask(juce::Graphics& g, const juce::Image& image, int x, int y);

/** The image buttons' alpha: 0.3 x opacity + 0.7 under the mouse, + 0.2 otherwise. */
float imageButtonAlpha(float opacity, bool mouseOver);
} // namespace QorlButtonDrawing

/** The raised, three-dimensional skin of the dual filter's switch and the wavetable display's
    arrow buttons: a black body with rounded corners, a face, and light from above, or from below
    while a mouse button is held on the button. Built from the oscillator-switch images, drawn column
    by column so the skin takes any width. The hover and press states are read from the button's
    live mouse state; the toggle state is not drawn. */
class Qorl3DButtonSkin
{
public:
    Qorl3DButtonSkin();

    /** Draws the skin over the whole of `button` at the widget opacity `opacity`. */
    void paint(juce::Graphics& g, const juce::Button& button, float opacity) const;

private:
    /** Draws column `column` of `image` (one pixel wide, the image's height) at (x, 1). */
    static void column(juce::Graphics& g, const juce::Image& image, int column, int x);

    juce::Image background, shape, gradient, light, gradientReverse;
};
