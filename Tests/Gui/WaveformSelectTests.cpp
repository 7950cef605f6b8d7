// The oscillator's waveform switch against the real wave-type parameter: the button each value
// lights, what a click sends, the tint of a disabled switch and its learn overlay.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/Widgets/Qorl_WaveformSelectComponent.h"
#include "Gui/GuiRig.h"
#include "Gui/ParameterRecorder.h"

#include <gtest/gtest.h>

namespace
{
constexpr int waveType = 56;      // AnalogOscil1/WaveType, learnable
constexpr int notLearnable = 526; // KeyboardFollow1/Glide1_X1

// Keeps the announced paths in order with repeats, so comparing the whole array also catches a
// path sent twice.
struct OscText : OSCTextListener
{
    void SetCurrentOSCText(juce::String path) override { paths.add(path); }
    juce::StringArray paths;
};

class WaveformSwitch : public ::testing::Test
{
protected:
    // The size fixes the geometry that iconOf relies on: four buttons stacked at a pitch of 15
    // pixels in a strip 25 wide.
    WaveformSwitch() { waves.setSize(25, 61); }

    /** The brightest pixel of button `index`'s icon. */
    juce::Colour iconOf(int index)
    {
        // Each call paints the switch afresh, so a colour read after a change reflects that
        // change.
        const auto image = gui::snapshot(waves);
        // Starts as transparent black with brightness 0, so the first pixel that is at all bright
        // replaces it.
        juce::Colour best;
        // Reads the middle of the button and stays clear of its edges: for index 2, rows 35 to 40
        // and columns 5 to 19.
        for (int y = 15 * index + 5; y < 15 * index + 11; ++y)
            for (int x = 5; x < 20; ++x)
                if (image.getPixelAt(x, y).getBrightness() > best.getBrightness())
                    best = image.getPixelAt(x, y);
        return best;
    }

    // Declaration order matters: the editor is built on the processor and the switch on the
    // editor, and they are destroyed in reverse.
    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
    QorlWaveformSelectComponent waves { &editor, waveType, 23, 60 };
};
} // namespace

TEST_F(WaveformSwitch, EachValueLightsTheNearestButton)
{
    EXPECT_EQ(waves.getSelectedButton(), 0) << "sine until the first value";
    // The rows run in order on one switch, so the rows that name no button depend on the row
    // before. A value is multiplied by 3 and rounded: 0.8 gives 2.4 and lights button 2, then 40
    // gives 120 and NaN gives nothing usable, so button 2 stays lit.
    const struct
    {
        float value;
        int button;
    } values[] = {
        { 0.3333f, 1 },     { 0.6667f, 2 }, { 1.0f, 3 },  { 0.0f, 0 },
        { 0.5f, 2 },        // 1.5 goes to the even neighbour
        { 0.5f / 3.0f, 0 }, // 0.5 likewise
        { 1.2f, 0 },        // 3.6 names no button: the last one stays
        { -0.2f, 0 },       { 0.8f, 2 },    { 40.0f, 2 }, { std::nanf(""), 2 },
    };
    for (const auto& v : values)
    {
        editor.SetParameterFromEditor(waveType, v.value);
        gui::pump(5);
        EXPECT_EQ(waves.getSelectedButton(), v.button) << v.value;
        // Counts the toggles as well as asking for the selection, because a radio group could
        // report one button while two are lit or none is.
        int lit = 0;
        for (int i = 0; i < QorlWaveformSelectComponent::numButtons; ++i)
            lit += waves.getButton(i).getToggleState() ? 1 : 0;
        EXPECT_EQ(lit, 1) << v.value;
    }
    editor.SetParameterFromEditor(waveType, 1.0f);
    gui::pump(5);
    // Lights the wrong button without telling anyone, so the switch disagrees with the parameter,
    // which is still 1.0. Only a refresh that reads the parameter can bring back button 3.
    waves.getButton(1).setToggleState(true, juce::dontSendNotification);
    waves.update();
    EXPECT_EQ(waves.getSelectedButton(), 3) << "a refresh reads the engine";
}

