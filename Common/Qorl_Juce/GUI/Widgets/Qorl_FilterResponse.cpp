/*
 * Turns normalised frequency, resonance and type values into decibel curves and paints them. A
 * changed value passes through recompute, which derives biquad coefficients in CalculateCoeffs and
 * then fills the cached rows in CalculatePath by asking GetFrequencyResponse at each column. The
 * order matters, because the rows are read from the coefficients. Columns and their frequencies
 * depend on the width alone and are rebuilt in resized, which leaves the coefficients as they are.
 */
#include "GUI/Widgets/Qorl_FilterResponse.h"

#include "Common/GUI/Images/Vemlo_DisplayImagesData.h"
#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_BiquadMagnitude.h"

#include <cmath>

namespace
{
// Three parameters per filter in the order frequency, resonance, type; the arithmetic with 3 in
// update and SetParameterFromFilter relies on that order.
constexpr int singleIndices[3] = { 127, 128, 129 };
constexpr int dualIndices[6] = { 130, 131, 132, 133, 134, 135 };
constexpr double nyquistHz = QorlFilterResponse::displayRateHz / 2.0;
/** The smallest frequency stored: 0 would put the cutoff's logarithm out of reach. */
constexpr float lowestFrequency = 0.00001f;

const juce::Colour secondFilterColour { 170, 91, 0 };

bool isTypeValid(int type)
{
    return type >= 0 && type < QorlFilterResponse::numTypes;
}
} // namespace

QorlFilterResponse::QorlFilterResponse(QorlEditorInterface* editorInterface, int displayMode)
    : editor(editorInterface), mode(displayMode),
      innerShadow(juce::ImageCache::getFromMemory(ImagesData::displaysinnershadow_png,
                                                  ImagesData::displaysinnershadow_pngSize)),
      cornerPixel(juce::ImageCache::getFromMemory(ImagesData::superpixel_png, ImagesData::superpixel_pngSize))
{
    // followedCount() is derived from filterCount, so this has to be set before the registration
    // loop.
    filterCount = mode == singleFilter ? 1 : (mode == dualFilter ? 2 : 0);
    for (int i = 0; i < followedCount(); ++i)
        editor->AddParameterListener(followedIndices()[i], this);
}

QorlFilterResponse::~QorlFilterResponse()
{
    for (int i = 0; i < followedCount(); ++i)
        editor->RemoveParameterListener(followedIndices()[i], this);
}

// An unknown mode gets the dual table, but followedCount() is 0 then, so no entry is read.
const int* QorlFilterResponse::followedIndices() const
{
    return mode == singleFilter ? singleIndices : dualIndices;
}

float QorlFilterResponse::cutoffHz(float value)
{
    // Value 0 gives 6.875 Hz, 0.5 about 270 Hz and 1 about 10.6 kHz, which stays below the
    // display's Nyquist frequency of 22.05 kHz.
    return 6.875f * std::pow(1.059f, 128.0f * value);
}

int QorlFilterResponse::typeOf(float value)
{
    // Ties round to even: 0.5 gives 2.5 and so type 2, 0.6 gives type 3, and 1.2 gives 6, which is
    // refused as -1.
    const int type = static_cast<int>(std::nearbyint(value * 5.0f));
    return isTypeValid(type) ? type : -1;
}

//==============================================================================
// Values

void QorlFilterResponse::update()
{
    for (int filter = 0; filter < filterCount; ++filter)
    {
        const int* indices = followedIndices() + 3 * filter;
        const float value = editor->GetParameterFromFilter(indices[0]);
        frequency[filter] = value == 0.0f ? lowestFrequency : value;
        resonance[filter] = editor->GetParameterFromFilter(indices[1]);
        // Unlike setType, this stores -1 for a value that names no type; recompute then keeps the
        // old coefficients and paint leaves the curve out.
        filterType[filter] = typeOf(editor->GetParameterFromFilter(indices[2]));
    }
    for (int filter = 0; filter < filterCount; ++filter)
        recompute(filter);
}

