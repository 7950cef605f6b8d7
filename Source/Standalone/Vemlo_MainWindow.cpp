// The main window's life: construction in the order start-up needs (processor, devices, saved
// state, editor, position), Reset, and the ordered shutdown. Commands, the menu, the settings
// dialog and the device notice are in Vemlo_MainWindowCommands.cpp.

#include "Standalone/Vemlo_MainWindow.h"

#include "Processor/Qorl_AudioProcessor.h"
#include "Standalone/Vemlo_ComputerKeyboardListener.h"
#include "Standalone/Vemlo_DeviceNotice.h"
#include "Standalone/Vemlo_SettingsFile.h"
#include "Standalone/Vemlo_StandaloneApplication.h"
#include "Standalone/Vemlo_StateText.h"
#include "Synthesizer/Qorl_SynthesizerInterface.h"

namespace
{
constexpr double playConfigRateHz = 44100.0;
constexpr int playConfigFrames = 16384;

juce::String windowTitle()
{
    auto* application = juce::JUCEApplicationBase::getInstance();
    return application != nullptr ? application->getApplicationName() : juce::String("Vemlo-Standalone");
}
} // namespace

VemloMainWindow::VemloMainWindow()
    // Placed on the desktop once it is complete: a native window made now would show as a bare
    // strip while the processor is being built.
    : juce::DocumentWindow(windowTitle(), juce::Colours::lightgrey, juce::DocumentWindow::allButtons, false)
{
    setTitleBarButtonsRequired(juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
    setSize(initialWidth, initialHeight);
    setCentreRelative(0.5f, 0.5f);
    setUsingNativeTitleBar(true);
    // Linux has no application-wide menu bar: the menu lives in the window.
    setMenuBar(this);
    setWantsKeyboardFocus(true);

    commandManager.registerAllCommandsForTarget(this);
    if (auto* application = juce::JUCEApplication::getInstance())
        commandManager.registerAllCommandsForTarget(application);
    // The window performs its own commands, whichever component has the focus.
    commandManager.setFirstCommandTarget(this);
    setApplicationCommandManagerToWatch(&commandManager);

    juce::PropertiesFile* settings = getGlobalSettings();
    createFilter();
    if (processor == nullptr)
    {
        juce::Logger::writeToLog("Vemlo: the audio processor could not be made");
        juce::JUCEApplicationBase::quit();
        return;
    }
    prepareProcessor();

    deviceManager = std::make_unique<juce::AudioDeviceManager>();
    deviceManager->addAudioCallback(&player);
    deviceManager->addMidiInputDeviceCallback({}, &player); // every enabled input
    player.setProcessor(processor.get());
    openAudioDevice(settings);
    restoreProcessorState(settings);

    deviceNotice = std::make_unique<VemloDeviceNotice>([this] { showAudioSettingsDialog(); });
    addChildComponent(*deviceNotice);
    showProcessor();
    restorePosition(settings);
    deviceManager->addChangeListener(this);
    updateDeviceNotice();

    addToDesktop();
    setVisible(true);
    toFront(true);
}

VemloMainWindow::~VemloMainWindow()
{
    // An open settings dialog goes first: its selector holds on to the device manager.
    delete settingsDialog.getComponent();
    juce::PropertiesFile* settings = getGlobalSettings();
    if (deviceManager != nullptr)
    {
        deviceManager->removeChangeListener(this);
        if (settings != nullptr)
        {
            settings->setValue(VemloSettingsFile::windowXKey, getX());
            settings->setValue(VemloSettingsFile::windowYKey, getY());
            settings->setValue(VemloSettingsFile::audioDeviceStateKey, deviceManager->createStateXml().get());
        }
        deviceManager->removeMidiInputDeviceCallback({}, &player);
        deviceManager->removeAudioCallback(&player);
        deviceManager->closeAudioDevice();
    }
    if (settings != nullptr)
        settings->saveIfNeeded();
    setMenuBar(nullptr);
    if (settings != nullptr && processor != nullptr)
    {
        juce::MemoryBlock state;
        processor->getStateInformation(state);
        settings->setValue(VemloSettingsFile::filterStateKey, VemloStateText::encode(state));
    }
    deleteFilter();
    deviceNotice.reset();
}

juce::PropertiesFile* VemloMainWindow::getGlobalSettings()
{
    juce::ApplicationProperties* properties = getAppProperties();
    return properties != nullptr ? properties->getUserSettings() : nullptr;
}

void VemloMainWindow::closeButtonPressed()
{
    juce::JUCEApplicationBase::quit();
}

void VemloMainWindow::createFilter()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Standalone);
    std::unique_ptr<juce::AudioProcessor> made(createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    // Only the maker's processor serves the window (synthesizer, MIDI processor).
    if (dynamic_cast<QorlAudioProcessor*>(made.get()) != nullptr)
        processor.reset(static_cast<QorlAudioProcessor*>(made.release()));
    else
        processor.reset();
}

