// The on-screen keyboard against the real MIDI processor and synthesizer: its whole-pixel key
// geometry, the notes a player's mouse plays (as the MIDI processor hands them to the synthesizer
// in the next block), and the keys that light and clear for notes from every source.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "GUI/Widgets/Qorl_KeyboardComponent.h"
#include "Gui/GuiRig.h"
#include "Gui/Pointer.h"
#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageCodes.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One note message as a plain value, so a whole run of them can be compared with a single
// EXPECT_EQ. Velocity is compared exactly, which holds because the tests use values a float stores
// without rounding, such as 0.25 and 1.
struct Note
{
    bool on;
    int channel;
    int note;
    float velocity;
    bool operator==(const Note& other) const
    {
        return on == other.on && channel == other.channel && note == other.note && velocity == other.velocity;
    }
};

// GoogleTest finds this operator through the namespace of Note, so it has to stay beside the
// struct. Without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& out, const Note& n)
{
    return out << (n.on ? "on " : "off ") << n.note << " ch " << n.channel << " vel " << n.velocity;
}

/** What the synthesizer hears: the MIDI processor's synchronous note messages, in order. */
struct NoteRecorder : QorlMessageListener
{
    int handleQorlMessage(const QorlMessage* message) override
    {
        // Messages with other codes are dropped, so the expected lists need to hold notes alone.
        // The two integers carry channel and note, in the order of Note's fields.
        if (message->messageCode == QorlMessageCode::noteOn || message->messageCode == QorlMessageCode::noteOff)
            notes.push_back({ message->messageCode == QorlMessageCode::noteOn, message->intValue1, message->intValue2,
                              message->floatValue1 });
        return 0;
    }
    std::vector<Note> notes;
};

class Keyboard : public ::testing::Test
{
public:
    Keyboard()
    {
        processor.engine.midi->addQorlSyncListener(&heard);
        // 128 notes are ten octaves of 7 white keys plus C, D, E, F and G, so 75 white keys, and
        // 75 x 8 = 600 pixels. The coordinates in the tests below depend on this size and key
        // width.
        host.setSize(600, 42);
        keyboard.setKeyWidth(8.0f);
        keyboard.setBounds(0, 0, 600, 42);
        host.addAndMakeVisible(keyboard);
        // A mouse exit at -10, -10 lies outside the keys, so the pixel tests start with no key
        // under the pointer.
        keyboard.mouseExit(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { -10.0f, -10.0f }, {},
                                            0, 0, 0, 0, 0, &keyboard, &keyboard, {}, {}, {}, 1, false));
    }
    // The destructor's body runs before the members go, so the recorder leaves the listener list
    // while both it and the processor still exist.
    ~Keyboard() override { processor.engine.midi->removeQorlSyncListener(&heard); }

    /** One audio block (the queued keyboard notes reach the synthesizer), then the message thread's
        share: the note messages come back to the keyboard. */
    void block(juce::MidiBuffer events = {})
    {
        float left[32] = {}, right[32] = {};
        processor.engine.processBlock(events, left, right, 32);
        processor.engine.dispatchPendingMessages();
        gui::pump(5);
    }

    juce::Colour pixel(int x, int y) { return gui::snapshot(keyboard).getPixelAt(x, y); }

    // The order of these members matters: the editor needs the processor, the keyboard the editor
    // and the pointer the keyboard. Destruction runs the other way, so the keyboard goes before
    // its host and its editor.
    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
    NoteRecorder heard;
    juce::Component host;
    KeyboardComponent keyboard { &editor, KeyboardComponent::horizontal };
    gui::Pointer mouse { keyboard };
};
} // namespace

