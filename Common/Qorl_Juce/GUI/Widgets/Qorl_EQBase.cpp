/*
 * Paints the combined response of two filter bands with a numbered handle for each, and converts
 * between normalised values, hertz and pixel columns. The values and coefficients are only read
 * here: a derived class fills them and designs the biquads in CalculateCoeffs. From there paint
 * turns each column into a frequency, multiplies the two band magnitudes and plots the result in
 * decibels. Curve and handles share one octave scale, but the handles reach it through a table
 * common to all instances. The bubble lives from openPopup to closePopup, and showInPopup does
 * nothing outside that span.
 */
#include "GUI/Widgets/Qorl_EQBase.h"

#include "Common/GUI/Images/Vemlo_DisplayImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "GUI/Widgets/Qorl_BiquadMagnitude.h"
#include "GUI/Widgets/Qorl_PopupDisplayComponent.h"
#include "Parameters/ParameterInfo.h"

#include <cmath>

namespace
{
// Gain factors in steps of 0.1 up to 1, then in steps of 1 up to 10. The 1.0 is entry 9 of 0..18,
// which puts unity gain exactly at the normalised value 0.5.
constexpr float logMappingTable[19] = { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                        2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f };
constexpr float bandWidthTable[6] = { 1.5f, 2.0f, 4.0f, 8.0f, 16.0f, 20.0f };
/** A handle's reach: a press this close in both directions takes it. */
constexpr int handleReach = 10;

/** Linear interpolation in `table` of `size` entries at the normalised `value`; the ends outside. */
float interpolate(const float* table, int size, float value)
{
    // Both ends return before the index is computed, so table[i + 1] below stays inside the table.
    if (!(value < 1.0f)) // also a value that is not a number
        return table[size - 1];
    if (value < 0.0f)
        return table[0];
    // With the 19 gain entries, 0.25 scales to 4.5: i is 4, t is 0.5, and the result lies halfway
    // between 0.5 and 0.6, at 0.55.
    const float scaled = value * (float)(size - 1);
    const int i = (int)scaled;
    const float t = scaled - (float)i;
    return table[i] * (1.0f - t) + table[i + 1] * t;
}
} // namespace

// Zero until the first constructor runs; each constructor then writes the same numbers again, so
// instances can share it.
float QorlEQBase::sTableParamEqPeakCutOff[numCutOffs] = {};

QorlEQBase::QorlEQBase(QorlEditorInterface* editorInterface)
    : editor(editorInterface),
      cornerPixel(juce::ImageCache::getFromMemory(ImagesData::superpixel_png, ImagesData::superpixel_pngSize)),
      font(QorlLookAndFeel::getDefaultFontManager().GetLabelFont().withHeight(13.0f))
{
    // 140 / 11: the handle table spans the curve's whole frequency range in eleven steps.
    for (int i = 0; i < numCutOffs; ++i)
        sTableParamEqPeakCutOff[i] = 6.875f * std::pow(1.059f, (float)i * 12.727273f);
}

// Defined here because the unique_ptr needs the complete popup type to delete it, and the header
// only declares that type.
QorlEQBase::~QorlEQBase() = default;

// Takes effect at the next openPopup; a bubble already open stays as it is. The host is kept as a
// plain pointer and is not owned.
void QorlEQBase::setPopupDisplayEnabled(bool enabled, juce::Component* host)
{
    popupEnabled = enabled;
    popupHost = host;
}

//==============================================================================
// Values and axes

float QorlEQBase::bandFrequencyHz(float value)
{
    // The exponent is linear in the value, so equal steps are equal frequency ratios: 0.5 gives
    // 6.875 * 1.059^70, about 380 Hz.
    return 6.875f * std::pow(1.059f, 140.0f * value);
}

float QorlEQBase::linearGain(float value)
{
    return interpolate(logMappingTable, 19, value);
}

float QorlEQBase::bandQ(float value)
{
    // Linear between neighbouring entries: 0.5 scales to 2.5, halfway between 4 and 8, so Q is 6.
    return interpolate(bandWidthTable, 6, value);
}

double QorlEQBase::frequencyOfColumn(int x) const
{
    // At a width of 272 an octave is 22 pixels, so column 22 is 8 Hz and column 44 is 16 Hz. Below
    // 12 pixels of width the scale is 0 and the division must be avoided.
    const double perOctave = pixelsPerOctave();
    return perOctave > 0.0 ? 4.0 * std::pow(2.0, x / perOctave) : 4.0;
}

double QorlEQBase::positionForParameterFreq(double value) const
{
    // Interpolates in hertz between table entries, so between two entries the handle's frequency
    // differs from bandFrequencyHz, which is exponential throughout. parameterFreqForPosition has
    // to undo this same interpolation.
    const double hz = interpolate(sTableParamEqPeakCutOff, numCutOffs, (float)value);
    return std::log2(hz / 4.0) * pixelsPerOctave();
}

double QorlEQBase::parameterFreqForPosition(double x) const
{
    const double perOctave = pixelsPerOctave();
    if (perOctave <= 0.0)
        return 0.0;
    // The fraction of x is dropped first, so the result is exact to a whole column only.
    const double hz = 4.0 * std::pow(2.0, std::trunc(x) / perOctave);
    // Finds the last table entry not above hz; the table rises, so the last match is the lower
    // neighbour. Left of the first entry j stays -1 and the result is 0.
    int j = -1;
    for (int i = 0; i < numCutOffs; ++i)
        if (hz >= (double)sTableParamEqPeakCutOff[i])
            j = i;
    if (j < 0)
        return 0.0;
    if (j == numCutOffs - 1)
        return 1.0;
    // At a width of 272, column 100 is about 93.4 Hz, between entry 3 (61.4) and entry 4 (127.3).
    // That is 0.486 of the way, so the result is 3.486 / 11, about 0.317.
    const double low = sTableParamEqPeakCutOff[j], high = sTableParamEqPeakCutOff[j + 1];
    return (j + (hz - low) / (high - low)) / (numCutOffs - 1);
}

