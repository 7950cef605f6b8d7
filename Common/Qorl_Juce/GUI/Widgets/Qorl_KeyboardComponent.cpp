// The keyboard's geometry, the mouse notes and the notes the MIDI processor reports. Painting and
// layout are in Qorl_KeyboardComponentPaint.cpp.

#include "GUI/Widgets/Qorl_KeyboardComponent.h"

#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_MidiKeyboardUpDownButton.h"
#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageBroadcaster.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "Synthesizer/MidiMessageProcessorInterface.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <cmath>

namespace
{
// Where each note class starts and how wide it is, in white-key widths from the octave's C.
constexpr float keyOffsets[12] = { 0.0f, 0.58f, 1.0f, 1.72f, 2.0f, 3.0f, 3.51f, 4.0f, 4.65f, 5.0f, 5.79f, 6.0f };
// Offsets and widths overlap on purpose: class 1 spans 0.58 to 1.28, over the end of C (0 to 1)
// and the start of D (1 to 2). No key reaches past 7.0, so a look-up can stay within one octave.
constexpr float keyWidths[12] = { 1.0f, 0.7f, 1.0f, 0.7f, 1.0f, 1.0f, 0.7f, 1.0f, 0.7f, 1.0f, 0.7f, 1.0f };
constexpr int blackClasses[5] = { 1, 3, 6, 8, 10 };
constexpr int whiteClasses[7] = { 0, 2, 4, 5, 7, 9, 11 };

/** Nearest whole number, halves to even (the default rounding mode). */
int roundHalfEven(float value)
{
    // 2.5 gives 2 and 3.5 gives 4. Painting and hit testing both get their edges through here, so
    // they agree on the pixel.
    return static_cast<int>(std::nearbyint(value));
}
} // namespace

// A null editor is accepted: midiProcessor and midiBus then stay null and each use of them is
// guarded. The midiBus initialiser reads midiProcessor, so that member must stay declared before
// it.
KeyboardComponent::KeyboardComponent(QorlEditorInterface* editorInterface, int keyboardOrientation)
    : editor(editorInterface),
      midiProcessor(editorInterface != nullptr ? editorInterface->getMidiMessageProcessorInterface() : nullptr),
      midiBus(dynamic_cast<QorlMessageBroadcaster*>(midiProcessor)), orientation(keyboardOrientation)
{
    // The buttons must exist before the component gets a size, because resized() dereferences
    // both. They start hidden until resized() decides whether they are needed.
    scrollDownButton = std::make_unique<QorlMidiKeyboardUpDownButton>(this, -1);
    scrollUpButton = std::make_unique<QorlMidiKeyboardUpDownButton>(this, 1);
    addChildComponent(*scrollDownButton);
    addChildComponent(*scrollUpButton);
    setOpaque(true);
    setWantsKeyboardFocus(true);
    if (midiBus != nullptr)
        midiBus->addQorlASyncListener(this);
    setColour(juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colours::white);
    setColour(juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour(149, 149, 149));
}

KeyboardComponent::~KeyboardComponent()
{
    // Stops the timer and drops a queued update first, so neither callback can reach a
    // half-destroyed keyboard.
    stopTimer();
    cancelPendingUpdate();
    if (midiBus != nullptr)
        midiBus->removeQorlASyncListener(this);
}

//==============================================================================
// Settings

void KeyboardComponent::setKeyWidth(float widthInPixels)
{
    keyWidth = widthInPixels;
    resized();
}

void KeyboardComponent::setOrientation(int newOrientation)
{
    if (orientation != newOrientation)
    {
        orientation = newOrientation;
        resized();
    }
}

void KeyboardComponent::setAvailableRange(int lowest, int highest)
{
    if (lowest != rangeStart || highest != rangeEnd)
    {
        // jlimit needs ordered bounds, so `lowest` must not exceed `highest`. The first visible
        // key is pulled into the new range before resized() measures from it.
        rangeStart = juce::jlimit(0, numNotes - 1, lowest);
        rangeEnd = juce::jlimit(0, numNotes - 1, highest);
        lowestVisibleKey = juce::jlimit(rangeStart, rangeEnd, lowestVisibleKey);
        resized();
    }
}

