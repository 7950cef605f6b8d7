#pragma once

#include "Processor/Qorl_AudioProcessor.h"

#include <memory>

class VemloPresetManager;
class VemloSynthesizer;

/** The instrument's audio processor: the one place that builds and wires the engine (synthesizer,
    parameter manager, catalogue, MIDI processor, OSC receiver and sender, value mapper, the 600
    parameters, the preset manager with the first preset), renders MIDI into stereo in 32-frame sub-blocks on the audio
   thread, answers the framework's parameter, channel and program queries and stores the sound and the OSC receiver in
   its state block.

    Made by createPluginFilter and owned by the main window, which plays it through JUCE's audio
    processor player. Threads: processBlock [audio] (no lock, no allocation); prepareToPlay and
    releaseResources when the device starts and stops; everything else [message]. Values from OSC
    arrive as -20114 on the message thread and are applied between begin and end gestures; values
    of learned controllers arrive as -20108 inside processBlock and are applied without gestures. */
class VemloAudioProcessor : public QorlAudioProcessor
{
public:
    static constexpr int framesPerSubBlock = 32;
    static constexpr double initialSynthesizerRateHz = 88200.0;

    VemloAudioProcessor();
    /** Releases the services in the reverse order of the fields. [message] with audio stopped. */
    ~VemloAudioProcessor() override;

    /** Builds the instrument in its fixed order; see the source. [message] Once. */
    void initializeInternal() override;
    int handleQorlMessage(const QorlMessage* message) override;

    // ---- Audio -----------------------------------------------------------------------------------
    /** Tells the synthesizer twice the device rate; the block size is not used. */
    void prepareToPlay(double sampleRateHz, int maximumFrames) override;
    void releaseResources() override {}
    /** For each sub-block of 32 frames (a shorter one last): the MIDI events of its frames take
        effect, then the synthesizer renders it; its second output goes to channel 0 and its first
        to channel 1 (channel 0 alone with one channel; further channels are left alone). Events
        at or beyond the block's length are not dispatched. Denormals are flushed. [audio] */
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    // ---- Host queries ----------------------------------------------------------------------------
    const juce::String getName() const override { return "Vemlo"; }
    int getNumParameters() override { return numberParameters; }
    /** The normalised value the engine holds. */
    float getParameter(int index) override { return GetParameterInFilter(index); }
    /** The parameter manager's setParameter: every host-notifying change ends here. */
    void setParameter(int index, float value) override;
    /** The catalogue row's short name ("ADSR1 Attack"); empty for an index without a row. */
    const juce::String getParameterName(int index) override;
    /** The normalised value with three decimals and a blank ("0.250 "), whatever its unit. */
    const juce::String getParameterText(int index) override;
    const juce::String getInputChannelName(int index) const override { return juce::String(index + 1); }
    const juce::String getOutputChannelName(int index) const override { return juce::String(index + 1); }
    bool isInputChannelStereoPair(int) const override { return true; }
    bool isOutputChannelStereoPair(int) const override { return true; }
    bool acceptsMidi() const override { return false; } // the player delivers MIDI all the same
    bool producesMidi() const override { return false; }
    bool silenceInProducesSilenceOut() override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    bool hasEditor() const override { return true; }
    /** A new VemloAudioProcessorEditor for this processor; the framework owns it. [message] */
    juce::AudioProcessorEditor* createEditor() override;

    // ---- State block (Vemlo_AudioProcessorState.cpp) ---------------------------------------------
    /** The `stateinfo` document (the current sound, whether it is in the library, the OSC
        receiver) in the binary XML container. */
    void getStateInformation(juce::MemoryBlock& destination) override;
    /** Applies a state block; an empty, damaged or foreign block changes nothing. */
    void setStateInformation(const void* data, int sizeInBytes) override;

    // ---- The editor's page and the parts the application and tests reach -------------------------
    void setOpenPanel(int page) override { openPanel = page; }
    int getOpenPanel() override { return openPanel; }
    VemloSynthesizer* getSynthesizer() const noexcept { return instrument; }
    MidiMessageProcessor* getMidiMessageProcessor() const noexcept { return midiMessageProcessor.get(); }
    ParameterManagerBase* getParameterManager() const noexcept { return parameterManager.get(); }
    OscServer* getOscServer() const noexcept { return oscServer.get(); }
    VemloPresetManager* getPresetManager() const noexcept;

protected:
    /** Makes the synthesizer of step 3; tests make one that records what reaches it. */
    virtual std::unique_ptr<VemloSynthesizer> createSynthesizer();

private:
    void wireBus();
    void addParameters();
    /** Writes `frames` frames of both arrays into the buffer at `start`, crossed. [audio] */
    static void writeSubBlock(juce::AudioBuffer<float>& buffer, const float* first, const float* second, int start,
                              int frames) noexcept;

    VemloSynthesizer* instrument = nullptr; ///< the synthesizer the base owns, as the instrument
    int openPanel = -1;
    int appleRemoteMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VemloAudioProcessor)
};

/* JUCE declares the factory createPluginFilter(): it returns a new VemloAudioProcessor on which
   initializeInternal() has run; the caller owns it. [message] */
