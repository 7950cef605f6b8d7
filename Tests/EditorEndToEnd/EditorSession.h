#pragma once

// The application's main window made in this process, as the application makes it: the real audio
// processor played by the window's device manager (JACK here: there is no sound card) and player,
// its editor as the window's content. MIDI reaches it through the player's MIDI collector (there is
// no MIDI device here). There is no application object, so no settings file is read or written;
// the support folder is the one HOME names (the test main's fresh folder), so a second session
// after the first finds what the first saved.

#include "Common/Engine/Vemlo_Synthesizer.h"
#include "Common/GUI/Shell/Vemlo_MainPanel.h"
#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/Presets/Vemlo_PresetManager.h"
#include "Standalone/Vemlo_AudioProcessor.h"
#include "Standalone/Vemlo_MainWindow.h"

#include <memory>

namespace e2e
{
class EditorSession
{
public:
    EditorSession() : window(std::make_unique<VemloMainWindow>())
    {
        // On a busy machine the window shows and the device starts in their own time: wait for
        // both (a test that needs them then says which is missing), then let what they posted run.
        const auto started = juce::Time::getMillisecondCounter();
        while (!(window->isShowing() && isPlaying()) && juce::Time::getMillisecondCounter() - started < startLimitMs)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    }

    ~EditorSession()
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        window.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    }

    VemloAudioProcessorEditor& getEditor()
    {
        return *dynamic_cast<VemloAudioProcessorEditor*>(window->getContentComponent());
    }
    VemloAudioProcessor& getProcessor()
    {
        return *static_cast<VemloAudioProcessor*>(getEditor().getAudioProcessor());
    }
    VemloPresetManager& presets() { return *getProcessor().getPresetManager(); }
    VemloMainPanel& mainPanel() { return *getEditor().getMainPanel(); }
    juce::MidiMessageCollector& midiInput() { return window->getMidiMessageCollector(); }
    /** True once the player runs the processor at the device's rate. */
    bool isPlaying() { return getProcessor().getSampleRate() > 0.0; }

    /** The output level the synthesizer last published for either channel. */
    float outputLevel()
    {
        float left = 0.0f, right = 0.0f;
        getProcessor().getSynthesizer()->getMainOutputLevel(left, right);
        return juce::jmax(left, right);
    }

private:
    static constexpr juce::uint32 startLimitMs = 20000;
    std::unique_ptr<VemloMainWindow> window;
};
} // namespace e2e