// Works out each key from the C of its octave. Note 60 has 35 white keys before it, so it starts
// at 35 x 8 = 280. Note 61 starts 0.58 x 8 = 4.64, rounded to 5, further on at 285, and is 0.7 x 8
// = 5.6, rounded to 6, pixels wide.
TEST_F(Keyboard, KeysSitOnWholePixelsSoAllNotesFitIn600Pixels)
{
    const struct
    {
        int note, x, width;
    } keys[] = {
        { 0, 0, 8 },    { 1, 5, 6 },     { 59, 272, 8 }, { 60, 280, 8 },
        { 61, 285, 6 }, { 63, 294, 6 },  { 66, 308, 6 }, // 3.51 x 8 = 28.08 from the octave's C
        { 70, 326, 6 }, { 127, 592, 8 },
    };
    for (const auto& key : keys)
    {
        int x = -1, width = -1;
        keyboard.getKeyPos(key.note, x, width);
        EXPECT_EQ(x, key.x) << "note " << key.note;
        EXPECT_EQ(width, key.width) << "note " << key.note;
        EXPECT_EQ(keyboard.getKeyStartPosition(key.note), key.x) << "note " << key.note;
    }
    // Halves go to the even neighbour: 0.7 x 5 = 3.5 pixels wide and 0.58 x 5 = 2.9 from the C.
    int x = 0, width = 0;
    keyboard.getKeyPosition(1, 5.0f, x, width);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(x, 3);

    EXPECT_EQ(keyboard.getBlackKeyLength(), 29);
    EXPECT_FALSE(keyboard.areScrollButtonsShown()) << "75 white keys of 8 pixels fill 600 exactly";
    EXPECT_EQ(keyboard.getLowestVisibleKey(), 0);
    EXPECT_TRUE(keyboard.getWhiteNoteText(60).isEmpty()) << "no labels at key width 8";
    // At 16 pixels the 75 white keys need 1200 of the 600 available, so the scroll buttons appear.
    // There is now room for labels too, and D stays without one while C has its own.
    keyboard.setKeyWidth(16.0f);
    EXPECT_EQ(keyboard.getWhiteNoteText(60), "C3");
    EXPECT_TRUE(keyboard.getWhiteNoteText(62).isEmpty());
    EXPECT_TRUE(keyboard.areScrollButtonsShown()) << "128 notes at 16 pixels do not fit";
}

// The points sit on both sides of each border. Key 60 covers x 280 to 287 and key 61 starts at
// 285, so at y 10 x 284 is still the white key and 286 the black one. Row 28 is the black key's
// last. One pixel past the left, right or bottom edge gives -1.
TEST_F(Keyboard, APointFindsTheBlackKeyAboveItsLengthAndTheWhiteKeyBelow)
{
    const struct
    {
        int x, y, note;
    } points[] = {
        // At the black key's length (29) a point plays the white key below.
        { 284, 35, 60 },  { 284, 10, 60 }, { 286, 10, 61 }, { 286, 28, 61 }, { 286, 29, 60 }, { 290, 35, 62 },
        { 599, 41, 127 }, { 0, 0, 0 },     { -1, 20, -1 },  { 600, 20, -1 }, { 300, 42, -1 },
    };
    for (const auto& p : points)
        EXPECT_EQ(keyboard.xyToNote(p.x, p.y), p.note) << "at " << p.x << ", " << p.y;
}

// Key 60 covers x 280 to 287 and key 62 x 288 to 295, at a height below the black keys. All three
// mouse steps come before the block, so their notes wait in the queue and must arrive in order
// within one block.
TEST_F(Keyboard, GlidingOverTheKeysReleasesEachNoteBeforeTheNextStarts)
{
    mouse.press(284, 35);
    mouse.drag(286, 35); // still key 60: nothing new
    mouse.drag(292, 35);
    block();
    EXPECT_EQ(heard.notes,
              (std::vector<Note> { { true, 1, 60, 1.0f }, { false, 1, 60, 0.0f }, { true, 1, 62, 1.0f } }));
    EXPECT_FALSE(keyboard.isKeyLit(60));
    EXPECT_TRUE(keyboard.isKeyLit(62));
    EXPECT_EQ(keyboard.getHeldNote(), 62);

    mouse.release(292, 35);
    block();
    EXPECT_EQ(heard.notes.back(), (Note { false, 1, 62, 0.0f }));
    EXPECT_FALSE(keyboard.isKeyLit(62));
    EXPECT_EQ(keyboard.getHeldNote(), -1);
}

