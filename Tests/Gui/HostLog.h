#pragma once

// What the host sees of a widget's drag, in order: values set ("v <index> <value>") and gestures
// begun and ended ("begin <index>", "end <index>").

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace gui
{
struct HostLog : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        events.push_back("v " + juce::String(index) + " " + juce::String(value, 3));
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        events.push_back("begin " + juce::String(index));
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        events.push_back("end " + juce::String(index));
    }
    std::vector<juce::String> events;
};
} // namespace gui
