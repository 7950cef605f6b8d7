#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

class QorlAudioProcessor;
class VemloComputerKeyboardListener;
class VemloDeviceNotice;

/** The application's one window: it makes the audio processor, plays it through JUCE's audio device
    manager (ALSA or JACK) and audio-processor player, with MIDI from every enabled input device,
    shows the processor's editor as its content, plays notes from the computer keyboard and offers
    "Audio & Midi Settings" and "Reset" in its own "Options" menu.

    Construction restores the saved device set-up, the processor's state block ("filterState") and
    the window's position from the settings file; destruction stores them back and takes everything
    down in order (audio stopped before the processor goes, the editor before the processor). While
    no audio device is open the window says so in a notice over the bottom of its content.

    Owned by the application; message thread only. The player calls the processor on the audio
    thread and collects MIDI on the MIDI thread; the processor is detached from the player before it
    is deleted. */
class VemloMainWindow : public juce::DocumentWindow,
                        public juce::ApplicationCommandTarget,
                        public juce::MenuBarModel,
                        public juce::Button::Listener,
                        private juce::ChangeListener
{
public:
    enum CommandIDs
    {
        showAudioSettings = 0x20002,
        resetProcessor = 0x20003,
    };
    static constexpr int initialWidth = 1006;
    static constexpr int initialHeight = 36;
    static constexpr int settingsDialogWidth = 500;
    static constexpr int settingsDialogHeight = 350;
    static const char* const settingsDialogTitle;

    VemloMainWindow();
    ~VemloMainWindow() override;

    /** The application's user settings, or null when it has none (nothing is then read or stored). */
    virtual juce::PropertiesFile* getGlobalSettings();

    /** Quits the application. */
    void closeButtonPressed() override;

    // ---- Commands and the menu -----------------------------------------------------------------
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    /** Runs Reset or opens the settings dialog; true for both (also when there is no processor, in
        which case nothing happens), false for any other command. */
    bool perform(const InvocationInfo& info) override;

    juce::StringArray getMenuBarNames() override { return { "Options" }; }
    juce::PopupMenu getMenuForIndex(int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected(int, int) override {}

    /** The window listens to no button. */
    void buttonClicked(juce::Button*) override {}

    /** Lays the device notice over the bottom of the content. */
    void resized() override;
    /** The computer keyboard's notes end when the window loses the focus or stops being active. */
    void focusLost(FocusChangeType cause) override;
    void activeWindowStatusChanged() override;

private:
    /** Replaces the processor with a new one (the library's first preset, OSC off) and forgets
        "filterState"; the device set-up and the window stay. */
    void reset();
    /** Stores the device state, then opens the audio and MIDI settings in a modal dialog (or
        brings an open one to the front). */
    void showAudioSettingsDialog();
    void createFilter();
    void deleteFilter();
    /** Host sync off, 0 inputs and 2 outputs at 44.1 kHz with room for 16,384 frames. */
    void prepareProcessor();
    /** The processor's editor as the content (the one place an editor is made), and the
        computer keyboard on the new processor's MIDI processor. */
    void showProcessor();
    void openAudioDevice(juce::PropertiesFile* settings);
    void restoreProcessorState(juce::PropertiesFile* settings);
    void restorePosition(juce::PropertiesFile* settings);
    void placeDeviceNotice();
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void updateDeviceNotice();

    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<QorlAudioProcessor> processor;
    std::unique_ptr<juce::AudioDeviceManager> deviceManager;
    juce::AudioProcessorPlayer player;
    std::unique_ptr<VemloComputerKeyboardListener> computerKeyboard;
    std::unique_ptr<VemloDeviceNotice> deviceNotice;
    /** The settings dialog draws with the framework's own look, not the instrument's. */
    juce::LookAndFeel_V4 frameworkLook;
    juce::Component::SafePointer<juce::DialogWindow> settingsDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VemloMainWindow)
};
