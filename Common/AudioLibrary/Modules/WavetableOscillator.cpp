#include "Modules/WavetableOscillator.h"

#include "Connections/Connection.h"
#include "Misc/ValueCurves.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/WavetableCycles.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float normalBaseHz = 261.62f;
constexpr float subBaseHz = 6.125f;
using namespace WavetableCycles;
} // namespace

WavetableOscillator::WavetableOscillator()
{
    bindOutputPin(0, audioBuffer);
    bindOutputPin(1, syncOutBuffer);
}

void WavetableOscillator::initalizeInternal()
{
    cleanBuffer(audioBuffer);
    cleanBuffer(syncOutBuffer);
    phase = 0.0f;
    previousFrequencyHz = 0.0f;
    smoothedOutput = 0.0f;
    setThresholdsFor(sampleRate);
}

void WavetableOscillator::switchChanged(int)
{
    cleanBuffer(audioBuffer);
    cleanBuffer(syncOutBuffer);
}

void WavetableOscillator::setCurrentPlaybackSampleRate(double rate)
{
    setThresholdsFor(rate * sampleRateFactor);
    ModuleBase::setCurrentPlaybackSampleRate(rate);
}

float WavetableOscillator::getMipThresholdHz(int k) const noexcept
{
    return k >= 0 && k < numberOfMipThresholds ? mipThresholdsHz[k] : 0.0f;
}

void WavetableOscillator::setThresholdsFor(double rateHz) noexcept
{
    // Level k holds one cycle in 2048 / 2^k values with at most a quarter as many harmonics, so
    // up to rate x 2^(k - 10) its highest harmonic stays below half the rate.
    for (int k = 0; k < numberOfMipThresholds; ++k)
        mipThresholdsHz[k] = static_cast<float>(rateHz * std::ldexp(1.0, k - 11));
    thresholdRateHz = rateHz;
}

void WavetableOscillator::renderSilence() noexcept
{
    cleanBuffer(audioBuffer);
    cleanBuffer(syncOutBuffer);
    // Playing resumes from silence rather than from a stale smoothed value.
    smoothedOutput = 0.0f;
}

// ---- The block, step by step -------------------------------------------------------------------


void WavetableOscillator::sumInputs() noexcept
{
    // Input 3 changes nothing and is not read.
    pitchInput = blockInputFirstSample(inputConnections[0]);
    frequencyInput = valueInput(inputConnections[1]);
    syncInput = blockInput(inputConnections[2], syncSum);
    faderInput = valueInput(inputConnections[4]);
}

bool WavetableOscillator::blockFrequencyHz(float& frequencyHz) const noexcept
{
    const float coarseTune = config->mapped(Config::coarseTune);
    const float fineTune = config->mapped(Config::fineTune);
    const float subOn = config->mapped(Config::subOn);
    const float detune = 1.0f + seed * 0.1f * getDetuneAmount();
    const float baseHz = subOn != 0.0f ? subBaseHz : normalBaseHz;
    frequencyHz = baseHz * coarseTune * fineTune * (1.0f + frequencyInput) * detune * getGlobalTune()
                  * semitonesToRatio(pitchInput);
    const float topHz = mipThresholdsHz[numberOfMipThresholds - 1];
    if (std::isnan(frequencyHz) || !(topHz > 0.0f))
        return false;
    // Frequency modulation can drive the frequency below zero: the cycle then runs backwards,
    // limited in magnitude like a positive one.
    if (frequencyHz > topHz)
        frequencyHz = topHz;
    else if (frequencyHz < -topHz)
        frequencyHz = -topHz;
    return true;
}

float WavetableOscillator::tableFader() const noexcept
{
    const CableTapList* faderCables = inputConnections[4] != nullptr ? inputConnections[4]->getRenderCables() : nullptr;
    const bool faderIsModulated = faderCables != nullptr && !faderCables->empty()
                                  && faderCables->isOn(faderCables->back());
    const float fader = faderIsModulated ? (faderInput + 1.0f) * 0.5f : config->mapped(Config::tableFader);
    return fader >= 0.0f ? (fader <= 1.0f ? fader : 1.0f) : 0.0f;
}

bool WavetableOscillator::findWavetables(const Wavetable*& tableA, const Wavetable*& tableB) const noexcept
{
    const float tableIndex1 = config->mapped(Config::waveTableIndex1);
    const float tableIndex2 = config->mapped(Config::waveTableIndex2);
    // Compared as floats first: NaN fails, and a huge value never reaches the int conversion.
    const auto count = static_cast<float>(config->getNumberOfWavetables());
    tableA = nullptr;
    tableB = nullptr;
    if (tableIndex1 >= 0.0f && tableIndex1 < count && tableIndex2 >= 0.0f && tableIndex2 < count)
    {
        tableA = config->getWavetable(static_cast<int>(tableIndex1));
        tableB = config->getWavetable(static_cast<int>(tableIndex2));
    }
    return tableA != nullptr && tableB != nullptr;
}

