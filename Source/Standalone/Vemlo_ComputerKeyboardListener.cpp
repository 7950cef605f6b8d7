#include "Standalone/Vemlo_ComputerKeyboardListener.h"

bool VemloComputerKeyboardListener::keyStateChanged(bool, juce::Component*)
{
    return keyboard.keyStateChanged(
        [](const VemloComputerKeyboard::Key& key)
        {
            // The modifiers held must be exactly the key's own: "s" with shift held is not "s".
            return juce::KeyPress(key.keyCode, juce::ModifierKeys(key.modifierFlags), 0).isCurrentlyDown();
        });
}
