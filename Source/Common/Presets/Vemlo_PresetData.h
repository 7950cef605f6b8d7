#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The sound built into the program, applied when the player makes a new preset: a complete preset
    document (configuration, every module position but the unsaved configuration block, six
    cables, no controller map) in the binary container, as a preset file holds it.

    The sound: oscillator 1 (analog, the second wave) through the mixer's first channel and the
    single filter fully open, envelope 1 opening the amplifier, the keyboard driving the pitch of
    every oscillator and the feedback path; slots 1, 10 and 11 on among those documents store;
    tempo 120, six voices. Both keyboard-follow elements lack PitchWheelAmount and the synthesizer
    block lacks EconMode, so those take the reader's values for missing attributes.
    [message]: built on first use, then constant. */
class PresetData
{
public:
    /** The container bytes of the default sound. */
    static const juce::MemoryBlock& blank_vpf();
    /** The default sound's document itself, made anew on each call (owned by the caller). */
    static std::unique_ptr<juce::XmlElement> createDefaultDocument();

    PresetData() = delete;
};
