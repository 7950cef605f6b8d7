// The two equaliser displays against the real insert-effect parameters: the
// handle table and the value curves, the shelves' and peaks' gains where the
// filters promise them, what the curve draws, and what a drag, a band-width
// drag and a double click send.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/Widgets/Qorl_ParamEQ.h"
#include "GUI/Widgets/Qorl_PopupDisplayComponent.h"
#include "GUI/Widgets/Qorl_ShelvingEQ.h"
#include "Gui/GuiRig.h"
#include "Gui/HostLog.h"
#include "Gui/ParameterRecorder.h"
#include "Gui/Pointer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using Change = gui::ParameterRecorder::Change;

// ShelvingEq1 and ParamEq1 in the first insert slot, in the constructors'
// order.
constexpr int lowFreq = 109, highFreq = 111, lowGain = 110, highGain = 112;
constexpr int freq1 = 101, freq2 = 104, gain1 = 103, gain2 = 106, width1 = 102,
              width2 = 105;

// Keeps each path in the order it arrives, empty ones included, so that a test can compare the
// whole sequence at once.
struct OscText : OSCTextListener {
  void SetCurrentOSCText(juce::String path) override { paths.add(path); }
  juce::StringArray paths;
};

// Both displays work on one processor and one editor, so a value set through the engine, or sent
// by one of the displays, is seen by whatever else the test attaches to that editor.
class Equaliser : public ::testing::Test {
protected:
  Equaliser() {
    // The tests' expected numbers rest on this size: 272 columns give 272 curve points, and 50
    // rows make one row worth 0.02 of a gain parameter.
    shelving.setSize(272, 50);
    parametric.setSize(272, 50);
    processor.addListener(&log);
  }
  // The body of the destructor runs before the members are destroyed, so the log is taken off the
  // processor while both still exist.
  ~Equaliser() override { processor.removeListener(&log); }

  // Writes straight to the engine, lets the messages run, then makes both displays read the
  // parameters again. Parameters left out of the list keep what an earlier call gave them, which
  // some tests rely on. These writes do not show up in the host log: the drag test compares the
  // log with the drag's events alone.
  void holds(std::initializer_list<std::pair<int, float>> values) {
    for (const auto &[index, value] : values)
      processor.engine.parameters->setParameter(index, value);
    gui::pump(5);
    shelving.update();
    parametric.update();
  }

  // Works on amplitude, hence the factor 20: a magnitude of 10 gives +20 dB and 0.1 gives -20 dB.
  // The magnitude must be above zero for a finite result.
  static double decibels(double magnitude) {
    return 20.0 * std::log10(magnitude);
  }

  // The order of these members matters: the editor is built on the processor and the displays take
  // the editor's address, so each must be declared after what it uses and is destroyed before it.
  gui::EditorTestProcessor processor;
  VemloAudioProcessorEditor editor{processor};
  QorlShelvingEQ shelving{&editor, lowFreq, highFreq, lowGain, highGain};
  QorlParamEQ parametric{&editor, freq1, freq2, gain1, gain2, width1, width2};
  gui::HostLog log;
};
} // namespace