TEST_F(Keyboard, ChannelAndVelocityOfMouseNotesAreTheComponentsOwn)
{
    keyboard.setVelocity(1.7f);
    // MIDI channels end at 16, so 20 is limited to that, and the notes below go out on channel 16.
    keyboard.setMidiChannel(20);
    EXPECT_EQ(keyboard.getMidiChannel(), 16);
    keyboard.setVelocity(0.25f);
    mouse.press(286, 5); // high on the key: the position plays no part in the velocity
    mouse.release(286, 5);
    block();
    EXPECT_EQ(heard.notes, (std::vector<Note> { { true, 16, 61, 0.25f }, { false, 16, 61, 0.0f } }));
}

TEST_F(Keyboard, EveryWayOutOfAPressReleasesTheHeldNote)
{
    const struct
    {
        const char* name;
        // The lambdas capture nothing, which lets them convert to plain function pointers; the
        // fixture comes in as the argument.
        void (*leave)(Keyboard&);
    } ways[] = {
        { "released outside", [](Keyboard& k) { k.mouse.release(700.0f, 35.0f); } },
        { "dragged off the keys", [](Keyboard& k) { k.mouse.drag(300.0f, 80.0f); } },
        { "focus lost", [](Keyboard& k) { k.keyboard.focusLost(juce::Component::focusChangedDirectly); } },
        { "channel changed", [](Keyboard& k) { k.keyboard.setMidiChannel(2); } },
    };
    for (const auto& way : ways)
    {
        // Puts back channel 1 whatever the way before left behind. When the channel changes during
        // a press, the note off must still go out on channel 1, where the note started, or that
        // note would hang.
        keyboard.setMidiChannel(1);
        heard.notes.clear();
        mouse.press(284, 35);
        way.leave(*this);
        block();
        EXPECT_EQ(heard.notes, (std::vector<Note> { { true, 1, 60, 1.0f }, { false, 1, 60, 0.0f } })) << way.name;
        EXPECT_EQ(keyboard.getHeldNote(), -1) << way.name;
        EXPECT_FALSE(keyboard.isKeyLit(60)) << way.name;
        // Ends the press for the ways that left the button down. A stray note from this release
        // would reach the synthesizer in the next way's block, after the clear, and spoil that
        // comparison.
        mouse.release(700, 35);
    }
}

TEST_F(Keyboard, NotesFromMidiInputLightAndClearTheirKeys)
{
    // E4 covers 296 .. 303.
    const juce::Colour unlit = pixel(300, 35);
    juce::MidiBuffer on;
    on.addEvent(juce::MidiMessage::noteOn(1, 64, (juce::uint8)100), 0);
    block(on);
    EXPECT_TRUE(keyboard.isKeyLit(64));
    // Row 35 is below the 29-pixel black keys, so the point shows the white key alone and the
    // expected colour is one overlay on the unlit one.
    EXPECT_EQ(pixel(300, 35),
              unlit.overlaidWith(keyboard.findColour(juce::MidiKeyboardComponent::keyDownOverlayColourId)));
    EXPECT_EQ(pixel(292, 35), unlit) << "D beside it stays white";

    // The mouse plays the same key; the note off from MIDI input clears it all the same.
    mouse.press(300, 35);
    block();
    juce::MidiBuffer off;
    off.addEvent(juce::MidiMessage::noteOff(1, 64), 0);
    block(off);
    // The mouse still holds the key here. One note off is enough to clear it, so lit keys are not
    // counted per source.
    EXPECT_FALSE(keyboard.isKeyLit(64));
    const auto hovered =
        unlit.overlaidWith(keyboard.findColour(juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId));
    EXPECT_NEAR(pixel(300, 35).getBlue(), hovered.getBlue(), 2) << "not lit, only hovered";
    EXPECT_NEAR(pixel(300, 35).getRed(), hovered.getRed(), 2);
    mouse.release(300, 35);
}

