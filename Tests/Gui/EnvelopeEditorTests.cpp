// The envelope editor against the real first envelope's parameters and the real voices: where its
// handles sit, what a drag sends and when (the last value before the gesture's end), the curve's
// shape, the learn overlays, the value bubble and the dots of the sounding voices.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/Widgets/Qorl_EnvelopeComponent.h"
#include "GUI/Widgets/Qorl_EnvelopeNoteFeedback.h"
#include "GUI/Widgets/Qorl_PopupDisplayComponent.h"
#include "Gui/GuiRig.h"
#include "Gui/HostLog.h"
#include "Gui/ParameterRecorder.h"
#include "Gui/Pointer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The envelope component is driven by a simulated pointer, and its effects are read from the
// host's log, the engine's parameters and its own painted image. `holds` sets the starting point:
// it writes values to the engine, lets queued messages pass and refreshes the component, so the
// handles stand where the next press expects them. Positions follow one geometry: x starts at 5
// and a full attack, decay or release spans 67 pixels, while level 1 lies at y 8 and level 0 at y
// 80. The last test plays notes through the engine and compares the voice dots with the same
// geometry.
constexpr int attack = 3, decay = 4, sustain = 5, release = 6, snap = 7; // AdsrEnv1

class Envelope : public ::testing::Test
{
protected:
    // The envelope sits inside a host component, which the bubble test also uses as the bubble's
    // parent.
    Envelope()
    {
        host.setSize(400, 200);
        host.addAndMakeVisible(envelope);
        processor.addListener(&log);
    }
    // `log` is declared last and so destroyed first; the processor must let go of it before that.
    ~Envelope() override { processor.removeListener(&log); }

    /** The engine holds these values; the editor's refresh brings them to the envelope. */
    void holds(float a, float d, float s, float r, float shape = 0.0f)
    {
        for (const auto& [index, value] :
             { std::pair<int, float> { attack, a }, { decay, d }, { sustain, s }, { release, r }, { snap, shape } })
            processor.engine.parameters->setParameter(index, value);
        // Delivers the change messages before the refresh, so none of them arrives in the middle
        // of a later drag and moves a handle.
        gui::pump(5);
        envelope.update();
    }

    /** The topmost row of column x painted in the curve's colour. */
    int curveTop(int x)
    {
        // Takes a fresh picture on each call and searches downwards, leaving out the top and
        // bottom rows. Green above 60 counts as the curve; -1 means none was found, which fails
        // the callers' range checks.
        const auto image = gui::snapshot(envelope);
        for (int y = 1; y < envelope.getHeight() - 1; ++y)
            if (image.getPixelAt(x, y).getGreen() > 60)
                return y;
        return -1;
    }

    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
    juce::Component host;
    // Of the numbers here, 0.001 is the grid to which dragged values are rounded.
    EnvelopeComponent envelope {
        &editor, MODULATION2_CONNECTION_COLOR, VEMLO_DARK_GREY, 0.001f, 280, 80, attack, decay, sustain, release, snap,
        0
    };
    gui::Pointer mouse { envelope };
    gui::HostLog log;
};
} // namespace

TEST_F(Envelope, HandlesSitWhereTheirValuesPutThem)
{
    // Worked through for 0.5: attack at 5 + 33.5 = 38.5, decay 33.5 further at 72, level at 8 + 36
    // = 44, release at 206 + 33.5 = 239.5. The sustain handle stays at x 206 whatever the times
    // are, and the decay handle takes its height from the sustain level.
    const struct
    {
        float a, d, s, r;
        juce::Point<float> handles[4];
    } cases[] = {
        { 1.0f, 1.0f, 1.0f, 1.0f, { { 72, 8 }, { 139, 8 }, { 206, 8 }, { 273, 80 } } },
        { 0.0f, 0.0f, 0.0f, 0.0f, { { 5, 8 }, { 5, 80 }, { 206, 80 }, { 206, 80 } } },
        { 0.5f, 0.5f, 0.5f, 0.5f, { { 38.5f, 8 }, { 72, 44 }, { 206, 44 }, { 239.5f, 80 } } },
    };
    for (const auto& c : cases)
    {
        holds(c.a, c.d, c.s, c.r);
        for (int h = 0; h < EnvelopeComponent::numHandles; ++h)
            EXPECT_EQ(envelope.getHandlePosition(h), c.handles[h]) << "handle " << h << " of " << c.a << c.d << c.s;
    }
}