TEST_F(Equaliser, TablesAndCurvesOfTheNormalisedValues) {
  // Each entry is about 2.074 times the one before. The tolerance is therefore relative: 0.0014 Hz
  // at the lowest entry and about 4 Hz at the highest.
  const float cutOffs[] = {6.875f,  14.26f,  29.58f,   61.35f,
                           127.26f, 263.97f, 547.54f,  1135.7f,
                           2355.8f, 4886.4f, 10135.6f, 21023.6f};
  for (int i = 0; i < QorlEQBase::numCutOffs; ++i)
    EXPECT_NEAR(QorlEQBase::sTableParamEqPeakCutOff[i], cutOffs[i],
                cutOffs[i] * 2e-4f)
        << i;

  // Gain is interpolated along a straight line between table entries, but frequency is not. Value
  // 0.5 lies midway between entries 5 and 6, where a straight line would give about 406 Hz; the
  // expected 380 Hz is their geometric mean.
  const struct {
    float value, hz, db, q; // hz 0: not checked
  } curves[] = {
      {0.0f, 6.875f, -20.0f, 1.5f},
      {0.25f, 51.1f, -5.1927f, 2.5f}, // gain 0.55 between 0.5 and 0.6
      {0.5f, 380.0f, 0.0f, 6.0f},
      {0.75f, 2827.0f, 14.8073f, 14.0f}, // gain 5.5 between 5 and 6
      {1.0f, 21024.0f, 20.0f, 20.0f},
      {1.5f, 0.0f, 20.0f, 20.0f}, // beyond the tables: their ends
      {-0.3f, 0.0f, -20.0f, 1.5f},
  };
  for (const auto &c : curves) {
    // The two rows outside 0 to 1 carry no frequency and test only that gain and Q stop at the
    // ends of their tables.
    if (c.hz > 0.0f)
      EXPECT_NEAR(QorlEQBase::bandFrequencyHz(c.value), c.hz, c.hz * 2e-3f)
          << c.value;
    EXPECT_NEAR(decibels(QorlEQBase::linearGain(c.value)), c.db, 1e-3)
        << c.value;
    EXPECT_NEAR(QorlEQBase::bandQ(c.value), c.q, 1e-5f) << c.value;
  }

  // The handle's axis and its inverse agree on the table's points.
  EXPECT_EQ(shelving.getPointCount(), 272) << "one point per column";
  // Twelve entries make eleven equal steps of the parameter, so entry i belongs to i / 11.
  // Rounding the position up to a whole column shifts the value a little, which the 0.02 allows
  // for. The last entry is left to the check at the right edge below.
  for (int i = 0; i < QorlEQBase::numCutOffs - 1; ++i) {
    const double x = shelving.positionForParameterFreq(i / 11.0);
    EXPECT_NEAR(shelving.parameterFreqForPosition(std::ceil(x)), i / 11.0, 0.02)
        << i;
  }
  EXPECT_EQ(shelving.parameterFreqForPosition(0.0), 0.0)
      << "4 Hz lies below the table";
  EXPECT_EQ(shelving.parameterFreqForPosition(272.0), 1.0)
      << "at its last entry";
}

TEST_F(Equaliser, ShelvesAndPeaksReachTheirGainsWhereTheFiltersPromiseThem) {
  // Pairs a normalised gain with the linear factor it stands for, with boosts and cuts both
  // covered: 0.75 falls between the table's 5 and 6 and gives 5.5.
  const struct {
    float g;
    double v;
  } gains[] = {{1.0f, 10.0}, {0.75f, 5.5}, {0.25f, 0.55}, {0.0f, 0.1}};
  for (const auto &gain : gains) {
    // The second band of each display stays at gain 0.5, a factor of 1, while the first band takes
    // the gain under test.
    holds({{lowFreq, 0.5f},
           {highFreq, 0.75f},
           {lowGain, gain.g},
           {highGain, 0.5f},
           {freq1, 0.5f},
           {gain1, gain.g},
           {width1, 0.5f},
           {freq2, 0.75f},
           {gain2, 0.5f},
           {width2, 0.5f}});
    // The low shelf has its gain at DC and none at Nyquist; the high shelf the
    // reverse.
    EXPECT_NEAR(shelving.GetFrequencyResponse(0.0, 0), gain.v, gain.v * 1e-4)
        << gain.g;
    // 22050 Hz is half of a 44.1 kHz sample rate, the highest frequency such a filter can answer
    // for.
    EXPECT_NEAR(shelving.GetFrequencyResponse(22050.0, 0), 1.0, 1e-4) << gain.g;
    EXPECT_NEAR(shelving.GetFrequencyResponse(0.0, 1), 1.0, 1e-4);
    // The peak has its gain at its centre and none far from it.
    EXPECT_NEAR(
        parametric.GetFrequencyResponse(QorlEQBase::bandFrequencyHz(0.5f), 0),
        gain.v, gain.v * 1e-3)
        << gain.g;
    // The skirts of a peak approach a factor of 1 without quite reaching it, so these two
    // tolerances are much wider than the one at the centre.
    EXPECT_NEAR(parametric.GetFrequencyResponse(5.0, 0), 1.0, 0.02);
    EXPECT_NEAR(parametric.GetFrequencyResponse(21000.0, 0), 1.0, 0.05);
  }

  // Only the high gain changes. The low shelf still has the 0.1 cut of the loop's last pass, but
  // its factor at 22050 Hz is 1, so the response of both bands together there is the high shelf's
  // 0.1 alone.
  holds({{highGain, 0.0f}});
  EXPECT_NEAR(shelving.GetFrequencyResponse(22050.0, 1), 0.1, 1e-4)
      << "a high shelf cut";
  EXPECT_NEAR(shelving.getGlobalResponse(22050.0), 0.1, 1e-4);
}

