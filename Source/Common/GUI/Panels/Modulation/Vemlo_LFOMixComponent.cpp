/*
 * Mixes two wave tables into one curve and paints it with the play position. A change of table,
 * mix, phase or size goes through rebuild, which asks getWaveY for each pixel column and strokes
 * the curve into an image. Paint uses that image only as a mask for the current colour, so colour,
 * opacity and position need no redrawing of the curve. Nothing here calls repaint itself.
 */
#include "Common/GUI/Panels/Modulation/Vemlo_LFOMixComponent.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "Modules/WavetableLfoTables.h"

namespace
{
/** Entry of a table of one cycle of `count` points (and one closing point) at `position`, which
    lies within 0..2 cycles. */
int entryAt(float position, int count)
{
    int i = (int)position;
    // One cycle at most is taken off, hence the limit of 2 cycles. With a count of 256, 300
    // becomes 44, while 256 stays on the closing point.
    if (i > count)
        i -= count;
    return juce::jlimit(0, count, i);
}
} // namespace

LFOMixComponent::LFOMixComponent(juce::Colour waveColour) : colour(waveColour)
{
    setInterceptsMouseClicks(false, false);
}

void LFOMixComponent::setData(int i, const float* table)
{
    if (i != 0 && i != 1)
        return;
    tables[i] = table;
    rebuild();
}

void LFOMixComponent::setFader(float value)
{
    fader = value;
    rebuild();
}

void LFOMixComponent::setPhase(int i, float phase)
{
    if (i != 0 && i != 1)
        return;
    phases[i] = phase;
    rebuild();
}

void LFOMixComponent::setCurrentPosition(float position)
{
    positionFraction = juce::jlimit(0.0f, 255.0f, position) / 255.0f;
    // In a width of 200, position 51 is the fraction 0.2 and pixel 40.
    positionInPixels = juce::jlimit(0, getWidth(), (int)((float)getWidth() * positionFraction));
}

void LFOMixComponent::resized()
{
    // A JUCE image needs sides of at least 1, even while the component is still empty.
    waveImage = juce::Image(juce::Image::ARGB, juce::jmax(1, getWidth()), juce::jmax(1, getHeight()), true);
    rebuild();
}

float LFOMixComponent::getWaveY(int x) const
{
    if (tables[0] == nullptr || tables[1] == nullptr || getWidth() <= 0)
        return 0.0f;
    constexpr int count = wavetableLfoCycleLength;
    // Leaves 2 pixels free above and below. At height 104 the centre is 52 and half is 50, so a
    // table value of 1 lands on y 2 and -1 on y 102.
    const float h = (float)(getHeight() - 4);
    const float half = h / 2.0f;
    const float centre = (float)(int)(2.0f + h / 2.0f);
    const float step = (float)count / (float)getWidth();
    // The phase adds up to one cycle and the column less than one, which keeps the position within
    // what entryAt accepts.
    const int i1 = entryAt(phases[0] * (float)count + step * (float)x, count);
    const int i2 = entryAt(phases[1] * (float)count + step * (float)x, count);
    return fader * (centre - tables[0][i1] * half) + (1.0f - fader) * (centre - tables[1][i2] * half);
}

void LFOMixComponent::rebuild()
{
    // Until both tables and an image are there nothing is drawn, so the setters and the first
    // resize may come in any order.
    if (tables[0] == nullptr || tables[1] == nullptr || !waveImage.isValid())
        return;
    waveImage.clear(waveImage.getBounds());
    juce::Path path;
    for (int x = 0; x < getWidth(); ++x)
    {
        const juce::Point<float> point((float)x, getWaveY(x));
        if (x == 0)
            path.startNewSubPath(point);
        else
            path.lineTo(point);
    }
    juce::Graphics g(waveImage);
    g.setColour(juce::Colours::white);
    g.strokePath(path, juce::PathStrokeType(1.5f));
}

void LFOMixComponent::paint(juce::Graphics& g)
{
    g.fillAll(VEMLO_DISPLAY_BACKGROUND);
    if (!waveImage.isValid())
        return;
    if (!getEnablement())
    {
        // Opacity 1 gives full alpha and 0 gives half, so a disabled wave never fades out
        // completely.
        g.setColour(colour.withAlpha(0.5f * getOpacity() + 0.5f));
        g.drawImageAt(waveImage, 0, 0, true);
        return;
    }
    g.setColour(colour.darker(5.0f));
    g.drawImageAt(waveImage, 0, 0, true);
    if (positionInPixels <= 0)
        return;
    // What has played brightens from dark at the start to the full colour at the play position.
    juce::Graphics::ScopedSaveState state(g);
    // The clip keeps the bright copy left of the play position; the dark wave drawn before stays
    // visible to its right.
    g.reduceClipRegion(0, 0, positionInPixels, getHeight());
    g.setGradientFill(juce::ColourGradient(colour.darker(10.0f), 0.0f, 0.0f, colour, (float)positionInPixels, 0.0f,
                                           false));
    g.drawImageAt(waveImage, 0, 0, true);
}
