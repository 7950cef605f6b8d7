#pragma once

// Drives one module by hand, the way a voice does: its generated identifier and config, real
// connections and cables into its inputs, one processModule() per block. Inputs are fed through the
// real summing path (a cable of amount 1 from a test source), so tests exercise what the engine does.

#include "Configs/ConfigBase.h"
#include "Connections/Connection.h"
#include "Modules/ModuleBase.h"
#include "Modules/ModuleIdentifierBase.h"

#include <functional>
#include <memory>
#include <vector>

class ModuleHarness
{
public:
    /** Builds a module of `kind` through the factory, at `nominalRate` and economy mode `econ`,
        switched on, with every input connected to a silent test source. */
    explicit ModuleHarness(int kind, double nominalRate = 88200.0, int econ = 0);
    ~ModuleHarness();

    ModuleBase& module() { return *theModule; }
    ModuleConfig& config() { return *theConfig; }
    ModuleIdentifierBase& identifier() { return *theIdentifier; }

    /** Sets parameter `index` of the config: mapped value and (optionally) normalised value. */
    void setParameter(int index, float mapped, float normalised = 0.0f);
    /** Feeds input `pin` with a constant (every sample of a block input, the value of a value input). */
    void setInputValue(int pin, float value);
    /** Feeds input `pin` with signal(n), n counting samples since the harness was made. A value
        input takes the signal's first sample of each block. */
    void setInputSignal(int pin, std::function<float(long long)> signal);

    /** Runs one block: beginBlock(), processModule(), endBlock(). */
    void processBlock();
    /** For a test that runs the module itself: fills the inputs of the next block and services
        the switch, as the voice does before processModule. */
    void beginBlock();
    /** Counts the block's samples, after the module ran. */
    void endBlock();
    /** Runs blocks until `samples` samples of output `pin` are collected; returns them. A value
        output contributes one entry per block. */
    std::vector<float> render(int pin, int samples);
    /** Runs `blocks` blocks and returns, per block, the value of output `pin` (its first sample). */
    std::vector<float> renderValues(int pin, int blocks);
    /** Renders two outputs side by side (for stereo modules). */
    void renderStereo(int leftPin, int rightPin, int samples, std::vector<float>& left, std::vector<float>& right);

    float* output(int pin) { return theModule->getOutputPin(pin); }
    int blockSize() const { return theModule->samplesPerRender; }
    double sampleRate() const { return theModule->sampleRate; }

private:
    struct Feed
    {
        std::function<float(long long)> signal;
        float buffer[maximumSamplesPerRender] {};
        std::atomic<int> on { 1 };
        std::unique_ptr<Connection> connection;
        bool isBuffer = false;
    };
    void fillFeeds();

    std::unique_ptr<ModuleIdentifierBase> theIdentifier;
    std::unique_ptr<ModuleConfig> theConfig;
    std::unique_ptr<ModuleBase> theModule;
    std::vector<std::unique_ptr<Feed>> feeds;
    long long sampleCounter = 0;
};