void QorlFilterResponse::SetParameterFromFilter(int index, float value, float)
{
    for (int i = 0; i < followedCount(); ++i)
    {
        if (followedIndices()[i] != index)
            continue;
        // In the dual table index 134 sits at i = 4, which is filter 1 and, with remainder 1, its
        // resonance.
        const int filter = i / 3;
        if (i % 3 == 0)
            setFrequency(value, filter);
        else if (i % 3 == 1)
            setResonance(value, filter);
        else
            setType(value, filter);
        break;
    }
    repaint();
}

void QorlFilterResponse::setFrequency(float value, int filter)
{
    frequency[filter] = value == 0.0f ? lowestFrequency : value;
    recompute(filter);
}

void QorlFilterResponse::setResonance(float value, int filter)
{
    resonance[filter] = value;
    recompute(filter);
}

void QorlFilterResponse::setType(float value, int filter)
{
    const int type = typeOf(value);
    if (type < 0)
        return;
    filterType[filter] = type;
    recompute(filter);
}

void QorlFilterResponse::recompute(int filter)
{
    CalculateCoeffs(frequency[filter], resonance[filter], filterType[filter], filter);
    CalculatePath(filter);
}

//==============================================================================
// The response

void QorlFilterResponse::CalculateCoeffs(double frequencyValue, double resonanceValue, int type, int filter)
{
    if (!isTypeValid(type))
        return;
    const bool fourPole = type >= 3;
    // At resonance 1 a two-pole type gets 0.1, which is 20 dB at the cutoff. A four-pole type gets
    // about 0.2, or 14 dB, which squaring doubles to 28 dB, still inside the 30 dB display.
    const double damping = std::pow(10.0, -(fourPole ? (double)0.7f : 1.0) * resonanceValue);

    // The Audio EQ Cookbook's low-pass normalised by a0, with Q = 1 / damping.
    auto lowPass = [damping](double w)
    {
        const double alpha = damping / 2.0 * std::sin(w);
        const double beta = 0.5 * (1.0 - alpha) / (1.0 + alpha);
        // 0.5 + beta equals 1 / (1 + alpha), so this is already divided by a0. At w = pi / 2 and
        // damping 1, alpha is 0.5, beta 1/6, gamma 0 and k 1/6, and the gain at 0 Hz is 8k / (1 +
        // 1/3) = 1.
        const double gamma = (0.5 + beta) * std::cos(w);
        const double k = (0.5 + beta - gamma) / 4.0;
        return Biquad { 2.0 * k, 4.0 * k, 2.0 * k, -2.0 * gamma, 2.0 * beta };
    };

    const double r = (double)cutoffHz((float)frequencyValue) / nyquistHz;
    const int shape = type % 3; // 0 low-pass, 1 band-pass, 2 high-pass
    // Only the band-pass needs both sets; GetFrequencyResponse does not read the one left zeroed
    // for the other shapes.
    directCoeffs[filter] = shape == 2 ? Biquad {} : lowPass(qorlDisplayPi * r);
    // A low-pass at the mirrored cutoff, read at mirrored frequencies, is a high-pass at the cutoff.
    mirroredCoeffs[filter] = shape == 0 ? Biquad {} : lowPass(qorlDisplayPi * (1.0 - r));
}

double QorlFilterResponse::GetFrequencyResponse(double frequencyHz, int filter) const
{
    const int type = filterType[filter];
    if (!isTypeValid(type))
        return 1.0;
    const auto& d = directCoeffs[filter];
    const auto& m = mirroredCoeffs[filter];
    const double directW = 2.0 * qorlDisplayPi * frequencyHz / displayRateHz;
    const double mirroredW = 2.0 * qorlDisplayPi * (nyquistHz - frequencyHz) / displayRateHz;
    const int shape = type % 3;
    bool useDirect = shape == 0;
    // The band-pass is the high-pass below the cutoff and the low-pass from there upwards. Both
    // equal 1 / damping at the cutoff, so the halves meet without a step.
    if (shape == 1)
        useDirect = frequencyHz >= (double)cutoffHz(frequency[filter]);
    const double h = useDirect ? qorlBiquadMagnitude(d.b0, d.b1, d.b2, d.a1, d.a2, directW)
                               : qorlBiquadMagnitude(m.b0, m.b1, m.b2, m.a1, m.a2, mirroredW);
    // Squaring acts like two equal stages in series and doubles the decibels.
    return type >= 3 ? h * h : h;
}

