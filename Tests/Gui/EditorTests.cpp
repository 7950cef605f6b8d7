// The editor against the real engine: a control's change comes back to every control of its index,
// bus messages reach the controls of their index, cables made in the synthesizer reach the sockets,
// and the editor joins and leaves the services it listens to. The instrument's editor installs its
// look for its lifetime and shows its plain panel.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Editor/Qorl_GUIConnectionListener.h"
#include "Gui/BoundControl.h"
#include "Gui/GuiRig.h"
#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// An editor runs over a test processor with a real engine, while small recorders stand in for
// controls, cable sockets and OSC displays. Parameter changes travel from the editor to the engine
// and return through the message loop, so those tests pump before checking. Cable changes,
// gestures, OSC texts and messages handed straight to the editor arrive within the call and are
// checked at once. Sockets and OSC listeners are registered by address, and the tests remove them
// before they go out of scope.
constexpr int lfo2 = 43;
// Both constants are module numbers, not parameter indices. The cable test turns them into
// identifiers with engine.id() and expects this plain number back as the destination's
// uniqueModuleId.
constexpr int firstAnalogOscillator = 11;

/** A destination socket that records what the connection manager tells it. */
struct RecordingDestination : QorlGUIConnectionListener
{
    // The two lists grow together, so entry i of `popups` belongs to the cable at entry i of
    // `added`. Only the pointer is kept, and the test reads the cable before asking for its
    // removal.
    void ConnectionAdded(CableIdentifier* cable, bool showAmountPopup) override
    {
        added.push_back(cable);
        popups.push_back(showAmountPopup);
    }
    // The three numbers are stored as one row, so a removal can be compared in a single check, for
    // example { 11, 0, 2 }.
    void ConnectionRemoved(int destinationModuleId, int destinationInput, int socket) override
    {
        removed.push_back({ destinationModuleId, destinationInput, socket });
    }
    void update() override { ++updates; }
    void highlight(bool on) override { highlights.push_back(on); }

    std::vector<CableIdentifier*> added;
    std::vector<bool> popups;
    std::vector<std::vector<int>> removed;
    std::vector<bool> highlights;
    int updates = 0;
};

// Several listeners write into one shared log, which makes the order between them visible; a log
// for each would only show what each one heard.
struct RecordingOscText : OSCTextListener
{
    RecordingOscText(std::vector<std::string>& sharedLog, std::string listenerName)
        : log(sharedLog), name(std::move(listenerName))
    {
    }
    void SetCurrentOSCText(juce::String path) override { log.push_back(name + " " + path.toStdString()); }
    // A reference, so the log must be declared before the listeners that write to it and outlive
    // them.
    std::vector<std::string>& log;
    std::string name;
};

class Editor : public ::testing::Test
{
protected:
    // Declared before the editor, which is built on it and must be destroyed first.
    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
};
} // namespace

TEST_F(Editor, AControlsChangeComesBackToEveryControlOfItsIndex)
{
    constexpr int index = 5;
    // Two controls share the index and a third sits on the next one, so the test shows both that
    // the change is spread and that it stays within its index.
    gui::BoundControl writer(editor, index), follower(editor, index), other(editor, index + 1);
    editor.SetParameterFromEditor(index, 0.25f);
    // The change comes back through the message loop. The wait covers both controls, because
    // checking after the first arrival could miss the second.
    ASSERT_TRUE(gui::pumpUntil([&] { return !writer.values.empty() && !follower.values.empty(); }));

    for (const auto* control : { &writer, &follower })
    {
        // One change must give one message per control; the assertion also guards the access to
        // element 0 below.
        ASSERT_EQ(control->values.size(), 1u);
        EXPECT_EQ(control->values[0].index, index);
        EXPECT_EQ(control->values[0].value, 0.25f);
        EXPECT_EQ(control->values[0].mapped,
                  editor.getMappedParameter(processor.engine.parameters->getParamInfo(index)));
    }
    EXPECT_TRUE(other.values.empty());
    EXPECT_EQ(editor.GetParameterFromFilter(index), 0.25f);
}

