// The filter response display against the real filter parameters: its point table at any width,
// its rows against the Audio EQ Cookbook's two-pole filters (written out here on their own), and
// what it paints.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/Widgets/Qorl_FilterResponse.h"
#include "Gui/GuiRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
constexpr int singleFrequency = 127, singleResonance = 128, singleType = 129;

/** The cookbook's low-pass (shape 0) or high-pass (shape 2) magnitude at `hz` for a 44.1 kHz filter. */
double cookbook(int shape, double cutoffHz, double q, double hz)
{
    // This is pi rounded to single precision, about 9e-8 above the true value.
    const double pi = 3.1415927410125732;
    const double w0 = 2.0 * pi * cutoffHz / 44100.0, alpha = std::sin(w0) / (2.0 * q), c = std::cos(w0);
    // The sign is all that separates the two shapes. With -1 the numerator is (1 - c) / 2 times 1,
    // 2, 1, a low-pass; with +1 it is (1 + c) / 2 times 1, -2, 1, a high-pass. The denominator is
    // the same for both.
    const double sign = shape == 0 ? -1.0 : 1.0;
    const double b0 = (1.0 + sign * c) / 2.0, b1 = -sign * (1.0 + sign * c), a0 = 1.0 + alpha, a1 = -2.0 * c,
                 a2 = 1.0 - alpha;
    const std::complex<double> z = std::polar(1.0, -2.0 * pi * hz / 44100.0); // z^-1
    // The transfer function is evaluated on the unit circle. At 0 Hz z is 1, so the low-pass gives
    // (2 - 2c) / (2 - 2c) = 1 and the high-pass gives 0.
    return std::abs((b0 + b1 * z + b0 * z * z) / (a0 + a1 * z + a2 * z * z));
}

/** The row the display should show for `type` at `hz`, from the cookbook filters. */
double expectedRow(int type, float frequency, float resonance, double hz, int height)
{
    const bool fourPole = type >= 3;
    // Q is 10 to the power of the resonance, with the exponent scaled by 0.7 for four poles. Full
    // resonance gives Q 10 or about 5; since the four-pole response is squared, its peak comes to
    // about 28 dB against 20 dB for two poles.
    const double q = 1.0 / std::pow(10.0, -(fourPole ? (double)0.7f : 1.0) * resonance);
    // A frequency of 0.5 gives 6.875 * 1.059^64, about 269.5 Hz.
    const double fc = 6.875f * std::pow(1.059f, 128.0f * frequency);
    const int shape = type % 3;
    // Shape 1 uses the high-pass below the cutoff and the low-pass from there up. The two halves
    // meet without a step, because both have magnitude Q at the cutoff itself.
    double h = shape == 2 || (shape == 1 && hz < fc) ? cookbook(2, fc, q, hz) : cookbook(0, fc, q, hz);
    // Four poles are two equal two-pole filters in series, so the magnitudes multiply.
    if (fourPole)
        h *= h;
    // The limit keeps rows inside the display: at height 80, +30 dB is row 0, 0 dB row 40 and -30
    // dB row 80.
    const double level = juce::jlimit(-30.0, 30.0, 20.0 * std::log10(h));
    return height * (30.0 - level) / 60.0;
}

class FilterDisplay : public ::testing::Test
{
protected:
    /** Parameters set as a host change would set them; the display then refreshes like the editor. */
    void engineHolds(float frequency, float resonance, float type)
    {
        processor.engine.parameters->setParameter(singleFrequency, frequency);
        processor.engine.parameters->setParameter(singleResonance, resonance);
        processor.engine.parameters->setParameter(singleType, type);
        gui::pump(5);
        display.update();
    }

    // The display holds the editor's address and the editor the processor's, so this order of
    // declaration must be kept.
    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
    QorlFilterResponse display { &editor, QorlFilterResponse::singleFilter };
};
} // namespace