TEST_F(Equaliser, FlatBandsDrawAStraightLineAtMidHeight) {
  // At gain 0.5 both shelves have a factor of 1 whatever their frequencies, so the line must lie
  // on row 25 of 50 over the whole width.
  holds({{lowGain, 0.5f}, {highGain, 0.5f}, {lowFreq, 0.3f}, {highFreq, 0.7f}});
  const auto image = gui::snapshot(shelving);
  for (const int x : {20, 100, 200}) {
    EXPECT_EQ(image.getPixelAt(x, 20), VEMLO_DISPLAY_BACKGROUND)
        << "above the line at " << x;
    EXPECT_NE(image.getPixelAt(x, 35), VEMLO_DISPLAY_BACKGROUND)
        << "the fill below at " << x;
    // The stroke is told from the fill by its stronger red, which avoids tying the test to an
    // exact blended colour.
    EXPECT_GT(image.getPixelAt(x, 25).getRed(),
              image.getPixelAt(x, 35).getRed())
        << "the line at " << x;
  }

  // A low shelf at +20 dB: the curve's low end a quarter down, the handle on
  // the top edge.
  holds({{lowGain, 1.0f}});
  EXPECT_NEAR(
      decibels(shelving.getGlobalResponse(shelving.frequencyOfColumn(0))), 20.0,
      0.05);
  // Handle and curve use different vertical scales. The handle puts gain 1.0 on row 0, while the
  // curve at +20 dB runs near row 12, between the two rows sampled below.
  EXPECT_EQ(shelving.getHandlePosition(0).y, 0);
  const auto boosted = gui::snapshot(shelving);
  EXPECT_EQ(boosted.getPixelAt(5, 9), VEMLO_DISPLAY_BACKGROUND);
  EXPECT_NE(boosted.getPixelAt(5, 16), VEMLO_DISPLAY_BACKGROUND);
}

TEST_F(Equaliser,
       ADragSendsFrequencyAndGainTogetherAndTheLastBeforeTheRelease) {
  // The bands are set well apart so that a press on the low handle cannot pick up the high one.
  holds(
      {{lowFreq, 0.25f}, {lowGain, 0.5f}, {highFreq, 0.75f}, {highGain, 0.5f}});
  const auto low = shelving.getHandlePosition(0);
  gui::Pointer mouse(shelving);
  mouse.press((float)low.x, (float)low.y);
  ASSERT_EQ(shelving.getHeldBand(), 0);
  // The fraction of the row is dropped before the gain is worked out: row 12 gives 1 - 12 / 50 =
  // 0.76, whereas 12.3 would give 0.754 and round to 0.75.
  mouse.drag(120.0f, 12.3f);
  mouse.release(120.0f, 12.3f);
  const float frequency = (float)shelving.parameterFreqForPosition(120.0);
  EXPECT_EQ(log.events,
            (std::vector<juce::String>{"begin 109", "begin 110",
                                       "v 109 " + juce::String(frequency, 3),
                                       "v 110 0.760", "end 109", "end 110"}))
      << "gain 1 - 12 / 50 on steps of 0.01";

  // The parametric gain is not put on steps.
  holds({{freq1, 0.25f}, {gain1, 0.5f}, {freq2, 0.75f}, {gain2, 0.5f}});
  // Attached after the values are set, so it hears only what the drag sends.
  gui::ParameterRecorder heard(editor, {freq1, gain1});
  const auto peak = parametric.getHandlePosition(0);
  gui::Pointer(parametric).press((float)peak.x, (float)peak.y);
  gui::Pointer(parametric).drag(120.0f, 12.0f);
  gui::Pointer(parametric).release(120.0f, 12.0f);
  gui::pump(10);
  // The frequency worked out from the shelving display serves here too, because both displays are
  // 272 wide and share the same axis.
  EXPECT_EQ(
      heard.changes,
      (std::vector<Change>{{freq1, frequency}, {gain1, 1.0f - 12.0f / 50.0f}}));
}

