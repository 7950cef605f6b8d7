// Two roads through the whole editor with the default sound loaded: a source socket dropped on a
// free target socket of a modulatable knob makes a user cable in the synthesizer, drawn in the
// source's colour; and a value arriving from elsewhere comes back from the knob on its grid without
// marking the preset modified, while the player's own turn does mark it.

#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_ModKnob.h"
#include "Connections/CableIdentifier.h"
#include "GUI/Widgets/Qorl_ConnectionSource.h"
#include "GUI/Widgets/Qorl_ConnectionTarget.h"
#include "Gui/PresetEditorRig.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Presets/Qorl_Preset.h"

#include <gtest/gtest.h>

namespace
{
constexpr int analog1 = 11;
constexpr int analog1Width = 60;
constexpr int widthModulationInput = 2;
constexpr int lfo1 = 42;
constexpr int lfo1Level = 185;

/** The drop container the main panel is, holding the knob and the source. */
struct Host : juce::Component, juce::DragAndDropContainer
{
};

class Roads : public ::testing::Test
{
protected:
    void settle() { gui::pump(60); }

    gui::PresetEditorRig rig;
    QorlEditorInterface& editor = *rig.editor;
};
} // namespace

TEST_F(Roads, ASourceDroppedOnAFreeSocketMakesOneMoreCableInTheSourcesColour)
{
    ASSERT_EQ(rig.synth().getNumUserCables(), 6) << "the default sound's cables";
    Host host;
    host.setSize(200, 100);
    VemloModKnob width("Width", &editor, analog1Width, rig.processor.engine.id(analog1), widthModulationInput, 3, 1,
                       false);
    width.setTopleft(10, 10);
    ConnectionSource lfo(&editor, rig.processor.engine.id(lfo1), 0);
    lfo.setBounds(120, 20, 24, 24);
    host.addAndMakeVisible(width);
    host.addAndMakeVisible(lfo);
    editor.update();
    ConnectionTarget& socket = width.getSocket(0);
    ASSERT_FALSE(socket.isConnected());

    // The drag's road: entering the socket makes the cable live, dropping keeps it.
    const juce::DragAndDropTarget::SourceDetails drag(ConnectionSource::dragDescription, &lfo, {});
    ASSERT_TRUE(socket.isInterestedInDragSource(drag));
    socket.itemDragEnter(drag);
    socket.itemDropped(drag);

    ASSERT_EQ(rig.synth().getNumUserCables(), 7);
    const CableIdentifier* cable =
        rig.synth().getCableIdentifier(rig.processor.engine.id(analog1), widthModulationInput, 0);
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(cable->userSourceIdentifier->uniqueModuleId, lfo1) << "the source the player dragged";
    EXPECT_TRUE(socket.isConnected());
    EXPECT_EQ(socket.getCableColour().getARGB(), lfo.getColour().getARGB());

    const auto image = gui::snapshot(socket);
    bool drawnInColour = false;
    for (int y = 0; y < image.getHeight() && !drawnInColour; ++y)
        for (int x = 0; x < image.getWidth() && !drawnInColour; ++x)
        {
            const auto pixel = image.getPixelAt(x, y);
            drawnInColour = pixel.getAlpha() > 200 && pixel.withAlpha(1.0f).getARGB() == lfo.getColour().getARGB();
        }
    EXPECT_TRUE(drawnInColour) << "the socket shows the cable in the source's colour";
}

TEST_F(Roads, AnEchoSettlesOnTheGridWithoutMarkingThePresetButThePlayersTurnMarksIt)
{
    VemloKnob level("Level", &editor, lfo1Level, 2, false);
    rig.processor.engine.parameters->setParameter(lfo1Level, 0.2f); // the knob starts elsewhere
    editor.update();
    settle();
    QorlPreset* preset = rig.presets.getCurrentPreset();
    ASSERT_NE(preset, nullptr);
    ASSERT_FALSE(preset->modified) << "the refresh's echoes did not mark it";

    rig.processor.engine.parameters->setParameter(lfo1Level, 0.5037f); // as a learned controller sets it
    settle();
    EXPECT_FLOAT_EQ((float)level.getValue(), 0.50f);
    EXPECT_FLOAT_EQ(editor.GetParameterFromFilter(lfo1Level), 0.50f) << "the knob sent its grid value back";
    EXPECT_FALSE(preset->modified) << "an echo is not the player's change";

    level.setValue(0.8, juce::sendNotificationSync); // the player turns it
    settle();
    EXPECT_FLOAT_EQ(editor.GetParameterFromFilter(lfo1Level), 0.8f);
    EXPECT_TRUE(preset->modified);
}