void QorlFilterResponse::CalculatePath(int filter)
{
    const float height = (float)getHeight();
    for (auto& point : points[filter])
    {
        const double h = GetFrequencyResponse(point.frequencyHz, filter);
        // The test on h keeps log10 away from 0.
        const double level = h > 0.0 ? juce::jlimit(-30.0, 30.0, 20.0 * std::log10(h)) : -30.0;
        // At height 120, +30 dB lands on row 0, 0 dB on row 60 and -30 dB on row 120, which is
        // just past the last row and so counts as off the display in paint.
        point.y = (float)(height * (30.0 - level) / 60.0);
    }
}

void QorlFilterResponse::computeFrequencies()
{
    const int width = getWidth();
    // log2(4410): from 5 Hz, the points reach up to the display's Nyquist frequency.
    pointCount = juce::jmax(0, (int)((double)(width / 11) * 12.106562940444883 - 0.5));
    // Width 220 gives 20 pixels per octave and 241 points; column 20 stands for 10 Hz and column
    // 220 for 10240 Hz. The fill in paint skips the columns past the width.
    const double pixelsPerOctave = width / 11.0;
    for (int filter = 0; filter < filterCount; ++filter)
    {
        auto& table = points[filter];
        table.resize((size_t)pointCount);
        for (int j = 0; j < pointCount; ++j)
        {
            table[(size_t)j].x = (float)j;
            table[(size_t)j].frequencyHz = 5.0 * std::pow(2.0, j / pixelsPerOctave);
        }
    }
}

void QorlFilterResponse::resized()
{
    // This has to run first, because CalculatePath reads each column's frequency.
    computeFrequencies();
    // The rows follow the new columns and height at once, not only at the next change.
    for (int filter = 0; filter < filterCount; ++filter)
        CalculatePath(filter);
}

//==============================================================================
// Painting

void QorlFilterResponse::paint(juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    g.setColour(VEMLO_DISPLAY_BACKGROUND);
    g.fillRect(1, 1, width - 2, height - 2);
    g.setColour(juce::Colours::black.withAlpha(0.2f));
    // With true as the last argument the image serves as a mask filled with the current colour,
    // here black at 20 percent.
    g.drawImageAt(innerShadow, 0, 0, true);

    const juce::Colour colours[2] = { VEMLO_YELLOW, secondFilterColour };
    const float bottom = (float)height;
    // The fills come before the curves, so the second filter's fill cannot cover the first one's
    // line.
    for (int filter = 0; filter < filterCount; ++filter)
    {
        g.setColour(colours[filter].withAlpha(0.1f + 0.1f * opacity));
        for (const auto& point : points[filter])
            if (point.x < (float)width && point.y < bottom)
                g.fillRect(juce::Rectangle<float>(point.x, point.y, 1.0f, bottom - point.y));
    }

    for (int filter = 0; filter < filterCount; ++filter)
    {
        const int type = filterType[filter];
        if (!isTypeValid(type))
            continue;
        const bool lowPass = type % 3 == 0;
        juce::Path curve;
        bool started = false;
        for (const auto& point : points[filter])
        {
            if (point.y >= bottom)
            {
                if (lowPass)
                    break; // a low-pass curve ends where it leaves the display
                continue;  // the others bridge the columns below the bottom edge
            }
            // A curve that begins below the display starts at its first visible column.
            if (!started)
                curve.startNewSubPath(point.x, point.y);
            else
                curve.lineTo(point.x, point.y);
            started = true;
        }
        g.setColour(colours[filter].withAlpha(0.5f + 0.5f * opacity));
        g.strokePath(curve, juce::PathStrokeType(1.5f, juce::PathStrokeType::curved,
                                                 lowPass ? juce::PathStrokeType::butt : juce::PathStrokeType::square));
    }

    // The frame goes on after the curves, so it stays whole where they touch the edge.
    g.setColour(juce::Colour(9, 9, 9));
    g.drawRect(0, 0, width, height, 1);
    g.setColour(juce::Colours::white.withAlpha(0.07f));
    for (const auto& corner :
         { juce::Point<int>(0, 0), { width - 1, 0 }, { 0, height - 1 }, { width - 1, height - 1 } })
        g.drawImageAt(cornerPixel, corner.x, corner.y, true);
}