TEST_F(Keyboard, ABusNoteOutsideTheKeysLightsNothing)
{
    // The nearest numbers outside 0 to 127 and one far away go straight to the keyboard's handler,
    // without the engine. They are still answered with 0, like a message that was handled.
    for (const int note : { -1, 128, 1000 })
    {
        QorlMessage message;
        message.messageCode = QorlMessageCode::noteOn;
        message.intValue1 = 1;
        message.intValue2 = note;
        EXPECT_EQ(keyboard.handleQorlMessage(&message), 0);
    }
    for (int note = 0; note < KeyboardComponent::numNotes; ++note)
        ASSERT_FALSE(keyboard.isKeyLit(note)) << note;
}

TEST_F(Keyboard, ComputerKeysPassThroughAndPlayNothing)
{
    // Returning false from keyPressed makes JUCE offer the key to the parent component, so
    // shortcuts further up still receive it.
    for (const char key : { 's', 'e', 'd', 'v' })
        EXPECT_FALSE(keyboard.keyPressed(juce::KeyPress(key))) << key;
    block();
    EXPECT_TRUE(heard.notes.empty());
}

// Seven ninths of 29 is 22.6, which leaves 22 whole rows for the face. Row 20 is therefore still
// on it, row 25 lies between the face and the key's end, and row 29 is the first of the white key.
TEST_F(Keyboard, BlackKeysShowAGreyGradientOverSevenNinthsOfTheirLength)
{
    // C#4 at 285..291, 29 long: the face from x 286 to 290, rows 0 .. 21.
    const auto top = pixel(288, 0), lower = pixel(288, 20), tip = pixel(288, 25), rim = pixel(285, 10);
    EXPECT_GT(top.getRed(), lower.getRed()) << "lighter at the top";
    EXPECT_NEAR(top.getRed(), 49, 2);
    EXPECT_EQ(tip, juce::Colours::black) << "below the face the key's own colour";
    EXPECT_EQ(rim, juce::Colours::black);
    EXPECT_EQ(pixel(289, 29).getRed(), 255) << "the white key below";
}

TEST_F(Keyboard, ARangeThatDoesNotFitScrollsByWholeOctaves)
{
    keyboard.setKeyWidth(16.0f);
    ASSERT_TRUE(keyboard.areScrollButtonsShown());
    EXPECT_EQ(keyboard.xyToNote(12, 35), 0) << "the keys start after the 12-pixel button";

    // The buttons are found by position: x 595 is within the last 12 pixels and x 5 within the
    // first 12.
    auto* up = dynamic_cast<juce::Button*>(keyboard.getComponentAt(595, 20));
    auto* down = dynamic_cast<juce::Button*>(keyboard.getComponentAt(5, 20));
    ASSERT_TRUE(up != nullptr && down != nullptr);
    // triggerClick posts the click to the message loop, so the range moves once the loop has been
    // pumped.
    up->triggerClick();
    gui::pump(5);
    EXPECT_EQ(keyboard.getLowestVisibleKey(), 12);
    EXPECT_EQ(keyboard.xyToNote(12, 35), 12);

    // One wheel unit moves five notes, 12 to 17, and so can stop between octaves. From 17 the down
    // button then goes to 12, not to 5. At the same rate the -40 below would go far under note 0.
    mouse.wheel(0.0f, 1.0f);
    EXPECT_EQ(keyboard.getLowestVisibleKey(), 17);
    down->triggerClick();
    gui::pump(5);
    EXPECT_EQ(keyboard.getLowestVisibleKey(), 12) << "down to the C at or below the key before";
    mouse.wheel(0.0f, -40.0f);
    EXPECT_EQ(keyboard.getLowestVisibleKey(), 0) << "clamped to the range";
}