TEST_F(Editor, BusMessagesReachTheControlsOfTheirIndex)
{
    gui::BoundControl control(editor, 12), bystander(editor, 13);
    // Learn mode has to be on before the overlay is read below.
    editor.setMidiLearn(true);
    // Hands the message directly to the editor's handler, so no pumping is needed. Index,
    // controller number and kind travel in the three integers; both floats are the same in each
    // message, and the control is expected to receive them as sent.
    const auto post = [&](int code, int index, int cc, int kind = 0)
    {
        QorlMessage message;
        message.messageCode = code;
        message.intValue1 = index;
        message.intValue2 = cc;
        message.intValue3 = kind;
        message.floatValue1 = 0.75f;
        message.floatValue2 = 3.0f;
        EXPECT_EQ(editor.handleQorlMessage(&message), 0);
    };

    post(QorlMessageCode::controllerAssigned, 12, 74, 1);
    EXPECT_EQ(control.learn.getCCNumber(), 74);
    EXPECT_EQ(control.overlay()->getCCNumber(), 74);
    EXPECT_EQ(bystander.learn.getCCNumber(), -1);

    post(QorlMessageCode::controllerRemoved, 12, 74);
    EXPECT_EQ(control.learn.getCCNumber(), -1);

    // Gives the bystander a controller number first, so the reload has something to clear. The
    // reload message carries index 0 and still reaches control 13: it is not limited to one index.
    post(QorlMessageCode::controllerAssigned, 13, 20);
    post(QorlMessageCode::presetMappingLoaded, 0, 0);
    EXPECT_EQ(bystander.learn.getCCNumber(), -1) << "re-read from the MIDI processor, which maps nothing";

    post(QorlMessageCode::parameterChanged, 12, 0);
    ASSERT_EQ(control.values.size(), 1u);
    EXPECT_EQ(control.values[0].value, 0.75f);
    EXPECT_EQ(control.values[0].mapped, 3.0f);
    EXPECT_TRUE(bystander.values.empty());

    // Carries index 12 and the same floats as the change before it, so a handler that looked only
    // at the index would record a second value.
    post(QorlMessageCode::noteOn, 12, 60);
    EXPECT_EQ(control.values.size(), 1u) << "other codes are ignored";
    editor.setMidiLearn(false);
}

TEST_F(Editor, UpdateRefreshesEveryControlAndEverySocket)
{
    gui::BoundControl first(editor, 20), second(editor, 21);
    RecordingDestination socket;
    editor.AddConnectionListener(&socket);
    editor.AddConnectionListener(&socket);
    // Set directly on the engine, and the loop is not pumped in this test, so update() itself has
    // to fetch 0.5 for the second control.
    processor.engine.parameters->setParameter(21, 0.5f);

    editor.update();
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(second.shown, 0.5f);
    EXPECT_EQ(socket.updates, 1) << "added twice, held once";

    // Message 3 refreshes the controls and message 2 does not: the count goes from 1 to 2 and then
    // stays there.
    editor.presetManagerMessage(3, 0);
    EXPECT_EQ(first.updates, 2);
    editor.presetManagerMessage(2, 0);
    EXPECT_EQ(first.updates, 2);
    editor.RemoveConnectionListener(&socket);
}

TEST_F(Editor, CablesMadeAndRemovedInTheSynthesizerReachEverySocket)
{
    RecordingDestination socket, other;
    editor.AddConnectionListener(&socket);
    editor.AddConnectionListener(&other);
    auto& synth = processor.engine.synth();

    // The 2 comes back as the cable's sourceTag and the final true as the popup flag.
    ASSERT_EQ(synth.GUIMakeConnection(processor.engine.id(lfo2), 0, processor.engine.id(firstAnalogOscillator), 0, 1.0f,
                                      2, true),
              0);
    ASSERT_EQ(socket.added.size(), 1u) << "inside the synthesizer's call";
    EXPECT_EQ(other.added.size(), 1u);
    CableIdentifier* cable = socket.added[0];
    EXPECT_EQ(cable->destinationIdentifier->uniqueModuleId, firstAnalogOscillator);
    EXPECT_EQ(cable->sourceTag, 2);
    EXPECT_TRUE(socket.popups[0]);

    ASSERT_EQ(synth.GUIRemoveConnection(cable), 0);
    ASSERT_EQ(socket.removed.size(), 1u);
    EXPECT_EQ(socket.removed[0], (std::vector<int> { firstAnalogOscillator, 0, 2 }));

    editor.RemoveConnectionListener(&socket);
    editor.RemoveConnectionListener(&socket); // twice, or never added: nothing happens
    // `other` is still registered and must hear this, which shows that removing `socket` twice
    // took nothing else off the list.
    editor.getGUIConnectionManager()->highlightDestinations(true);
    EXPECT_TRUE(socket.highlights.empty());
    EXPECT_EQ(other.highlights, std::vector<bool> { true });
    editor.RemoveConnectionListener(&other);
}

