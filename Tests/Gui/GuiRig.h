#pragma once

// What the GUI tests stand on. EditorTestProcessor is the editor's processor made of the real
// engine (Engine/WholeEngine.h: the instrument, the 600 parameters, the MIDI processor): parameter
// writes go through the framework's host-notifying change into the parameter manager, whose
// changes come back on the message loop; MIDI enters through the MIDI processor's block dispatch.
// A test that needs presets lends the processor a preset manager (Gui/PresetEditorRig.h).
// ScopedLook installs the instrument's look for widgets tested without an editor; snapshot() paints
// a component into an image, as the screen would show it.

#include "Common/GUI/Vemlo_LookAndFeel.h"
#include "Editor/Qorl_EditorHostInterface.h"
#include "Engine/WholeEngine.h"
#include "Presets/Qorl_PresetManagerBase.h"
#include "Processor/Qorl_AudioProcessorInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace gui
{
/** Runs the message loop until `done()` holds or about `limitMs` passed; answers `done()`. */
template <typename Predicate> bool pumpUntil(Predicate done, int limitMs = 2000)
{
    for (int waited = 0; !done() && waited < limitMs; waited += 5)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return done();
}

/** Runs the message loop for `milliseconds`, delivering whatever is queued. */
inline void pump(int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

/** The component painted with its children into an ARGB image of its size. */
inline juce::Image snapshot(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, juce::jmax(1, component.getWidth()), juce::jmax(1, component.getHeight()),
                      true);
    juce::Graphics g(image);
    component.paintEntireComponent(g, false);
    return image;
}

/** The instrument's look as the default look and feel for the scope. */
class ScopedLook
{
public:
    ScopedLook() { juce::LookAndFeel::setDefaultLookAndFeel(&look); }
    ~ScopedLook() { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

    VemloLookAndFeel look;
};

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

class EditorTestProcessor : public juce::AudioProcessor,
                            public QorlAudioProcessorInterface,
                            public QorlEditorHostInterface,
                            private juce::AudioProcessorListener
{
public:
    /** `ownSupportFolder` false keeps the caller's support folder (a rig that wrote files there). */
    explicit EditorTestProcessor(bool ownSupportFolder = true) : engine(ownSupportFolder) { addListener(this); }
    ~EditorTestProcessor() override { removeListener(this); }

    /** One device block of 32 frames carrying controller `number` at `value`, then the message
        thread's share of the hand-overs. */
    void controller(int number, int value, int channel = 1)
    {
        juce::MidiBuffer events;
        events.addEvent(juce::MidiMessage::controllerEvent(channel, number, value), 0);
        float left[32] = {}, right[32] = {};
        engine.processBlock(events, left, right, 32);
        engine.dispatchPendingMessages();
    }

    whole::WholeEngine engine;
    /** The preset manager lent to the editor, if a test makes one (Gui/PresetEditorRig.h). */
    QorlPresetManagerInterface* presetManager = nullptr;
    std::vector<bool> learnSwitches;
    std::vector<int> gestureStarts, gestureEnds;
    int openPanel = -1;

    // The framework's side.
    const juce::String getName() const override { return "Vemlo"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}
    int getNumParameters() override { return VemloParameterInfo::numParameters; }
    float getParameter(int index) override { return GetParameterInFilter(index); }
    void setParameter(int index, float value) override { engine.parameters->setParameter(index, value); }
    const juce::String getParameterName(int index) override
    {
        const auto* row = engine.parameters->getParamInfo(index);
        return row != nullptr ? juce::String(row->shortName) : juce::String();
    }
    const juce::String getParameterText(int index) override
    {
        return juce::String(GetParameterInFilter(index), 3) + " ";
    }

    // The services.
    void SetParameterFromEditor(int index, float value) override
    {
        // As the processor does: the preset manager hears of the player's change before it applies.
        if (auto* presets = dynamic_cast<QorlPresetManagerBase*>(presetManager))
            presets->parameterChangedByPlayer(index, value);
        setParameterNotifyingHost(index, value);
    }
    void SetParameterInEditor(int, float) override {}
    float GetParameterInFilter(int index) override
    {
        float value = 0.0f;
        engine.parameters->getUnmappedParameter(index, value);
        return value;
    }
    void setSnapShot(int) override {}
    float GetCPU() override { return 0.0f; }
    QorlPresetManagerInterface* getPresetManagerInterface() override { return presetManager; }
    MidiMessageProcessorInterface* getMidiMessageProcessorInterface() override { return engine.midi; }
    QorlSynthesizerInterface* getQorlSynthesizerInterface() override { return &engine.synth(); }
    ParameterManagerBaseInterface* getParameterManagerInterface() override { return engine.parameters; }
    ParameterInfoBaseInterface* getParameterInfoBaseInterface() override { return &engine.catalogue; }
    int getNumberParameters() override { return VemloParameterInfo::numParameters; }
    void suspend(bool) override {}
    OscServerInterface* getOscServerInterface() override { return nullptr; }

    // The editor host.
    void setMidiLearn(bool on) override
    {
        learnSwitches.push_back(on);
        engine.midi->setMidiLearn(on);
    }
    bool isMidiLearnActive() override { return false; }
    OscClient* getOscClient() override { return nullptr; }
    void setOpenPanel(int page) override { openPanel = page; }
    int getOpenPanel() override { return openPanel; }

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        gestureStarts.push_back(index);
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        gestureEnds.push_back(index);
    }
};

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
} // namespace gui