TEST_F(WaveformSwitch, AClickSendsTheClickedWaveformOnly)
{
    // Records the changes of this one parameter from here on, so the list compared below holds
    // nothing from the set-up.
    gui::ParameterRecorder heard(editor, { waveType });
    OscText oscText;
    editor.addOSCTextListener(&oscText);

    waves.getButton(1).triggerClick(); // saw, while sine is lit
    gui::pump(10);
    EXPECT_EQ(heard.changes, (std::vector<gui::ParameterRecorder::Change> { { waveType, 1.0f / 3.0f } }))
        << "the sine the radio group turned off sends nothing";
    // The recorder hears the editor's side; this checks that the same value arrived in the synth.
    EXPECT_FLOAT_EQ(processor.engine.synth().getUnmappedParameter(processor.engine.parameters->getParamInfo(waveType)),
                    1.0f / 3.0f);
    EXPECT_EQ(oscText.paths, juce::StringArray { "AnalogOscil1/WaveType" });
    EXPECT_EQ(waves.getSelectedButton(), 1);

    // A click on the lit button leaves the selection alone but is still sent, so the recorder's
    // count rises from 1 to 2.
    waves.getButton(1).triggerClick(); // the lit button again
    gui::pump(10);
    EXPECT_EQ(heard.changes.size(), 2u);
    EXPECT_EQ(waves.getSelectedButton(), 1);
    // oscText is a local and dies before the fixture's editor, so it has to be unregistered or the
    // editor would keep a dangling pointer.
    editor.removeOSCTextListener(&oscText);
}

TEST_F(WaveformSwitch, TheLitIconIsYellowWhileEnabledAndGreyWhileNot)
{
    editor.SetParameterFromEditor(waveType, 2.0f / 3.0f);
    gui::pump(5);
    const auto lit = iconOf(2);
    // Red and blue are enough to tell the tints apart: yellow has much more red than blue, while
    // in a grey the two are equal.
    EXPECT_NEAR(lit.getRed(), VEMLO_YELLOW.getRed(), 12);
    EXPECT_NEAR(lit.getBlue(), VEMLO_YELLOW.getBlue(), 12);
    const auto off = iconOf(0);
    EXPECT_NEAR(off.getRed(), off.getBlue(), 3) << "the others grey";

    waves.setEnablement(false);
    waves.setOpacity(0.5f);
    EXPECT_FALSE(waves.getButton(3).getEnablement()) << "handed to every button";
    const auto disabled = iconOf(2);
    EXPECT_NEAR(disabled.getRed(), disabled.getBlue(), 3) << "white at 0.4 over the dark skin";
    EXPECT_LT(disabled.getBrightness(), lit.getBrightness());

    // Button 0 is frozen while its opacity is 0.5, so the change to 1.0 passes it by and reaches
    // button 1.
    waves.getButton(0).setIgnoreChange(true);
    waves.setOpacity(1.0f);
    EXPECT_EQ(waves.getButton(0).getOpacity(), 0.5f) << "a frozen button keeps its look";
    EXPECT_EQ(waves.getButton(1).getOpacity(), 1.0f);
}

TEST_F(WaveformSwitch, LearnModeLaysOneOverlayOverALearnableSwitch)
{
    // Differs from the fixture's switch in its parameter and is on the same editor, so one
    // learn-mode call addresses both.
    QorlWaveformSelectComponent fixed(&editor, notLearnable, 0, 0);
    fixed.setSize(25, 61);
    editor.setMidiLearn(true);
    // An assertion that stops the test, because the next line dereferences the overlay.
    ASSERT_NE(waves.getLearnOverlay(), nullptr);
    EXPECT_EQ(waves.getLearnOverlay()->getBounds(), waves.getLocalBounds());
    EXPECT_EQ(fixed.getLearnOverlay(), nullptr);
    editor.setMidiLearn(false);
    EXPECT_EQ(waves.getLearnOverlay(), nullptr);
}
