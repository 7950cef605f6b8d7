#pragma once

#include "Messaging/Qorl_MessageListener.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MidiMessageProcessorInterface;
class QorlEditorInterface;
class QorlMessageBroadcaster;
class QorlMidiKeyboardUpDownButton;

/** The on-screen piano keyboard. Pressing and dragging the mouse over the keys plays notes into the
    MIDI processor (one note at a time, each released before the next starts, at the component's
    velocity and channel); every note on and note off the MIDI processor reports, whatever played it
    (MIDI input, the computer keyboard, this component), lights or clears its key.

    Key geometry is in whole pixels: a white key is keyWidth wide, an octave 7 x keyWidth, and every
    key edge is rounded to the nearest pixel (halves to even), so a keyboard of key width 8 puts all
    128 notes into 600 pixels. The keyboard-follow curve editor drawn above it asks where each key
    starts (getKeyStartPosition) and which note lies under an x (remappedXYToNote).

    It reacts to no key press (the main window plays the computer keyboard) and is attached to no
    juce::MidiKeyboardState: the lit keys are its own 128 flags. Orientation 0 is horizontal, 1
    vertical facing left, 2 vertical facing right.

    Owned by its page; registers with the MIDI processor's message bus (asynchronous list) for its
    whole life. The editor and the MIDI processor must outlive it. Message thread only. */
class KeyboardComponent : public juce::Component,
                          public juce::MidiKeyboardState::Listener,
                          public juce::ChangeBroadcaster,
                          public juce::Timer,
                          public QorlMessageListener,
                          public juce::AsyncUpdater
{
public:
    static constexpr int horizontal = 0;
    static constexpr int verticalFacingLeft = 1;
    static constexpr int verticalFacingRight = 2;
    static constexpr int numNotes = 128;

    KeyboardComponent(QorlEditorInterface* editor, int orientation);
    ~KeyboardComponent() override;

    void setKeyWidth(float widthInPixels);
    float getKeyWidth() const noexcept { return keyWidth; }
    void setOrientation(int newOrientation);
    int getOrientation() const noexcept { return orientation; }
    /** The notes shown, each clamped to 0..127. The look-up assumes `lowest` is a C. */
    void setAvailableRange(int lowest, int highest);
    /** Clamped into the range; lays out again when it changes. */
    void setLowestVisibleKey(int note);
    int getLowestVisibleKey() const noexcept { return lowestVisibleKey; }
    void setScrollButtonsVisible(bool visible);
    /** Releases a note the mouse holds, then takes `channel` clamped to 1..16. */
    void setMidiChannel(int channel);
    int getMidiChannel() const noexcept { return midiChannel; }
    /** The velocity of mouse notes, clamped to 0..1. */
    void setVelocity(float newVelocity);
    /** Kept for the classic interface; every channel lights keys. */
    void setMidiChannelsToDisplay(int mask);
    void setOctaveForMiddleC(int octave);

    /** Left edge and width of `note` at `widthOfWhiteKey`, from the start of note 0. */
    virtual void getKeyPosition(int note, float widthOfWhiteKey, int& x, int& width) const;
    /** The same at the component's key width, relative to the first key shown and the scrolling. */
    void getKeyPos(int note, int& x, int& width) const;
    /** The x of getKeyPos. */
    int getKeyStartPosition(int note) const;
    /** The note at a point in the component, or -1 outside it or over no key. */
    int xyToNote(int x, int y) const;
    /** The note at (x, y) in unscrolled keyboard coordinates (x along the keys, y across them
        from the black keys' end), or -1. */
    int remappedXYToNote(int x, int y) const;
    /** Repaints the strip of `note`; notes outside the range are ignored. */
    void repaintNote(int note);

    bool isKeyLit(int note) const noexcept { return note >= 0 && note < numNotes && keyLit[(size_t)note] != 0; }
    int getNoteUnderMouse() const noexcept { return noteUnderMouse; }
    int getHeldNote() const noexcept { return heldNote; }
    int getBlackKeyLength() const noexcept { return blackKeyLength; }
    bool areScrollButtonsShown() const;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override;
    void colourChanged() override;

    /** -20106 lights the key of note intValue2, -20107 clears it (notes outside 0..127 are ignored);
        the note's strip is repainted for every code. Returns 0. */
    int handleQorlMessage(const QorlMessage* message) override;
    /** Follows the pointer while a key is held, so a note ends when the pointer leaves it. */
    void timerCallback() override;
    void handleNoteOn(juce::MidiKeyboardState*, int midiChannel, int note, float velocity) override;
    void handleNoteOff(juce::MidiKeyboardState*, int midiChannel, int note, float velocity) override;
    /** Repaints every key whose drawn state differs from its lit flag. */
    void handleAsyncUpdate() override;

    /** Paints one white key into (x, y, w, h). */
    virtual void drawWhiteNote(int note, juce::Graphics& g, int x, int y, int w, int h, bool isDown, bool isOver,
                               const juce::Colour& lineColour, const juce::Colour& textColour);
    /** Paints one black key into (x, y, w, h). */
    virtual void drawBlackNote(int note, juce::Graphics& g, int x, int y, int w, int h, bool isDown, bool isOver,
                               const juce::Colour& noteFillColour);
    /** The label of a white key: the note name of a C while keys are wider than 14 pixels, else empty. */
    virtual juce::String getWhiteNoteText(int note);
    virtual void drawUpDownButton(juce::Graphics& g, int w, int h, bool isMouseOver, bool isButtonPressed,
                                  bool movesOctavesUp);
    /** Whether a press on `note` plays it: always. */
    virtual bool mouseDownOnKey(int note, const juce::MouseEvent& event);
    virtual void mouseDraggedToKey(int note, const juce::MouseEvent& event);

private:
    /** The rectangle of a key across the whole depth (white) or the black keys' length (black). */
    juce::Rectangle<int> getWhiteKeyArea(int x, int w) const;
    juce::Rectangle<int> getBlackKeyArea(int x, int w) const;
    void updateNoteUnderMouse(int x, int y);
    void updateNoteUnderMouse(juce::Point<int> position) { updateNoteUnderMouse(position.x, position.y); }
    void releaseHeldNote();
    void resetAnyKeysInUse();

    QorlEditorInterface* editor;
    MidiMessageProcessorInterface* midiProcessor;
    /** The MIDI processor's bus side, joined in the constructor and left in the destructor. */
    QorlMessageBroadcaster* midiBus;
    std::array<juce::uint8, numNotes> keyLit {};
    std::array<juce::uint8, numNotes> keyDrawnLit {};
    int scrollOffset = 0;
    int blackKeyLength = 1;
    float keyWidth = 16.0f;
    int orientation;
    int midiChannel = 1;
    int midiChannelsToDisplay = 0xffff;
    float velocity = 1.0f;
    int noteUnderMouse = -1;
    int heldNote = -1;
    int rangeStart = 0;
    int rangeEnd = 127;
    int lowestVisibleKey = 48;
    bool scrollButtonsVisible = true;
    bool mouseHeld = false;
    int octaveForMiddleC = 3;
    std::unique_ptr<QorlMidiKeyboardUpDownButton> scrollDownButton;
    std::unique_ptr<QorlMidiKeyboardUpDownButton> scrollUpButton;

    JUCE_DECLARE_NON_COPYABLE(KeyboardComponent)
};
