/*
 * Ties the lifetimes of the settings and the main window to the application, and gives other code
 * access to the settings through a free function. The settings are opened before the window is
 * made and outlive it.
 */
#include "Standalone/Vemlo_StandaloneApplication.h"

#include "Standalone/Vemlo_MainWindow.h"
#include "Standalone/Vemlo_SettingsFile.h"

VemloStandaloneWindowApplication::VemloStandaloneWindowApplication() = default;

VemloStandaloneWindowApplication::~VemloStandaloneWindowApplication()
{
    mainWindow.reset();
    appProperties.reset();
}

void VemloStandaloneWindowApplication::initialise(const juce::String&)
{
    appProperties = std::make_unique<juce::ApplicationProperties>();
    VemloSettingsFile::open(*appProperties); // never stops the start: a bad file gives defaults
    mainWindow = std::make_unique<VemloMainWindow>();
}

// Also null before initialise has run, which creates the properties.
juce::ApplicationProperties* getAppProperties()
{
    auto* application = dynamic_cast<VemloStandaloneWindowApplication*>(juce::JUCEApplicationBase::getInstance());
    return application != nullptr ? application->getProperties() : nullptr;
}