TEST_F(Envelope, ADragSendsItsLastValueBeforeTheGestureEnds)
{
    holds(1.0f, 1.0f, 1.0f, 1.0f);
    gui::ParameterRecorder heard(editor, { attack, decay, sustain, release });
    mouse.press(72, 8);
    EXPECT_EQ(envelope.getDraggedHandle(), EnvelopeComponent::attackHandle);
    // This position would give about 0.522, but the next step replaces it before the loop runs, so
    // it is never sent.
    mouse.drag(40, 8);
    mouse.drag(25, 8); // floor(20 / 67 / 0.001 + 0.5) x 0.001
    // Nothing has pumped the loop since the press, so the release itself must send the waiting
    // value, and must do so before it ends the gesture.
    mouse.release(25, 8);
    EXPECT_EQ(log.events, (std::vector<juce::String> { "begin 3", "v 3 0.299", "end 3" }))
        << "one value for the two drag steps, sent before the end";
    EXPECT_FLOAT_EQ(editor.GetParameterFromFilter(attack), 0.299f);
    EXPECT_EQ(envelope.getDraggedHandle(), -1);
    gui::pump(10);
    ASSERT_EQ(heard.changes.size(), 1u) << "nothing more once the loop runs";
    EXPECT_EQ(heard.changes[0].index, attack);
    // The handle ends at 5 + 0.299 x 67 = 25.03, not at the pointer's 25: it follows the rounded
    // value that came back.
    EXPECT_NEAR(envelope.getHandlePosition(0).x, 5.0f + 0.299f * 67.0f, 1e-4f) << "the echo placed the handle";
}

TEST_F(Envelope, EachHandleTakesItsValueFromThePointer)
{
    // Each value is measured from the start of its own segment and kept within 0 to 1. Release at
    // x 239 gives 33 / 67 = 0.4925, rounded to 0.493; sustain at y 44 gives (80 - 44) / 72 = 0.5.
    const struct
    {
        juce::Point<float> from, to;
        int index;
        float sent;
    } drags[] = {
        { { 139, 8 }, { 106, 30 }, decay, 0.507f },   // (106 - 72) / 67 from the attack peak
        { { 139, 8 }, { 300, 30 }, decay, 1.0f },     // beyond its travel
        { { 206, 8 }, { 206, -20 }, sustain, 1.0f },  // above the component
        { { 206, 8 }, { 150, 95 }, sustain, 0.0f },   // below the curve's floor
        { { 206, 8 }, { 0, 44 }, sustain, 0.5f },     // only y counts
        { { 273, 80 }, { 100, 80 }, release, 0.0f },  // left of the sustain's end
        { { 273, 80 }, { 239, 0 }, release, 0.493f }, // 33 of its 67 pixels
        { { 72, 8 }, { -30, 8 }, attack, 0.0f },
    };
    for (const auto& d : drags)
    {
        // The start points in the table are only right with all four values at 1, so each drag
        // begins from there again.
        holds(1.0f, 1.0f, 1.0f, 1.0f);
        log.events.clear();
        mouse.press(d.from.x, d.from.y);
        mouse.drag(d.to.x, d.to.y);
        // Here the loop sends the value before the button goes up. The count of three events then
        // shows that the release does not send it again.
        gui::pump(10);
        mouse.release(d.to.x, d.to.y);
        EXPECT_EQ(log.events.size(), 3u) << d.index;
        EXPECT_NEAR(editor.GetParameterFromFilter(d.index), d.sent, 1e-6f) << d.index << " to " << d.to.x;
    }
}

