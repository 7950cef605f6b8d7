// The main window's commands, its "Options" menu, the audio and MIDI settings dialog and the
// notice shown while no audio device is open.

#include "Standalone/Vemlo_MainWindow.h"

#include "Processor/Qorl_AudioProcessor.h"
#include "Standalone/Vemlo_ComputerKeyboardListener.h"
#include "Standalone/Vemlo_DeviceNotice.h"
#include "Standalone/Vemlo_SettingsFile.h"

const char* const VemloMainWindow::settingsDialogTitle = "Audio & Midi Settings";

namespace
{
const juce::Colour settingsDialogBackground { 41, 41, 41 };
} // namespace

// The two IDs listed here are the ones getCommandInfo describes and perform accepts; a new command
// has to be added in all three.
void VemloMainWindow::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    commands.addArray({ showAudioSettings, resetProcessor });
}

// An unknown ID returns before setActive and leaves result as the caller passed it.
void VemloMainWindow::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    switch (commandID)
    {
    case showAudioSettings:
        result.setInfo("Audio & Midi Settings", "Shows the audio & midi settings", "Options", 0);
        break;
    case resetProcessor:
        result.setInfo("Reset", "Reset", "Options", 0);
        break;
    default:
        return;
    }
    result.setActive(true);
}

bool VemloMainWindow::perform(const InvocationInfo& info)
{
    if (info.commandID != showAudioSettings && info.commandID != resetProcessor)
        return false;
    if (processor == nullptr)
        return true;
    if (info.commandID == resetProcessor)
        reset();
    else
        showAudioSettingsDialog();
    return true;
}

juce::PopupMenu VemloMainWindow::getMenuForIndex(int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    if (topLevelMenuIndex == 0)
    {
        // The items carry the command manager, so a choice is invoked through it and
        // menuItemSelected can stay empty.
        menu.addCommandItem(&commandManager, showAudioSettings, "Audio & Midi Settings");
        menu.addCommandItem(&commandManager, resetProcessor, "Reset");
    }
    return menu;
}

void VemloMainWindow::showAudioSettingsDialog()
{
    if (processor == nullptr || deviceManager == nullptr)
        return;
    // The SafePointer turns null when the dialog is deleted, so a non-null one is still alive and
    // no second dialog is made.
    if (settingsDialog != nullptr)
    {
        settingsDialog->toFront(true);
        return;
    }
    const int inputs = processor->getTotalNumInputChannels();
    const int outputs = processor->getTotalNumOutputChannels();
    // Minimum and maximum channel counts are equal, so the selector is held to the processor's
    // layout: 0 inputs and 2 outputs give 0, 0, 2, 2. The flags show the MIDI inputs, leave out
    // the MIDI output selector, list channels singly and keep the advanced options in view.
    auto selector = std::make_unique<juce::AudioDeviceSelectorComponent>(*deviceManager, inputs, inputs, outputs,
                                                                          outputs, true, false, false, false);
    selector->setSize(settingsDialogWidth, settingsDialogHeight);
    // setLookAndFeel takes no ownership, so frameworkLook must outlive the selector and the
    // dialog.
    selector->setLookAndFeel(&frameworkLook);

    if (auto* settings = getGlobalSettings())
    {
        // This is the set-up before the user changes anything in the dialog; saveIfNeeded writes
        // it now instead of waiting for JUCE's timer.
        settings->setValue(VemloSettingsFile::audioDeviceStateKey, deviceManager->createStateXml().get());
        settings->saveIfNeeded();
    }

    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned(selector.release());
    options.dialogTitle = settingsDialogTitle;
    options.dialogBackgroundColour = settingsDialogBackground;
    options.componentToCentreAround = this;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    // launchAsync returns while the dialog is still open, and the dialog deletes itself when
    // dismissed; nothing here may delete it.
    settingsDialog = options.launchAsync();
    if (settingsDialog != nullptr)
        settingsDialog->setLookAndFeel(&frameworkLook);
}

void VemloMainWindow::changeListenerCallback(juce::ChangeBroadcaster*)
{
    updateDeviceNotice();
}

// Visibility is worked out afresh from the device manager, so repeated change messages do no harm.
void VemloMainWindow::updateDeviceNotice()
{
    if (deviceNotice == nullptr || deviceManager == nullptr)
        return;
    deviceNotice->setVisible(deviceManager->getCurrentAudioDevice() == nullptr);
    placeDeviceNotice();
}

void VemloMainWindow::placeDeviceNotice()
{
    if (deviceNotice == nullptr)
        return;
    // The content's bounds are in the window's coordinates, so the strip cut from them is too.
    if (auto* content = getContentComponent())
        deviceNotice->setBounds(content->getBounds().removeFromBottom(VemloDeviceNotice::noticeHeight));
    else
        deviceNotice->setBounds(getLocalBounds().removeFromBottom(VemloDeviceNotice::noticeHeight));
    // False raises the notice without taking the keyboard focus.
    deviceNotice->toFront(false);
}

void VemloMainWindow::resized()
{
    // The base class lays out the content first, since the notice is placed from the content's
    // bounds.
    juce::DocumentWindow::resized();
    placeDeviceNotice();
}

void VemloMainWindow::focusLost(FocusChangeType)
{
    if (computerKeyboard != nullptr)
        computerKeyboard->focusLost();
}

void VemloMainWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();
    // Another application came to the front: keys released there never reach this window.
    if (!isActiveWindow() && computerKeyboard != nullptr)
        computerKeyboard->focusLost();
}