TEST_F(Equaliser, BandWidthDragsTakeTheRightButtonOnBandTwoOrCtrl) {
  // The right button alone changes the width of band 1 only. With ctrl held, either button does
  // it, on band 0 as well.
  const struct {
    int band;
    juce::ModifierKeys keys;
    bool sendsWidth;
  } drags[] = {
      {0, juce::ModifierKeys::rightButtonModifier, false},
      {1, juce::ModifierKeys::rightButtonModifier, true},
      {1,
       juce::ModifierKeys::leftButtonModifier |
           juce::ModifierKeys::ctrlModifier,
       true},
      {0,
       juce::ModifierKeys::leftButtonModifier |
           juce::ModifierKeys::ctrlModifier,
       true},
      {0,
       juce::ModifierKeys::rightButtonModifier |
           juce::ModifierKeys::ctrlModifier,
       true},
  };
  for (const auto &d : drags) {
    holds({{freq1, 0.25f},
           {gain1, 0.5f},
           {freq2, 0.75f},
           {gain2, 0.5f},
           {width1, 0.5f},
           {width2, 0.5f}});
    // A new recorder for each case keeps the changes of one drag out of the next. It listens to
    // all six parameters, so a frequency or gain sent by mistake would fail the comparison too.
    gui::ParameterRecorder heard(editor,
                                 {freq1, freq2, gain1, gain2, width1, width2});
    const auto at = parametric.getHandlePosition(d.band);
    gui::Pointer mouse(parametric);
    mouse.with(d.keys);
    mouse.press((float)at.x, (float)at.y);
    // The column stays the same and only the row moves. Pulling down to row 40 of 50 takes the
    // width from 0.5 up to 0.8, the opposite direction to gain, which falls as the pointer goes
    // down.
    mouse.drag((float)at.x, 40.0f);
    // Read while the button is still down: 1 means a width drag is running, -1 that none is.
    EXPECT_EQ(parametric.getDragMode(), d.sendsWidth ? 1 : -1)
        << d.band << " " << d.keys.getRawFlags();
    mouse.release((float)at.x, 40.0f);
    gui::pump(10);
    const int width = d.band == 0 ? width1 : width2;
    const auto expected = d.sendsWidth ? std::vector<Change>{{width, 0.8f}}
                                       : std::vector<Change>{};
    EXPECT_EQ(heard.changes, expected)
        << "band " << d.band << " flags " << d.keys.getRawFlags();
  }
}

TEST_F(Equaliser, ADoubleClickResetsTheBandAndMovesTheHeldCurve) {
  // All four values start away from the reset values, so a reset is certain to show as a change.
  holds({{lowFreq, 0.1f}, {lowGain, 0.9f}, {highFreq, 0.9f}, {highGain, 0.1f}});
  gui::ParameterRecorder heard(editor, {lowFreq, highFreq, lowGain, highGain});
  const auto high = shelving.getHandlePosition(1);
  gui::Pointer(shelving).doubleClick((float)high.x, (float)high.y);
  gui::pump(10);
  // The low band's parameters are recorded as well, so this also proves that the double click
  // leaves the other band alone.
  EXPECT_EQ(heard.changes,
            (std::vector<Change>{{highFreq, 0.75f}, {highGain, 0.5f}}));
  EXPECT_NEAR(QorlEQBase::bandFrequencyHz(0.75f), 2827.0f, 1.0f);
  // No refresh is asked for after the double click, so the display must have taken up the new gain
  // by itself.
  EXPECT_NEAR(shelving.GetFrequencyResponse(22050.0, 1), 1.0, 1e-4) << "0 dB";

  heard.changes.clear();
  gui::Pointer(shelving).doubleClick(136.0f, 48.0f); // beside both handles
  gui::pump(10);
  EXPECT_TRUE(heard.changes.empty());
}