void KeyboardComponent::setLowestVisibleKey(int note)
{
    // Clamping before the comparison means that scrolling on at either end of the range causes no
    // new layout. resized() may still lower the key further.
    note = juce::jlimit(rangeStart, rangeEnd, note);
    if (note != lowestVisibleKey)
    {
        lowestVisibleKey = note;
        resized();
    }
}

void KeyboardComponent::setScrollButtonsVisible(bool visible)
{
    if (visible != scrollButtonsVisible)
    {
        scrollButtonsVisible = visible;
        resized();
    }
}

void KeyboardComponent::setMidiChannel(int channel)
{
    if (channel != midiChannel)
    {
        // The note-off is sent on the current midiChannel, so it has to go out before the channel
        // changes; otherwise the note would keep sounding on the old one.
        resetAnyKeysInUse();
        midiChannel = juce::jlimit(1, 16, channel);
    }
}

void KeyboardComponent::setVelocity(float newVelocity)
{
    velocity = juce::jlimit(0.0f, 1.0f, newVelocity);
}

void KeyboardComponent::setMidiChannelsToDisplay(int mask)
{
    midiChannelsToDisplay = mask;
    // The pass compares lit flags only, so a new mask by itself repaints no key.
    triggerAsyncUpdate();
}

void KeyboardComponent::setOctaveForMiddleC(int octave)
{
    octaveForMiddleC = octave;
    repaint();
}

bool KeyboardComponent::areScrollButtonsShown() const
{
    // resized() shows and hides both buttons together, so one answers for the pair.
    return scrollDownButton->isVisible();
}

//==============================================================================
// Geometry

void KeyboardComponent::getKeyPosition(int note, float widthOfWhiteKey, int& x, int& width) const
{
    // With a white key of 16, note 61 is class 1 in octave 5: x = (0.58 + 35) * 16 = 569.28, so
    // 569, and width = 11.2, so 11. Position and width are rounded separately, so with fractional
    // key widths a key's end can differ by a pixel from the start of the next.
    const int noteClass = note % 12;
    const int octave = note / 12;
    x = roundHalfEven((keyOffsets[noteClass] + 7.0f * static_cast<float>(octave)) * widthOfWhiteKey);
    width = roundHalfEven(keyWidths[noteClass] * widthOfWhiteKey);
}

void KeyboardComponent::getKeyPos(int note, int& x, int& width) const
{
    getKeyPosition(note, keyWidth, x, width);
    int rangeX = 0, rangeWidth = 0;
    getKeyPosition(rangeStart, keyWidth, rangeX, rangeWidth);
    // Makes the first key of the range position 0, then shifts by the scrolling. The result runs
    // along the keys, whichever way the keyboard is turned.
    x -= rangeX + scrollOffset;
}

int KeyboardComponent::getKeyStartPosition(int note) const
{
    int x = 0, width = 0;
    getKeyPos(note, x, width);
    return x;
}

int KeyboardComponent::xyToNote(int x, int y) const
{
    if (x < 0 || y < 0 || x >= getWidth() || y >= getHeight())
        return -1;
    // Each orientation is mapped to distance along the keys from the low end and depth from the
    // black keys' end, the reverse of getWhiteKeyArea and getBlackKeyArea. Adding scrollOffset
    // undoes the scrolling.
    if (orientation == verticalFacingLeft)
        return remappedXYToNote(y + scrollOffset, getWidth() - x);
    if (orientation == verticalFacingRight)
        return remappedXYToNote(getHeight() - y + scrollOffset, x);
    return remappedXYToNote(x + scrollOffset, y);
}

