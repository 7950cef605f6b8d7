#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VemloMainWindow;

/** The desktop application: it opens the user's settings file (Vemlo_SettingsFile.h) and makes the
    main window, which does everything else. One instance at a time (JUCE's lock file). Made by JUCE's
    application main; message thread only. Destruction deletes the window first (which stores its
    settings), then the settings, whose destruction writes the file. */
class VemloStandaloneWindowApplication : public juce::JUCEApplication
{
public:
    VemloStandaloneWindowApplication();
    ~VemloStandaloneWindowApplication() override;

    const juce::String getApplicationName() override { return "Vemlo-Standalone"; }
    const juce::String getApplicationVersion() override { return "1.1.8"; }
    bool moreThanOneInstanceAllowed() override { return false; }
    void anotherInstanceStarted(const juce::String&) override {}
    /** Opens the settings, then makes the main window. */
    void initialise(const juce::String& commandLine) override;
    void shutdown() override {}
    void systemRequestedQuit() override { quit(); }

    juce::ApplicationProperties* getProperties() const noexcept { return appProperties.get(); }

private:
    std::unique_ptr<juce::ApplicationProperties> appProperties;
    std::unique_ptr<VemloMainWindow> mainWindow;
};

/** The running application's settings, or null when no VemloStandaloneWindowApplication runs. */
juce::ApplicationProperties* getAppProperties();