juce::Point<int> QorlEQBase::getHandlePosition(int band) const
{
    return { (int)positionForParameterFreq(frequency[band]), (int)((1.0f - gain[band]) * (float)getHeight()) };
}

int QorlEQBase::bandAt(int x, int y) const
{
    // The loop runs on after a hit, so the later band is taken where handles overlap. That is also
    // the one paint draws on top.
    int found = -1;
    for (int band = 0; band < numBands; ++band)
    {
        const auto at = getHandlePosition(band);
        if (std::abs(x - at.x) <= handleReach && std::abs(y - at.y) <= handleReach)
            found = band;
    }
    return found;
}

double QorlEQBase::GetFrequencyResponse(double frequencyHz, int band) const
{
    const auto& c = coeffs[band];
    // The last argument is the frequency as an angle per sample: 22,050 Hz, half the display rate,
    // becomes pi.
    return qorlBiquadMagnitude(c.b0, c.b1, c.b2, c.a1, c.a2, 2.0 * qorlDisplayPi * frequencyHz / displayRateHz);
}

double QorlEQBase::getGlobalResponse(double frequencyHz) const
{
    // Multiplying magnitudes adds their decibels, as for two filters in series.
    return GetFrequencyResponse(frequencyHz, 0) * GetFrequencyResponse(frequencyHz, 1);
}

juce::String QorlEQBase::getTextFromValue(const ParameterInfo* row, float value)
{
    return juce::String(value, 3) + " " + (row != nullptr ? juce::String(row->unitText) : juce::String());
}

//==============================================================================
// The bubble

void QorlEQBase::openPopup()
{
    // An open bubble is kept, so repeated calls do not create a second one.
    if (!popupEnabled || popup != nullptr)
        return;
    popup = std::make_unique<QorlPopupDisplayComponent>(this);
    if (popupHost != nullptr)
        popupHost->addChildComponent(*popup);
    else
        popup->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    // Needed on both paths: addChildComponent adds the bubble without showing it.
    popup->setVisible(true);
}

void QorlEQBase::showInPopup(const ParameterInfo* row, float mappedValue)
{
    if (popup == nullptr)
        return;
    popup->title = row != nullptr ? juce::String(row->displayLabel) : juce::String();
    popup->updatePosition(getTextFromValue(row, mappedValue));
    popup->repaint();
}

void QorlEQBase::closePopup()
{
    popup.reset();
}

//==============================================================================
// Layout and painting

void QorlEQBase::resized()
{
    // log2(5512.5): twelve octaves from 4 Hz, one point per column of the 272-pixel displays.
    pointCount = juce::jmax(0, (int)((double)(getWidth() / 12) * 12.428491035332245 - 0.5));
}

void QorlEQBase::paint(juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    g.setFont(font);
    g.setColour(VEMLO_DISPLAY_BACKGROUND);
    // Leaves a one-pixel rim for the border drawn at the end.
    g.fillRect(1, 1, width - 2, height - 2);

    const auto line = VEMLO_YELLOW.withAlpha(0.5f + 0.5f * opacity);
    const auto fill = VEMLO_YELLOW.withAlpha(0.1f + 0.1f * opacity);
    juce::Path curve;
    g.setColour(fill);
    for (int x = 0; x < pointCount; ++x)
    {
        // A magnitude of 1 is 0 dB and lands at half height; at a height of 100, +20 dB gives y =
        // 25. Zero or an invalid magnitude goes to the bottom instead of into the logarithm, and
        // the limits keep y within the component.
        const double h = getGlobalResponse(frequencyOfColumn(x));
        const double level = h > 0.0 ? juce::jlimit(-40.0, 40.0, 20.0 * std::log10(h)) : -40.0;
        const float y = (float)(height * (40.0 - level) / 80.0);
        g.fillRect(juce::Rectangle<float>((float)x, y, 1.0f, (float)height - y));
        if (x == 0)
            curve.startNewSubPath((float)x, y);
        else
            curve.lineTo((float)x, y);
    }
    g.setColour(line);
    g.strokePath(curve, juce::PathStrokeType(1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    // Drawn after the curve so the handles stay visible over it.
    for (int band = 0; band < numBands; ++band)
    {
        const auto at = getHandlePosition(band);
        const juce::Rectangle<int> box(at.x - 5, at.y - 5, 10, 10);
        g.setColour(line);
        g.fillEllipse(box.toFloat());
        g.setColour(juce::Colours::black);
        g.drawText(juce::String(band + 1), box, juce::Justification::centred, true);
    }

    g.setColour(juce::Colour(9, 9, 9));
    g.drawRect(0, 0, width, height, 1);
    // The last argument of drawImageAt makes the image's alpha a mask for the current colour, so
    // the corners get this faint white and not the image's own colours.
    g.setColour(juce::Colours::white.withAlpha(0.07f));
    for (const auto& corner :
         { juce::Point<int>(0, 0), { width - 1, 0 }, { 0, height - 1 }, { width - 1, height - 1 } })
        g.drawImageAt(cornerPixel, corner.x, corner.y, true);
}