WavetableOscillator::MipPair WavetableOscillator::mipPairFor(float frequencyHz, const Wavetable& tableA,
                                                             const Wavetable& tableB) const noexcept
{
    // The pair from the magnitude, so a backwards cycle gets the same band limit.
    const float magnitudeHz = std::fabs(frequencyHz);
    int level = 0;
    while (level < numberOfMipThresholds - 2 && mipThresholdsHz[level + 1] < magnitudeHz)
        ++level;
    const int lowerSize = Wavetable::levelSize(level);
    const int upperSize = Wavetable::levelSize(level + 1);
    return { tableA.getLevel(level),
             tableA.getLevel(level + 1),
             tableB.getLevel(level),
             tableB.getLevel(level + 1),
             lowerSize - 1,
             upperSize - 1,
             static_cast<float>(lowerSize),
             static_cast<float>(upperSize),
             2.0f * magnitudeHz / mipThresholdsHz[level + 1] - 1.0f };
}

void WavetableOscillator::renderCycles() noexcept
{
    const int n = samplesPerRender;
    const MipPair& mips = blockMips;
    const float startIncrement = blockStartIncrement;
    const float incrementStep = blockIncrementStep;
    const bool followSync = blockFollowsSync;
    const float crossfade = mips.crossfade;
    const float fader = blockFader;

    float currentPhase = phase;
    float smoothed = smoothedOutput;
    for (int j = 0; j < n; ++j)
    {
        const float increment = startIncrement + static_cast<float>(j + 1) * incrementStep;
        currentPhase += increment;

        const float syncValue = syncInput[j];
        if (followSync && syncValue != 0.0f && std::isfinite(syncValue))
        {
            currentPhase = (syncValue - syncOffset) * increment;
            syncOutBuffer[j] = syncValue;
        }
        else if (currentPhase >= 1.0f)
        {
            syncOutBuffer[j] = (currentPhase - 1.0f) / increment + syncOffset;
            currentPhase -= 1.0f;
        }
        else if (currentPhase < 0.0f)
        {
            // Running backwards the cycle restarts where the phase passes 0 downwards.
            syncOutBuffer[j] = currentPhase / increment + syncOffset;
            currentPhase += 1.0f;
        }
        else
            syncOutBuffer[j] = 0.0f;
        // One step suffices while |increment| <= 0.5; a sync value from an audio cable or a
        // ramp from an older, higher rate may need more.
        if (!(currentPhase >= 0.0f && currentPhase < 1.0f))
            currentPhase = wrapPhaseIntoUnit(currentPhase);

        const float a = readCycle(mips.lowerA, mips.lowerMask, currentPhase * mips.lowerScale) * (1.0f - crossfade)
                        + readCycle(mips.upperA, mips.upperMask, currentPhase * mips.upperScale) * crossfade;
        const float b = readCycle(mips.lowerB, mips.lowerMask, currentPhase * mips.lowerScale) * (1.0f - crossfade)
                        + readCycle(mips.upperB, mips.upperMask, currentPhase * mips.upperScale) * crossfade;
        const float value = b * (1.0f - fader) + a * fader;
        smoothed += (value - smoothed) * smoothing;
        audioBuffer[j] = smoothed * outputGain;
    }
    phase = currentPhase;
    smoothedOutput = smoothed;
}

bool WavetableOscillator::beginCycles() noexcept
{
    sumInputs();
    if (config == nullptr)
        return false;
    if (thresholdRateHz != sampleRate)
        setThresholdsFor(sampleRate);

    float frequencyHz = 0.0f;
    if (!blockFrequencyHz(frequencyHz))
    {
        // No pitch to play, or no rate to play it at; the previous frequency stays finite for
        // the next block's ramp.
        renderSilence();
        return false;
    }
    blockFader = tableFader();
    const Wavetable* tableA = nullptr;
    const Wavetable* tableB = nullptr;
    if (!findWavetables(tableA, tableB))
    {
        renderSilence();
        previousFrequencyHz = frequencyHz;
        return false;
    }
    blockMips = mipPairFor(frequencyHz, *tableA, *tableB);
    // The increment ramps from this block's frequency toward the previous one's.
    blockStartIncrement = static_cast<float>(frequencyHz * inverseSampleRate);
    blockIncrementStep = (static_cast<float>(previousFrequencyHz * inverseSampleRate) - blockStartIncrement) /
                         static_cast<float>(samplesPerRender);
    blockFollowsSync = config->mapped(Config::syncOn) != 0.0f;
    previousFrequencyHz = frequencyHz;
    return true;
}

void WavetableOscillator::processModule()
{
    // A batch of one: the same walk as the slot-by-slot render's.
    ModuleBase* self = this;
    processBlocks(&self, 1);
}

ModuleBase* createModuleWavetableOscillator()
{
    auto* module = new WavetableOscillator();
    module->initalizeInternal();
    return module;
}