int KeyboardComponent::remappedXYToNote(int x, int y) const
{
    // At key width 16 an octave is 112 pixels. With the range starting at 0, x = 570 falls in
    // octave 570 / 112 = 5, so the search starts at note 60; note 61 covers 569 to 579 and wins
    // near the black end, note 60 further down.
    const int octaveLength = roundHalfEven(7.0f * keyWidth);
    // Guards the division below against a zero octave length, and keeps a negative x from being
    // truncated into the first octave.
    if (octaveLength <= 0 || x < 0)
        return -1;
    const int octaveStart = rangeStart + 12 * (x / octaveLength);

    auto findIn = [&](const int* classes, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const int note = octaveStart + classes[i];
            // The last octave may be incomplete: with rangeEnd 127, the one starting at 120 has
            // only eight notes.
            if (note < rangeStart || note > rangeEnd)
                continue;
            int keyX = 0, width = 0;
            getKeyPos(note, keyX, width);
            // getKeyPos has subtracted the scrolling, while x here is unscrolled, so it is added
            // back.
            keyX += scrollOffset;
            if (keyX <= x && keyX + width > x)
                return note;
        }
        return -1;
    };

    // Black keys lie over the white ones and must be tried first. A miss between them falls
    // through to the white key beneath.
    if (y < blackKeyLength)
        if (const int note = findIn(blackClasses, 5); note >= 0)
            return note;
    return findIn(whiteClasses, 7);
}

void KeyboardComponent::repaintNote(int note)
{
    // Callers rely on this check: they pass -1 for "no note" and unchecked numbers from messages.
    if (note < rangeStart || note > rangeEnd)
        return;
    int x = 0, width = 0;
    getKeyPos(note, x, width);
    // The white-key strip spans the whole depth, so it covers a black key too.
    repaint(getWhiteKeyArea(x, width));
}

juce::Rectangle<int> KeyboardComponent::getWhiteKeyArea(int x, int w) const
{
    if (orientation == verticalFacingLeft)
        return { 0, x, getWidth(), w };
    if (orientation == verticalFacingRight)
        return { 0, getHeight() - x - w, getWidth(), w };
    return { x, 0, w, getHeight() };
}

juce::Rectangle<int> KeyboardComponent::getBlackKeyArea(int x, int w) const
{
    if (orientation == verticalFacingLeft)
        return { getWidth() - blackKeyLength, x, blackKeyLength, w };
    if (orientation == verticalFacingRight)
        return { 0, getHeight() - x - w, blackKeyLength, w };
    return { x, 0, w, blackKeyLength };
}

//==============================================================================
// Mouse notes

void KeyboardComponent::updateNoteUnderMouse(int x, int y)
{
    const int note = xyToNote(x, y);
    // Same key as before: the only change that matters is the button having been let go, which
    // ends the note.
    if (note == noteUnderMouse)
    {
        if (heldNote >= 0 && !mouseHeld)
            releaseHeldNote();
        return;
    }

    // The old note ends before a new one starts, which keeps mouse play to one note. With the
    // button up, or off the keys, only the highlight moves.
    releaseHeldNote();
    if (mouseHeld && note >= 0)
    {
        keyLit[(size_t)note] = 1;
        if (midiProcessor != nullptr)
            midiProcessor->noteOnInternalLock(midiChannel, note, velocity);
        heldNote = note;
    }
    repaintNote(noteUnderMouse);
    noteUnderMouse = note;
    repaintNote(noteUnderMouse);
}

void KeyboardComponent::releaseHeldNote()
{
    if (heldNote < 0)
        return;
    // Clears the flag here as well as sending the note-off, so the key goes dark even without a
    // MIDI processor.
    keyLit[(size_t)heldNote] = 0;
    if (midiProcessor != nullptr)
        midiProcessor->noteOffInternalLock(midiChannel, heldNote);
    repaintNote(heldNote);
    heldNote = -1;
}

void KeyboardComponent::resetAnyKeysInUse()
{
    // Only the mouse's own note ends; keys lit by MIDI messages stay lit.
    releaseHeldNote();
}