TEST_F(Equaliser, PressesAlternateTheOscTextAndTheNearerBandWins) {
  // Frequencies 0.02 apart put the two handles only a few columns from each other, on the same
  // row.
  holds(
      {{lowFreq, 0.5f}, {lowGain, 0.5f}, {highFreq, 0.52f}, {highGain, 0.5f}});
  OscText text;
  editor.addOSCTextListener(&text);
  gui::Pointer mouse(shelving);
  const auto low = shelving.getHandlePosition(0);
  ASSERT_LE(std::abs(shelving.getHandlePosition(1).x - low.x), 10)
      << "the handles lie close";
  for (int press = 0; press < 3; ++press) {
    // Each press lands exactly on band 0's handle, yet band 1 is the one held while both are
    // within reach.
    mouse.press((float)low.x, (float)low.y);
    EXPECT_EQ(shelving.getHeldBand(), 1) << "band 1 wins";
    mouse.release((float)low.x, (float)low.y);
  }
  // The lower left corner is away from both handles, and a press there sends an empty path.
  mouse.press(5.0f, 45.0f);
  mouse.release(5.0f, 45.0f);
  EXPECT_EQ(text.paths,
            (juce::StringArray{"ShelvingEq1/HighFreq", "ShelvingEq1/HighLevel",
                               "ShelvingEq1/HighFreq", ""}));
  // The listener is a local object and the editor outlives it, so it has to be taken off before
  // the test returns.
  editor.removeOSCTextListener(&text);
}

TEST_F(Equaliser, LearnModeLaysOneOverlayPerParameter) {
  editor.setMidiLearn(true);
  const char *shelvingLabels[] = {"F1", "G1", "F2", "G2"};
  const int shelvingOrder[] = {lowFreq, lowGain, highFreq, highGain};
  // Overlays go band by band, frequency then gain, unlike the constructor, which takes both
  // frequencies first. The last one starts at 10 + 70 * 3 = 220 and ends at 260, inside the 272
  // columns.
  for (int slot = 0; slot < 4; ++slot) {
    ASSERT_NE(shelving.getLearnOverlay(slot), nullptr) << shelvingLabels[slot];
    EXPECT_EQ(shelving.getLearnOverlay(slot)->getBounds(),
              juce::Rectangle<int>(10 + 70 * slot, 5, 40, 40));
    EXPECT_EQ(shelving.getLearnOverlay(slot)->getParameterIndex(),
              shelvingOrder[slot]);
  }
  const int parametricOrder[] = {freq1, gain1, width1, freq2, gain2, width2};
  // Six overlays need the closer pitch: the last starts at 3 + 45 * 5 = 228 and ends at 268.
  for (int slot = 0; slot < 6; ++slot) {
    ASSERT_NE(parametric.getLearnOverlay(slot), nullptr);
    EXPECT_EQ(parametric.getLearnOverlay(slot)->getBounds(),
              juce::Rectangle<int>(3 + 45 * slot, 5, 40, 40));
    EXPECT_EQ(parametric.getLearnOverlay(slot)->getParameterIndex(),
              parametricOrder[slot]);
  }
  editor.setMidiLearn(false);
  // Leaving learn mode removes the overlays, so a pointer fetched earlier must not be kept across
  // the switch.
  EXPECT_EQ(parametric.getLearnOverlay(5), nullptr);
}

TEST_F(Equaliser, TheBubbleShowsTheFrequencyComingBackDuringAHold) {
  holds(
      {{lowFreq, 0.25f}, {lowGain, 0.5f}, {highFreq, 0.75f}, {highGain, 0.5f}});
  // The bubble becomes a child of this component, not of the display, so it can reach beyond the
  // display's 50 rows. The host is destroyed before the display; by then the release has already
  // removed the bubble.
  juce::Component host;
  host.setSize(400, 200);
  shelving.setPopupDisplayEnabled(true, &host);
  const auto low = shelving.getHandlePosition(0);
  gui::Pointer mouse(shelving);
  mouse.press((float)low.x, (float)low.y);
  ASSERT_NE(shelving.getPopup(), nullptr);
  EXPECT_EQ(shelving.getPopup()->getParentComponent(), &host);
  mouse.drag(150.0f, 30.0f);
  gui::pump(10); // the sent values come back
  // The expected text comes from the engine's own parameter through the editor's mapping, so it
  // tests the value that came back and not the pointer's position.
  const float mapped = editor.getMappedParameter(
      processor.engine.parameters->getParamInfo(lowFreq));
  EXPECT_EQ(shelving.getPopup()->title, "Low Freq");
  EXPECT_EQ(shelving.getPopup()->getValueText(),
            juce::String(mapped, 3) + " Hz");
  mouse.release(150.0f, 30.0f);
  EXPECT_EQ(shelving.getPopup(), nullptr);
}