TEST_F(FilterDisplay, ThePointTableCoversElevenOctavesAtAnyWidth)
{
    const struct
    {
        // The number of points is not the width: a display 316 wide has 338, and those past its
        // right edge carry on up the frequency axis. Ten pixels are too few for any table, so that
        // row has no points to look at.
        int width, points;
    } widths[] = { { 316, 338 }, { 272, 290 }, { 400, 435 }, { 700, 762 }, { 10, 0 } };
    for (const auto& w : widths)
    {
        display.setSize(w.width, 80);
        engineHolds(0.5f, 0.0f, 0.0f);
        ASSERT_EQ(display.getPointCount(), w.points) << w.width;
        if (w.points == 0)
            continue;
        EXPECT_DOUBLE_EQ(display.getPoint(0, 0).frequencyHz, 5.0);
        const auto& last = display.getPoint(0, w.points - 1);
        EXPECT_EQ(last.x, (float)(w.points - 1));
        // An octave takes width / 11 columns, so point j lies j / (width / 11) octaves above 5 Hz.
        EXPECT_NEAR(last.frequencyHz, 5.0 * std::pow(2.0, (w.points - 1) / (w.width / 11.0)), 1e-6);
        EXPECT_LT(last.frequencyHz, 22050.0) << "no point beyond the display rate's Nyquist frequency";
    }
    display.setSize(316, 80);
    // Point 316 is exactly eleven octaves up: 5 * 2^11 = 10240 Hz.
    EXPECT_NEAR(display.getPoint(0, 316).frequencyHz, 10240.0, 1e-6) << "eleven octaves over the width";
}

TEST_F(FilterDisplay, RowsFollowTheCookbookFiltersOfEachType)
{
    display.setSize(316, 80);
    for (int type = 0; type < QorlFilterResponse::numTypes; ++type)
        for (const float resonance : { 0.0f, 0.5f, 1.0f })
            for (const float frequency : { 0.3f, 0.5f, 0.8f })
            {
                // Six types share the range 0 to 1, so type t is sent as t / 5 and the last one is
                // 1.0.
                engineHolds(frequency, resonance, type / 5.0f);
                ASSERT_EQ(display.getFilterType(0), type);
                // Rows count downwards, so the highest point of the curve is the smallest y; the
                // search starts from the bottom edge.
                double highest = 80.0;
                for (int j = 0; j < display.getPointCount(); j += 7)
                {
                    const auto& p = display.getPoint(0, j);
                    EXPECT_NEAR(p.y, expectedRow(type, frequency, resonance, p.frequencyHz, 80), 2e-3)
                        << "type " << type << " resonance " << resonance << " frequency " << frequency << " at "
                        << p.frequencyHz << " Hz";
                    highest = std::min(highest, (double)p.y);
                }
                // Row 0 is where levels are cut off at +30 dB. The tallest peak, about 28 dB, lies
                // near row 2.7, so reaching 0 would mean a flattened peak.
                EXPECT_GT(highest, 0.0) << "the peak stays below +30 dB: type " << type << " res " << resonance;
            }
}

TEST_F(FilterDisplay, ALowPassAtHalfItsRangeFallsFromZeroDecibelsAboveTwoHundredAndSeventyHertz)
{
    display.setSize(316, 80);
    engineHolds(0.5f, 0.0f, 0.0f);
    EXPECT_NEAR(QorlFilterResponse::cutoffHz(0.5f), 269.5, 0.1);
    EXPECT_NEAR(display.getPoint(0, 0).y, 40.0f, 0.01f) << "0 dB in the middle at 5 Hz";
    EXPECT_NEAR(display.GetFrequencyResponse(QorlFilterResponse::cutoffHz(0.5f), 0), 1.0, 1e-3)
        << "Q 1 at resonance 0: unity at the cutoff";
    // 2695 Hz is ten times the cutoff, and 12 dB per octave amounts to 40 dB per decade.
    EXPECT_NEAR(20.0 * std::log10(display.GetFrequencyResponse(2695.0, 0)), -40.0, 0.5) << "12 dB per octave";

    // The low-pass stroke ends at the first column on the bottom edge; the fill stops there too.
    int firstOnBottom = -1;
    for (int j = 0; j < display.getPointCount() && firstOnBottom < 0; ++j)
        if (display.getPoint(0, j).y >= 80.0f)
            firstOnBottom = j;
    // Also catches a search that found nothing and left -1, before the index is used for pixel
    // positions.
    ASSERT_GT(firstOnBottom, 100);
    const auto image = gui::snapshot(display);
    // Three columns further on, the stroke's own thickness no longer reaches the sampled pixels.
    EXPECT_EQ(image.getPixelAt(firstOnBottom + 3, 78), image.getPixelAt(firstOnBottom + 3, 20))
        << "nothing drawn past the curve's end";
    EXPECT_NE(image.getPixelAt(20, 60), image.getPixelAt(20, 20)) << "the fill under the curve";
}

