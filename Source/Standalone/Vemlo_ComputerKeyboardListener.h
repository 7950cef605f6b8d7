#pragma once

#include "Standalone/Vemlo_ComputerKeyboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The computer keyboard as a JUCE key listener: the main window adds it to itself, so that key
    state changes in the window or any child with the keyboard focus play notes, and calls
    focusLost when the window loses the focus (another application comes to the front).
    Owned by the main window; message thread only. */
class VemloComputerKeyboardListener : public juce::KeyListener
{
public:
    /** `midi` is lent and must outlive the listener. */
    explicit VemloComputerKeyboardListener(MidiMessageProcessorInterface* midi) : keyboard(midi) {}

    /** Key presses are left to the components (the note keys act on key state changes). */
    bool keyPressed(const juce::KeyPress&, juce::Component*) override { return false; }
    bool keyStateChanged(bool isKeyDown, juce::Component* originatingComponent) override;
    void focusLost() { keyboard.focusLost(); }

    VemloComputerKeyboard& getKeyboard() noexcept { return keyboard; }

private:
    VemloComputerKeyboard keyboard;
};
