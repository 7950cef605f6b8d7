/*
 * Compares the keys that are down with the notes recorded in heldNotes and sends only the
 * differences, so a key that stays down does not start its note again. A key's note is worked out
 * from baseOctave at each call, which is why an octave move first ends what is held. The key and
 * offset vectors share one index and must be changed together.
 */
#include "Standalone/Vemlo_ComputerKeyboard.h"

#include "Synthesizer/MidiMessageProcessorInterface.h"

#include <cstring>

VemloComputerKeyboard::VemloComputerKeyboard(MidiMessageProcessorInterface* midi) : midiProcessor(midi)
{
    // Registered from the last character down because keyStateChanged walks the list backwards,
    // which puts "s" (offset 0) first.
    for (int offset = static_cast<int>(std::strlen(noteKeyCharacters)) - 1; offset >= 0; --offset)
        setKeyPressForNote({ noteKeyCharacters[offset], 0 }, offset);
}

void VemloComputerKeyboard::setKeyPressForNote(const Key& key, int offset)
{
    removeKeyPressForNote(offset);
    noteKeys.push_back(key);
    noteKeyOffsets.push_back(offset);
}

void VemloComputerKeyboard::removeKeyPressForNote(int offset)
{
    // Going backwards keeps the indexes still to be visited valid after an erase.
    for (size_t i = noteKeys.size(); i-- > 0;)
    {
        if (noteKeyOffsets[i] == offset)
        {
            noteKeys.erase(noteKeys.begin() + static_cast<std::ptrdiff_t>(i));
            noteKeyOffsets.erase(noteKeyOffsets.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void VemloComputerKeyboard::clearKeyMappings()
{
    resetAnyKeysInUse();
    noteKeys.clear();
    noteKeyOffsets.clear();
}

void VemloComputerKeyboard::setKeyPressBaseOctave(int octave)
{
    if (octave >= lowestOctave && octave <= highestOctave)
        baseOctave = octave;
}

void VemloComputerKeyboard::resetAnyKeysInUse()
{
    if (heldNotes.none())
        return;
    if (midiProcessor != nullptr)
        for (int note = 0; note < numNotes; ++note)
            midiProcessor->noteOffInternalLock(midiChannel, note);
    heldNotes.reset();
}

bool VemloComputerKeyboard::moveOctave(int step)
{
    resetAnyKeysInUse();
    // At octave 9 a step up asks for 10, which is refused, yet the notes have ended and the key
    // counts as used.
    setKeyPressBaseOctave(baseOctave + step);
    return true;
}

bool VemloComputerKeyboard::keyStateChanged(const KeyIsDown& isDown)
{
    // An octave key returns at once, so note keys are not read in the same call.
    if (isDown(octaveDownKey))
        return moveOctave(-1);
    if (isDown(octaveUpKey))
        return moveOctave(1);

    bool used = false;
    for (size_t i = noteKeys.size(); i-- > 0;)
    {
        // Octave 6 with offset 7 gives 79; the standard keys span 0 to 120 over the allowed
        // octaves.
        const int note = 12 * baseOctave + noteKeyOffsets[i];
        if (note < 0 || note >= numNotes)
            continue; // an offset registered beyond the keyboard has no note at this octave
        const bool down = isDown(noteKeys[i]);
        const bool held = heldNotes.test(static_cast<size_t>(note));
        if (down && !held)
        {
            heldNotes.set(static_cast<size_t>(note));
            if (midiProcessor != nullptr)
                midiProcessor->noteOnInternalLock(midiChannel, note, velocity);
            used = true;
        }
        else if (!down && held)
        {
            heldNotes.reset(static_cast<size_t>(note));
            if (midiProcessor != nullptr)
                midiProcessor->noteOffInternalLock(midiChannel, note);
            used = true;
        }
    }
    return used;
}
