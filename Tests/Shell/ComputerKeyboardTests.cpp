// The computer keyboard against the real MIDI processor: key states in, the notes the dispatch
// of the next audio block hands the synthesizer out.

#include "Engine/MidiProcessorRig.h"
#include "Standalone/Vemlo_ComputerKeyboard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
struct NoteEvent
{
    bool on;
    int note;
    bool operator==(const NoteEvent& o) const { return on == o.on && note == o.note; }
};

std::ostream& operator<<(std::ostream& s, const NoteEvent& e)
{
    return s << (e.on ? "on " : "off ") << e.note;
}

class ComputerKeyboardTest : public ::testing::Test
{
protected:
    /** Holds exactly the letter keys of `held` (no modifiers) and reports a key state change;
        returns whether the keyboard used it. */
    bool keys(const std::string& held)
    {
        return keyboard.keyStateChanged(
            [held](const VemloComputerKeyboard::Key& key)
            { return key.modifierFlags == 0 && held.find(static_cast<char>(key.keyCode)) != std::string::npos; });
    }

    /** The notes the next audio block dispatches, in order, on channel 1 with velocity 1. */
    std::vector<NoteEvent> played()
    {
        rig.sync.clear();
        rig.play({});
        std::vector<NoteEvent> events;
        for (const auto& r : rig.sync.records)
        {
            if (r.code != MidiCode::noteOn && r.code != MidiCode::noteOff)
                continue;
            EXPECT_EQ(r.intValue1, 1);
            if (r.code == MidiCode::noteOn)
                EXPECT_EQ(r.floatValue1, 1.0f);
            events.push_back({ r.code == MidiCode::noteOn, r.intValue2 });
        }
        return events;
    }

    static std::vector<NoteEvent> allNotesOff()
    {
        std::vector<NoteEvent> events;
        for (int note = 0; note < 128; ++note)
            events.push_back({ false, note });
        return events;
    }

    MidiProcessorRig rig;
    VemloComputerKeyboard keyboard { rig.processor.get() };
};

TEST_F(ComputerKeyboardTest, TheLetterRowPlaysOneOctaveAndANoteFromTheBaseOctave)
{
    const std::string letters = VemloComputerKeyboard::noteKeyCharacters;
    for (size_t offset = 0; offset < letters.size(); ++offset)
    {
        SCOPED_TRACE(letters[offset]);
        EXPECT_TRUE(keys(std::string(1, letters[offset])));
        const int note = 72 + static_cast<int>(offset);
        EXPECT_EQ(played(), (std::vector<NoteEvent> { { true, note } }));
        EXPECT_TRUE(keys(""));
        EXPECT_EQ(played(), (std::vector<NoteEvent> { { false, note } }));
    }
    EXPECT_FALSE(keys("")); // nothing held, nothing sent: the event is not used
    EXPECT_FALSE(keys("a"));
}

TEST_F(ComputerKeyboardTest, KeysPressedTogetherSoundLowestFirstAndReleaseAlone)
{
    keys("s");
    keys("se");
    EXPECT_EQ(played(), (std::vector<NoteEvent> { { true, 72 }, { true, 73 } }));
    keys("e");
    EXPECT_EQ(played(), (std::vector<NoteEvent> { { false, 72 } }));
    keys("");
    played();
    keys("ld"); // one event, two keys: the lower offset first
    EXPECT_EQ(played(), (std::vector<NoteEvent> { { true, 74 }, { true, 84 } }));
}

// Catches a note left hanging at the old pitch when the octave moves under a held key.
TEST_F(ComputerKeyboardTest, MovingTheOctaveSilencesEverythingFirst)
{
    keys("s");
    played();
    EXPECT_TRUE(keys("sv"));
    EXPECT_EQ(keyboard.getBaseOctave(), 5);
    EXPECT_EQ(played(), allNotesOff());
    keys("s"); // releasing v: the held s sounds at the new octave
    EXPECT_EQ(played(), (std::vector<NoteEvent> { { true, 60 } }));
    EXPECT_TRUE(keyboard.isNoteHeld(60));

    keys("");
    played();
    EXPECT_TRUE(keys("b")); // nothing held: no note-off at all
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(keyboard.getBaseOctave(), 6);
}

TEST_F(ComputerKeyboardTest, TheOctaveStaysWithinZeroToNine)
{
    struct Case
    {
        const char* key;
        int presses;
        int expected;
    };
    for (const Case c : { Case { "b", 5, 9 }, Case { "v", 12, 0 } })
    {
        SCOPED_TRACE(c.key);
        for (int i = 0; i < c.presses; ++i)
        {
            keys(c.key);
            keys("");
        }
        EXPECT_EQ(keyboard.getBaseOctave(), c.expected);
        keys("s");
        played();
        EXPECT_TRUE(keys(c.key)); // at the edge it changes nothing, but still silences
        EXPECT_EQ(keyboard.getBaseOctave(), c.expected);
        EXPECT_EQ(played(), allNotesOff());
        keys("");
    }
    keyboard.setKeyPressBaseOctave(10);
    keyboard.setKeyPressBaseOctave(-1);
    EXPECT_EQ(keyboard.getBaseOctave(), 0);
}

TEST_F(ComputerKeyboardTest, LosingTheFocusSilencesHeldNotes)
{
    keyboard.focusLost(); // nothing held: nothing sent
    EXPECT_TRUE(played().empty());
    keys("sd");
    played();
    keyboard.focusLost();
    EXPECT_EQ(played(), allNotesOff());
    EXPECT_FALSE(keyboard.isNoteHeld(72));
}

TEST_F(ComputerKeyboardTest, ASecondKeyForAnOffsetReplacesTheFirst)
{
    keyboard.setKeyPressForNote({ 'x', 0 }, 3);
    EXPECT_FALSE(keys("r"));
    EXPECT_TRUE(keys("x"));
    EXPECT_EQ(played(), (std::vector<NoteEvent> { { true, 75 } }));
    keys("");
    played();
    keyboard.removeKeyPressForNote(3);
    EXPECT_FALSE(keys("x"));
    keyboard.clearKeyMappings();
    EXPECT_FALSE(keys("s"));
}
} // namespace
