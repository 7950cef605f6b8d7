#pragma once

// The instrument as it runs for a player: the real audio processor, played by JUCE's audio device
// manager on JACK through an audio-processor player, its editor on the desktop in a window of its
// own. MIDI reaches it through the player's MIDI collector (there is no MIDI device here). The
// support folder is the one HOME names (the test main's fresh folder), so a second session after the
// first finds what the first saved.

#include "Common/GUI/Shell/Vemlo_MainPanel.h"
#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/Engine/Vemlo_Synthesizer.h"
#include "Common/Presets/Vemlo_PresetManager.h"
#include "Standalone/Vemlo_AudioProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

namespace e2e
{
class EditorSession
{
public:
    EditorSession()
        : processor(static_cast<VemloAudioProcessor*>(createPluginFilter())),
          window(std::make_unique<juce::DocumentWindow>("Vemlo", juce::Colours::black,
                                                        juce::DocumentWindow::closeButton, true))
    {
        processor->setPlayConfigDetails(0, 2, 48000.0, 256);
        deviceManager.initialiseWithDefaultDevices(0, 2);
        deviceManager.setCurrentAudioDeviceType("JACK", true);
        player.setProcessor(processor.get());
        deviceManager.addAudioCallback(&player);

        editor.reset(dynamic_cast<VemloAudioProcessorEditor*>(processor->createEditor()));
        window->setContentNonOwned(editor.get(), true);
        window->setTopLeftPosition(40, 40);
        window->setVisible(true);
        window->toFront(true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    }

    ~EditorSession()
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        window->clearContentComponent();
        window.reset();
        editor.reset();
        deviceManager.removeAudioCallback(&player);
        player.setProcessor(nullptr);
        deviceManager.closeAudioDevice();
        processor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    }

    VemloAudioProcessor& getProcessor() { return *processor; }
    VemloPresetManager& presets() { return *processor->getPresetManager(); }
    VemloAudioProcessorEditor& getEditor() { return *editor; }
    VemloMainPanel& mainPanel() { return *editor->getMainPanel(); }
    juce::MidiMessageCollector& midiInput() { return player.getMidiMessageCollector(); }
    /** The device the manager opened; null when none is open. */
    juce::AudioIODevice* device() { return deviceManager.getCurrentAudioDevice(); }

    /** The output level the synthesizer last published for either channel. */
    float outputLevel()
    {
        float left = 0.0f, right = 0.0f;
        processor->getSynthesizer()->getMainOutputLevel(left, right);
        return juce::jmax(left, right);
    }

private:
    std::unique_ptr<VemloAudioProcessor> processor;
    juce::AudioDeviceManager deviceManager;
    juce::AudioProcessorPlayer player;
    std::unique_ptr<VemloAudioProcessorEditor> editor;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace e2e