TEST_F(Editor, PassesNamesTextsGesturesAndTheOpenPage)
{
    constexpr int index = 7;
    EXPECT_EQ(editor.getParameterName(index), processor.engine.parameters->getParamInfo(index)->shortName);
    processor.engine.parameters->setParameter(index, 0.25f);
    // The trailing space is part of the text: three decimals, then a space, with nothing after it
    // for this parameter.
    EXPECT_EQ(editor.getParameterText(index), "0.250 ");

    editor.beginParameterChangeGesture(index);
    editor.endParameterChangeGesture(index);
    EXPECT_EQ(processor.gestureStarts, std::vector<int> { index });
    EXPECT_EQ(processor.gestureEnds, std::vector<int> { index });

    EXPECT_EQ(editor.getOpenPanel(), -1);
    // The number is stored in the processor, which outlives the editor.
    editor.setOpenPanel(3);
    EXPECT_EQ(processor.openPanel, 3);
    EXPECT_EQ(editor.getOpenPanel(), 3);
    EXPECT_EQ(editor.getBpm(), 120.0);
    EXPECT_EQ(editor.getQorlAudioProcessor(), &processor);

    editor.setCurrentMidiChannel(5);
    EXPECT_EQ(processor.engine.midi->getMidiReceiveChannel(), 5);

    // A second editor of the base class on the same processor. Its setOpenPanel(4) must leave the
    // stored 3 untouched.
    QorlAudioProcessorEditor base(processor, processor, processor);
    base.setOpenPanel(4);
    EXPECT_EQ(base.getOpenPanel(), -1) << "the base keeps no page";
    EXPECT_EQ(processor.openPanel, 3);
}

TEST_F(Editor, OscPathsReachEachListenerOnceInTheOrderOfAdding)
{
    std::vector<std::string> log;
    editor.setCurrentOscText("AdsrEnv1/Attack"); // nobody listens: nothing happens
    RecordingOscText first(log, "first"), second(log, "second");
    editor.addOSCTextListener(&first);
    editor.addOSCTextListener(&second);
    // Added again after `second`: a second entry would log "first" twice, and a move to the end
    // would reverse the order.
    editor.addOSCTextListener(&first);

    editor.setCurrentOscText("AdsrEnv1/Attack");
    EXPECT_EQ(log, (std::vector<std::string> { "first AdsrEnv1/Attack", "second AdsrEnv1/Attack" }));

    log.clear();
    editor.removeOSCTextListener(&first);
    editor.setCurrentOscText("Lfo1/Rate");
    EXPECT_EQ(log, (std::vector<std::string> { "second Lfo1/Rate" }));
    editor.removeOSCTextListener(&second);
}

TEST(EditorLifetime, JoinsTheBusForItsLifeAndInstallsTheLookForIt)
{
    gui::EditorTestProcessor processor;
    auto& engine = processor.engine;
    // The counts before opening serve as the baseline, as the engine may have listeners of its
    // own; only the differences are checked.
    const int parameterListeners = engine.parameters->getNumASyncListeners();
    const int midiListeners = engine.midi->getNumASyncListeners();
    const int synthesizerListeners = engine.synth().getNumSyncListeners();
    {
        VemloAudioProcessorEditor editor(processor);
        EXPECT_EQ(engine.parameters->getNumASyncListeners(), parameterListeners + 1);
        EXPECT_EQ(engine.midi->getNumASyncListeners(), midiListeners + 1);
        EXPECT_EQ(engine.synth().getNumSyncListeners(), synthesizerListeners + 1);
        // The default look is global to JUCE, so the editor must take it back when it closes, or
        // later components would use a destroyed object.
        EXPECT_NE(dynamic_cast<VemloLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
        EXPECT_EQ(editor.getWidth(), 1006);
        EXPECT_EQ(editor.getHeight(), 644);
        EXPECT_EQ(editor.getMainPanel(), nullptr) << "until the main panel exists";
    }
    EXPECT_EQ(engine.parameters->getNumASyncListeners(), parameterListeners);
    EXPECT_EQ(engine.midi->getNumASyncListeners(), midiListeners);
    EXPECT_EQ(engine.synth().getNumSyncListeners(), synthesizerListeners);
    EXPECT_EQ(dynamic_cast<VemloLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    // A change reported after the editor went reaches nobody.
    engine.parameters->setParameter(5, 0.5f);
    // Delivers what may still be queued. No value is checked: an editor left in a listener list
    // would be called here after its destruction.
    gui::pump();
}

TEST(EditorLifetime, ThePlainPanelShowsTheNameInTheAccentColour)
{
    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor(processor);
    const auto image = gui::snapshot(editor);
    // Counts exact colour matches in a 240 by 80 area, 19,200 pixels. Smoothed letter edges do not
    // match, so the limit of 50 asks for clear text without fixing its shape.
    int accent = 0;
    for (int y = 250; y < 330; ++y)
        for (int x = 380; x < 620; ++x)
            accent += image.getPixelAt(x, y) == VEMLO_YELLOW ? 1 : 0;
    EXPECT_GT(accent, 50) << "the product's name";
    EXPECT_EQ(image.getPixelAt(5, 5), VEMLO_DARKER_GREY) << "the top bar";
    EXPECT_EQ(image.getPixelAt(5, 100), VEMLO_DARK_GREY);
}
