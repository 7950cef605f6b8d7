#pragma once

#include "Configs/GeneratedConfigs/InputBusConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/InputBusIdentifier.h"
#include "Modules/ModuleOfKind.h"

/** The entry of a voice: brings two blocks (outputs 0 and 1, left and right) and 31 single values
    (outputs 2..32) from outside the voice into its graph by copying 33 external channels once per
    block. Inputs 0 and 1 accept cables and change nothing; they are not read.

    Channels are bound with setInputBusChannel before rendering; the module does not own them.
    A channel not bound reads a shared silent block, so an unbound bus plays silence. Reads no
    parameter. Owned by its voice; processModule runs on the audio thread, allocates and locks
    nothing. */
class InputBus : public ModuleOfKind<InputBusIdentifier, InputBusConfig>
{
public:
    static constexpr int numberOfChannels = numberOfOutputs;
    static constexpr int numberOfBufferChannels = 2;
    static_assert(isBlockOutput(numberOfBufferChannels - 1) && !isBlockOutput(numberOfBufferChannels),
                  "the first outputs are blocks, the rest values");

    InputBus();

    /** Zeroes every output; the channel bindings stay. */
    void initalizeInternal() override;
    /** Binds external channel `channel` (0..32; others are ignored) to `value`, which must outlive
        the module's rendering. Channels 0 and 1 must be the first sample of a block of at least
        samplesPerRender floats; channels 2..32 are single floats, read once per block. */
    void setInputBusChannel(float& value, int channel) override;
    /** Copies the bound channels to the outputs. [audio] */
    void processModule() override;

protected:
    /** A switch zeroes every output. [audio] */
    void switchChanged(int onOff) override;

private:
    const float* channels[numberOfChannels];
    // The value channels' first one when they are bound to consecutive floats (a bus's table of
    // values), which a block then copies as one run; null otherwise.
    const float* valueRun = nullptr;
    float outputBuffers[numberOfBufferChannels][maximumSamplesPerRender] {};
    float outputValues[numberOfChannels - numberOfBufferChannels] {};
};