// Values reach the display in two ways, as single changes echoed while messages run and through a
// full refresh. The two treat a type out of range differently: the echo keeps the last valid one,
// the refresh drops it.
TEST_F(FilterDisplay, FollowsTheEngineAndKeepsTheLastValidType)
{
    display.setSize(316, 80);
    engineHolds(0.5f, 0.0f, 0.0f);
    editor.SetParameterFromEditor(singleType, 1.0f); // high-pass 4 poles
    editor.SetParameterFromEditor(singleFrequency, 0.0f);
    gui::pump(10);
    EXPECT_EQ(display.getFilterType(0), 5);
    EXPECT_FLOAT_EQ(display.getFrequency(0), 0.00001f) << "0 is kept off the cutoff's lowest end";

    // 1.3 * 5 = 6.5 lies beyond the last type, 5. The engine still holds the value, which is why
    // the refresh below finds it.
    editor.SetParameterFromEditor(singleType, 1.3f); // names no type: the echo changes nothing
    gui::pump(10);
    EXPECT_EQ(display.getFilterType(0), 5);

    display.update(); // a full refresh reads it as no valid type: flat at 0 dB, no curve
    EXPECT_EQ(display.getFilterType(0), -1);
    for (int j = 0; j < display.getPointCount(); j += 30)
        EXPECT_FLOAT_EQ(display.getPoint(0, j).y, 40.0f);
    const auto image = gui::snapshot(display);
    EXPECT_EQ(image.getPixelAt(150, 40), image.getPixelAt(150, 50)) << "fill only, no stroke";
}

TEST_F(FilterDisplay, TheSecondFiltersFillAndCurveLieOverTheFirsts)
{
    QorlFilterResponse dual(&editor, QorlFilterResponse::dualFilter);
    dual.setSize(316, 80);
    // The two filters are given equal values so that their fills cover the same area and only the
    // painting order can decide the colour.
    for (const int index : { 130, 133 })
        processor.engine.parameters->setParameter(index, 0.5f);
    for (const int index : { 131, 134 })
        processor.engine.parameters->setParameter(index, 0.0f);
    processor.engine.parameters->setParameter(132, 0.0f);
    processor.engine.parameters->setParameter(135, 0.0f);
    gui::pump(5);
    dual.update();
    ASSERT_EQ(dual.getFilterCount(), 2);

    // Both low-passes alike: where they overlap the orange fill was painted last.
    const auto image = gui::snapshot(dual);
    const auto both = image.getPixelAt(20, 70);
    const auto background = VEMLO_DISPLAY_BACKGROUND;
    // Laying one translucent colour over another depends on the order, so orange over yellow
    // differs from yellow over orange. The tolerance of 3 leaves room for rounding in the 8-bit
    // blending.
    const auto yellowThenOrange =
        background.overlaidWith(VEMLO_YELLOW.withAlpha(0.2f)).overlaidWith(juce::Colour(170, 91, 0).withAlpha(0.2f));
    EXPECT_NEAR(both.getGreen(), yellowThenOrange.getGreen(), 3);
    EXPECT_NEAR(both.getRed(), yellowThenOrange.getRed(), 3);
}