void VemloMainWindow::deleteFilter()
{
    player.setProcessor(nullptr);
    if (computerKeyboard != nullptr)
    {
        // Its notes end while their MIDI processor still exists.
        removeKeyListener(computerKeyboard.get());
        computerKeyboard->getKeyboard().resetAnyKeysInUse();
        computerKeyboard.reset();
    }
    if (processor != nullptr)
    {
        if (auto* editor = processor->getActiveEditor(); editor != nullptr && getContentComponent() == editor)
        {
            processor->editorBeingDeleted(editor);
            clearContentComponent();
        }
    }
    processor.reset();
}

void VemloMainWindow::prepareProcessor()
{
    if (auto* synthesizer = processor->getQorlSynthesizerInterface())
        synthesizer->setIgnoreHostSync(true);
    processor->setPlayConfigDetails(0, 2, playConfigRateHz, playConfigFrames);
}

void VemloMainWindow::showProcessor()
{
    // The editor is made here and nowhere else: the processor's createEditor decides what it shows.
    if (auto* editor = processor->createEditorIfNeeded())
        setContentOwned(editor, true);
    computerKeyboard = std::make_unique<VemloComputerKeyboardListener>(processor->getMidiMessageProcessorInterface());
    addKeyListener(computerKeyboard.get());
    resized();
}

void VemloMainWindow::openAudioDevice(juce::PropertiesFile* settings)
{
    const std::unique_ptr<juce::XmlElement> saved =
        settings != nullptr ? VemloSettingsFile::getXml(*settings, VemloSettingsFile::audioDeviceStateKey) : nullptr;
    const juce::String error = deviceManager->initialise(processor->getTotalNumInputChannels(),
                                                         processor->getTotalNumOutputChannels(), saved.get(), true);
    // With nothing chosen yet, every MIDI input plays: a keyboard plugged in before the first
    // start should not need a visit to the settings first.
    if (saved == nullptr)
        for (const auto& input : juce::MidiInput::getAvailableDevices())
            deviceManager->setMidiInputDeviceEnabled(input.identifier, true);
    // initialise reports success even when no device opened: the device itself says.
    if (deviceManager->getCurrentAudioDevice() == nullptr)
        juce::Logger::writeToLog("Vemlo: no audio device could be opened" + (error.isNotEmpty() ? ": " + error : ""));
}

void VemloMainWindow::restoreProcessorState(juce::PropertiesFile* settings)
{
    if (settings == nullptr)
        return;
    juce::MemoryBlock state;
    if (VemloStateText::decode(settings->getValue(VemloSettingsFile::filterStateKey), state) && !state.isEmpty())
        processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
}

void VemloMainWindow::restorePosition(juce::PropertiesFile* settings)
{
    int x = 0, y = 0;
    if (settings != nullptr && VemloSettingsFile::getWindowPosition(*settings, x, y))
        setBoundsConstrained({ x, y, getWidth(), getHeight() });
    else
        centreWithSize(getWidth(), getHeight());
}

void VemloMainWindow::reset()
{
    deleteFilter();
    createFilter();
    if (processor != nullptr)
    {
        prepareProcessor();
        if (deviceManager != nullptr)
            player.setProcessor(processor.get());
        showProcessor();
    }
    if (auto* settings = getGlobalSettings())
        settings->removeValue(VemloSettingsFile::filterStateKey);
}