void KeyboardComponent::mouseMove(const juce::MouseEvent& event)
{
    updateNoteUnderMouse(event.getPosition());
    stopTimer();
}

void KeyboardComponent::mouseEnter(const juce::MouseEvent& event)
{
    updateNoteUnderMouse(event.getPosition());
}

void KeyboardComponent::mouseExit(const juce::MouseEvent& event)
{
    updateNoteUnderMouse(event.getPosition());
}

void KeyboardComponent::mouseDown(const juce::MouseEvent& event)
{
    mouseHeld = false;
    const int note = xyToNote(event.x, event.y);
    if (note >= 0 && mouseDownOnKey(note, event))
    {
        // Forgetting the hovered note makes updateNoteUnderMouse see a change. Otherwise, pressing
        // the key already under the pointer would take its early return and play nothing.
        // mouseHeld must be set before that call.
        repaintNote(noteUnderMouse);
        noteUnderMouse = -1;
        mouseHeld = true;
        updateNoteUnderMouse(event.getPosition());
        startTimer(500);
    }
}

void KeyboardComponent::mouseDrag(const juce::MouseEvent& event)
{
    const int note = xyToNote(event.x, event.y);
    // The hook runs only over a key, but the update below also runs off the keys, so dragging away
    // ends the note.
    if (note >= 0)
        mouseDraggedToKey(note, event);
    updateNoteUnderMouse(event.getPosition());
}

void KeyboardComponent::mouseUp(const juce::MouseEvent& event)
{
    // Cleared first, so that a release over a different key ends the old note without starting
    // another.
    mouseHeld = false;
    updateNoteUnderMouse(event.getPosition());
    stopTimer();
}

void KeyboardComponent::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Horizontal movement takes precedence. A delta of 0.4 moves 2 keys; deltas below 0.1 round to
    // no movement.
    const float amount = wheel.deltaX != 0.0f ? wheel.deltaX : wheel.deltaY;
    setLowestVisibleKey(lowestVisibleKey + juce::roundToInt(amount * 5.0f));
}

void KeyboardComponent::timerCallback()
{
    updateNoteUnderMouse(getMouseXYRelative());
}

void KeyboardComponent::focusLost(FocusChangeType)
{
    resetAnyKeysInUse();
}

bool KeyboardComponent::mouseDownOnKey(int, const juce::MouseEvent&)
{
    // An override returning false blocks the press: no note, no timer, and later drags stay
    // silent.
    return true;
}

void KeyboardComponent::mouseDraggedToKey(int, const juce::MouseEvent&) {}

//==============================================================================
// Notes from the MIDI processor

int KeyboardComponent::handleQorlMessage(const QorlMessage* message)
{
    // Each key has one flag, not a count, so after two note-ons a single note-off darkens it,
    // whoever played them.
    const int note = message->intValue2;
    const bool known = note >= 0 && note < numNotes; // the bus carries whatever MIDI input sent
    if (message->messageCode == QorlMessageCode::noteOn && known)
        keyLit[(size_t)note] = 1;
    else if (message->messageCode == QorlMessageCode::noteOff && known)
        keyLit[(size_t)note] = 0;
    repaintNote(note);
    return 0;
}

void KeyboardComponent::handleNoteOn(juce::MidiKeyboardState*, int, int, float)
{
    // The arguments are not used and no flag changes here; a burst of calls collapses into one
    // pass of handleAsyncUpdate.
    triggerAsyncUpdate();
}

void KeyboardComponent::handleNoteOff(juce::MidiKeyboardState*, int, int, float)
{
    triggerAsyncUpdate();
}

void KeyboardComponent::handleAsyncUpdate()
{
    // Notes outside the range keep their difference, so they are caught up by a later pass once
    // the range includes them.
    for (int note = rangeStart; note <= rangeEnd; ++note)
    {
        if (keyDrawnLit[(size_t)note] != keyLit[(size_t)note])
        {
            keyDrawnLit[(size_t)note] = keyLit[(size_t)note];
            repaintNote(note);
        }
    }
}
