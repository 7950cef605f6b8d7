#pragma once

// The real audio processor as the main window makes it (createPluginFilter, in a fresh support
// folder under a temporary HOME), and a listener that records what the processor tells the host:
// parameter changes and change gestures, in order.

#include "Engine/ScopedSupportHome.h"
#include "Standalone/Vemlo_AudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

class ProcessorRig
{
public:
    /** The first preset's 600 changes are reported on the message thread: they are delivered
        here, so that a test sees only what it does itself. */
    ProcessorRig() : processor(static_cast<VemloAudioProcessor*>(createPluginFilter()))
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    }

    /** Renders one device block of `frames` frames on this thread; returns the buffer. */
    juce::AudioBuffer<float> play(int frames, juce::MidiBuffer& midi, int channels = 2)
    {
        juce::AudioBuffer<float> buffer(channels, frames);
        buffer.clear();
        processor->processBlock(buffer, midi);
        return buffer;
    }
    juce::AudioBuffer<float> play(int frames)
    {
        juce::MidiBuffer none;
        return play(frames, none);
    }

    ScopedSupportHome home; // first: the processor's folders live in it
    std::unique_ptr<VemloAudioProcessor> processor;
};

/** Records "begin i", "change i v" and "end i" as the processor reports them to the host. */
class HostRecorder : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        events.push_back("change " + std::to_string(index) + " " + juce::String(value, 3).toStdString());
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        events.push_back("begin " + std::to_string(index));
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        events.push_back("end " + std::to_string(index));
    }

    std::vector<std::string> events;
};