TEST_F(Envelope, WhereHandlesMeetTheLaterOneIsTaken)
{
    holds(0.0f, 0.0f, 0.0f, 0.0f); // sustain and release both at (206, 80)
    mouse.press(207, 79);
    EXPECT_EQ(envelope.getDraggedHandle(), EnvelopeComponent::releaseHandle);
    mouse.release(207, 79);
    mouse.press(5 + 10, 8 + 10); // within twice the radius of the attack peak
    EXPECT_EQ(envelope.getDraggedHandle(), EnvelopeComponent::attackHandle);
    mouse.release(15, 18);
    mouse.press(120, 40); // beside every handle: no gesture
    EXPECT_EQ(envelope.getDraggedHandle(), -1);
    mouse.release(120, 40);
    // No "v" entry appears: pressing and releasing without moving opens and closes a gesture but
    // changes no value.
    EXPECT_EQ(log.events, (std::vector<juce::String> { "begin 6", "end 6", "begin 3", "end 3" }));
}

TEST_F(Envelope, TheShapeBendsStraightSegmentsIntoCubicOnes)
{
    // The middle of the attack segment at column 38: t 0.49 of a peak at x 72.
    holds(1.0f, 1.0f, 0.5f, 1.0f, 0.0f);
    EXPECT_NEAR(curveTop(38), 44, 1) << "straight: half way up";
    holds(1.0f, 1.0f, 0.5f, 1.0f, 1.0f);
    // 0.51 cubed is about 0.13, so the curve stands at 0.87 of the height: 80 - 0.87 x 72 is about
    // 17.
    EXPECT_NEAR(curveTop(38), 17, 1) << "cubic: 1 - 0.51^3 of the way up";
    // With decay ending at x 139 and the sustain handle at 206, column 150 lies between them, and
    // the shape, still at 1, must not bend it.
    EXPECT_NEAR(curveTop(150), 44, 1) << "the sustain part lies flat at its level";
}

TEST_F(Envelope, LearnModeLaysLabelledOverlaysOverTheFourHandles)
{
    editor.setMidiLearn(true);
    const char* labels[] = { "A", "D", "S", "R" };
    for (int h = 0; h < EnvelopeComponent::numHandles; ++h)
    {
        auto* overlay = envelope.getLearnOverlay(h);
        ASSERT_NE(overlay, nullptr) << labels[h];
        // The overlays stand in a fixed row at x 10, 80, 150 and 220, whatever the handles'
        // positions.
        EXPECT_EQ(overlay->getBounds(), juce::Rectangle<int>(10 + 70 * h, 15, 50, 50));
        // Relies on the four parameters having consecutive indices, 3 to 6, in the order of the
        // handles.
        EXPECT_EQ(overlay->getParameterIndex(), attack + h);
    }

    // A controller learned for the sustain through the real MIDI processor shows on its overlay.
    processor.engine.midi->setCurrentFocusParamId(sustain);
    processor.controller(30, 64);
    gui::pump(20);
    EXPECT_EQ(envelope.getCCNumber(EnvelopeComponent::sustainHandle), 30);
    EXPECT_EQ(envelope.getLearnOverlay(EnvelopeComponent::sustainHandle)->getCCNumber(), 30);
    EXPECT_EQ(envelope.getCCNumber(EnvelopeComponent::attackHandle), -1);

    envelope.SetAssignedCC(snap, 40, true); // the shape has no overlay
    for (int h = 0; h < EnvelopeComponent::numHandles; ++h)
        EXPECT_NE(envelope.getCCNumber(h), 40);
    editor.setMidiLearn(false);
    EXPECT_EQ(envelope.getLearnOverlay(0), nullptr);
}

