#pragma once

#include <bitset>
#include <functional>
#include <vector>

class MidiMessageProcessorInterface;

/** Notes from the letter keys of the computer keyboard: "sedrfgyhujikl" play the semitones 0..12
    above the C of a base octave (the row s d f g h j k l the white keys, e r y u i the black
    ones), "v" and "b" move the base octave down and up within 0..9 (6 at the start, so "s" plays
    72 and "l" 84). Moving the octave first silences everything, so a key released after the move
    never leaves a note hanging at the old pitch.

    Plain logic on key codes: the caller says which keys are down (VemloComputerKeyboardListener
    asks JUCE). Notes go on channel 1 with velocity 1 through the MIDI processor's keyboard entry
    points, which queue them for the audio thread. Owned by the main window; message thread only. */
class VemloComputerKeyboard
{
public:
    /** A key as JUCE names it: its key code (a lower-case letter for letter keys) and the
        modifier flags that must be held with it (none for every key here). */
    struct Key
    {
        int keyCode = 0;
        int modifierFlags = 0;
        bool operator==(const Key& other) const noexcept
        {
            return keyCode == other.keyCode && modifierFlags == other.modifierFlags;
        }
    };
    using KeyIsDown = std::function<bool(const Key&)>;

    static constexpr const char* noteKeyCharacters = "sedrfgyhujikl";
    static constexpr int defaultBaseOctave = 6;
    static constexpr int lowestOctave = 0;
    static constexpr int highestOctave = 9;
    static constexpr int midiChannel = 1;
    static constexpr float velocity = 1.0f;
    static constexpr int numNotes = 128;

    /** Registers the standard note keys (from the last character to the first) and "v" and "b";
        `midi` is lent and must outlive this object. */
    explicit VemloComputerKeyboard(MidiMessageProcessorInterface* midi);

    /** Removes every key of `offset`, then appends `key` for it. */
    void setKeyPressForNote(const Key& key, int offset);
    /** Removes every key of `offset`. */
    void removeKeyPressForNote(int offset);
    /** resetAnyKeysInUse(), then forgets every note key. */
    void clearKeyMappings();
    /** Takes `octave` when it lies in 0..9; otherwise nothing. */
    void setKeyPressBaseOctave(int octave);
    int getBaseOctave() const noexcept { return baseOctave; }

    /** When a note from this keyboard sounds: note-off on channel 1 for every note 0..127 (so
        also for notes MIDI input started), and no note is held any more. Otherwise nothing. */
    void resetAnyKeysInUse();
    /** Reads the keys after a change of key state: an octave key down moves the octave; else
        each note key (lowest offset first with the standard keys) starts its note when down and
        not sounding, and ends it when up and sounding. True when the event was used: an octave
        key, or at least one note sent. */
    bool keyStateChanged(const KeyIsDown& isDown);
    /** The window lost the keyboard focus: resetAnyKeysInUse(). */
    void focusLost() { resetAnyKeysInUse(); }

    bool isNoteHeld(int note) const
    {
        return note >= 0 && note < numNotes && heldNotes.test(static_cast<size_t>(note));
    }

private:
    bool moveOctave(int step);

    MidiMessageProcessorInterface* midiProcessor;
    std::vector<Key> noteKeys;       ///< in the order of registration
    std::vector<int> noteKeyOffsets; ///< parallel to noteKeys
    Key octaveDownKey { 'v', 0 };
    Key octaveUpKey { 'b', 0 };
    int baseOctave = defaultBaseOctave;
    std::bitset<numNotes> heldNotes;
};