TEST_F(Envelope, ThePressedHandleShowsItsValueInABubble)
{
    holds(0.5f, 1.0f, 1.0f, 1.0f);
    // Has to be switched on before the press, which is when the bubble is created.
    envelope.setPopupDisplayEnabled(true, &host);
    mouse.press(38.5f, 8);
    ASSERT_NE(envelope.getPopup(), nullptr);
    EXPECT_EQ(envelope.getPopup()->getParentComponent(), &host);
    EXPECT_EQ(envelope.getPopup()->title, "Attack Time");
    const float mapped = editor.getMappedParameter(processor.engine.parameters->getParamInfo(attack));
    EXPECT_EQ(envelope.getPopup()->getValueText(), juce::String(mapped, 3) + " seconds");
    mouse.drag(72, 8);
    mouse.release(72, 8);
    EXPECT_EQ(envelope.getPopup(), nullptr);
    EXPECT_EQ(EnvelopeComponent::getTextFromValue(processor.engine.parameters->getParamInfo(attack), 0.25),
              "0.250 seconds");
}

TEST_F(Envelope, DotsShowWhereTheSoundingVoicesAre)
{
    // Ten notes are played on eight voices, so each voice set is in use and the dots beyond them
    // must stay hidden.
    processor.engine.synth().setNumberOfVoice(8);
    processor.engine.instrument.on(2); // the first envelope runs in every note voice
    holds(0.1f, 0.1f, 0.5f, 0.3f);     // decay ends at 5 + 0.1 x 67 + 0.1 x 67 = 18.4
    juce::MidiBuffer notes;
    for (int i = 0; i < 10; ++i)
        notes.addEvent(juce::MidiMessage::noteOn(1, 50 + i, (juce::uint8)100), 0);
    float left[256] = {}, right[256] = {};
    processor.engine.processBlock(notes, left, right, 256);
    // Together with the first block this is 41 x 256 = 10,496 samples, enough for these short
    // times to bring the voices into sustain.
    for (int block = 0; block < 40; ++block)
    {
        juce::MidiBuffer none;
        processor.engine.processBlock(none, left, right, 256);
    }

    // Called by hand, so the dots reflect the voices at exactly this point.
    envelope.updateTracking();
    int shown = 0;
    for (int v = 0; v < EnvelopeComponent::numVoices; ++v)
    {
        const auto& dot = envelope.getDot(v);
        if (v >= 8)
            EXPECT_FALSE(dot.isVisible()) << "voice " << v << " is beyond the voices set";
        if (!dot.isVisible())
            continue;
        ++shown;
        // The decay's end at 18.4 less half the dot's width gives 13.4, cut to 13; the height is
        // 44 - 5 = 39.
        EXPECT_EQ(dot.getBounds(), juce::Rectangle<int>(13, 8 + 36 - 5, 10, 10))
            << "in sustain: centred on the decay's end, at the sustain level";
    }
    EXPECT_EQ(shown, 8);

    envelope.setTrackingEnabled(false);
    for (int v = 0; v < EnvelopeComponent::numVoices; ++v)
        ASSERT_FALSE(envelope.getDot(v).isVisible());
    envelope.updateTracking();
    EXPECT_TRUE(envelope.getDot(0).isVisible()) << "the next refresh shows them again";

    // Released, the voices travel down the release segment (from 206 to 226) as their level falls.
    juce::MidiBuffer offs;
    for (int i = 0; i < 10; ++i)
        offs.addEvent(juce::MidiMessage::noteOff(1, 50 + i), 0);
    processor.engine.processBlock(offs, left, right, 256);
    // Only a few blocks, so the voices are caught on their way down and not after the release has
    // ended.
    for (int block = 0; block < 6; ++block)
    {
        juce::MidiBuffer none;
        processor.engine.processBlock(none, left, right, 256);
    }
    envelope.updateTracking();
    const auto released = envelope.getDot(0).getBounds();
    EXPECT_TRUE(envelope.getDot(0).isVisible());
    // getX() is the left edge, so 5 is taken off both limits to place the dot's centre between 206
    // and 206 + 0.3 x 67, about 226.
    EXPECT_GT(released.getX(), 206 - 5);
    EXPECT_LT(released.getX(), 226 - 5);
    EXPECT_GT(released.getY(), 39) << "below the sustain level";
}
