#pragma once

#include "Modules/BatchKernels.h"
#include "Modules/InsertEffectFrame.h"
#include "Modules/InsertEffectLanes.h"
#include "Modules/SignalGuards.h"
#include "Modules/TuningLimits.h"
#include "Modules/VectorKernels.h"

#include <cmath>

/** The distortion insert effects, built one way: a tone stage of two first-order sections
    crossfaded by Tone, a gain of up to 10 set by Amount, a hard clip to [clipLow, clipHigh], and a
    one-pole high-pass (about 76 Hz at any rate) that removes what the clip shifts toward low
    frequencies. The kinds differ only in their clip limits.

    Inputs: 0 audio; 1 drive modulation, a factor (1 + value) on Amount; 2 tone modulation, a factor
    (1 + value) on Tone. Parameters (mapped): 0 InputMix, 1 Amount 0..1, 2 Tone 0..1, 3 OutVol.
    Switching keeps the memories and the mix state. The effects of one slot of every playing voice
    render side by side (processBlocks).

    Owned by its note voice; processModule runs on the audio thread and allocates nothing. */
template <class KindIdentifier, class ConfigType>
class DriveEffect : public InsertEffectFrame<KindIdentifier, ConfigType>
{
public:
    /** Clears the output and the tone and high-pass memories, and starts the mix law again. */
    void initalizeInternal() override
    {
        this->resetFrame();
        toneInput1 = toneOutput1 = toneInput2 = toneOutput2 = highPassMemory = 0.0f;
    }

    void processModule() override
    {
        // A batch of one: the same walk as the slot-by-slot render's.
        ModuleBase* self = this;
        processBlocks(&self, 1);
    }

    /** Renders one block of each of `count` effects of this kind, eight per vector where the CPU
        runs AVX2 (each lane the scalar loop's arithmetic), else one after the other: exactly each
        one's processModule (BatchKernels.h). [audio] */
    static void processBlocks(ModuleBase* const* effects, int count) noexcept
    {
        renderInLaneGroups<DriveEffect, laneCount>(
            effects, count, [](DriveEffect& e) { return e.beginDrive(); },
            [](const DriveEffect& e) { return e.samplesPerRender; },
            [](DriveEffect* const* lanes, int laneTotal)
            {
#if VECTOR_KERNELS
                if (laneTotal > 1 && avx2KernelsAvailable())
                    renderOctets(lanes, laneTotal);
                else
#endif
                    for (int l = 0; l < laneTotal; ++l)
                        lanes[l]->renderAlone();
                for (int l = 0; l < laneTotal; ++l)
                    lanes[l]->restartIfBroken();
            });
    }

    const float clipLow;
    const float clipHigh;

protected:
    DriveEffect(float lowestDriven, float highestDriven) noexcept : clipLow(lowestDriven), clipHigh(highestDriven) {}

private:
    static constexpr int laneCount = 32;

    /** The block's inputs, mix law, drive, tone blend and section coefficients; false when the
        block is silent (no config). */
    bool beginDrive() noexcept
    {
        if (!this->beginBlock())
            return false;

        const ConfigType& values = *this->config;
        const float amount = values.mapped(ConfigType::amount);
        const float tone = values.mapped(ConfigType::tone);
        this->mixLaw.advanceBlock(values.mapped(ConfigType::inputMix), values.mapped(ConfigType::outVol));

        drive = std::fmin(1.0f, amount * (this->inputValue(1) + 1.0f));
        if (drive < 0.01f)
            drive = 0.01f;
        toneBlend = std::fmin(1.0f, tone * (this->inputValue(2) + 1.0f));
        if (toneBlend < 0.01f)
            toneBlend = 0.01f;

        // The sections sit at 160 Hz and 580 Hz (the angles are the single-precision products of
        // 2 pi with them); at very low rates the angles are held below the tangent's pole. They
        // depend on the rate alone.
        const double rate = this->sampleRate;
        if (rate != coefficientRate)
        {
            const double t1 = std::tan(TuningLimits::limitTangentAngle(1005.3096923828125 / rate));
            const double t2 = std::tan(TuningLimits::limitTangentAngle(3644.24755859375 / rate));
            c1 = static_cast<float>((t1 - 1.0) / (t1 + 1.0));
            c2 = static_cast<float>((t2 - 1.0) / (t2 + 1.0));
            pole = std::pow(10.0f, static_cast<float>(-208.0 / rate));
            coefficientRate = rate;
        }
        blockGains = this->mixLaw.gains();
        return true;
    }

    /** The block's sample loop: the scalar twin of the octets. */
    void renderAlone() noexcept
    {
        const float low = clipLow;
        const float high = clipHigh;
        float x1 = toneInput1, h1 = toneOutput1, x2 = toneInput2, h2 = toneOutput2, l = highPassMemory;
        const int n = this->samplesPerRender;
        for (int i = 0; i < n; ++i)
        {
            const float x = this->audioInput[i];
            // Section 1 is an all-pass; section 2 feeds back with section 1's coefficient, which
            // lifts its low frequencies by (1 + c2) / (1 + c1).
            h1 = c1 * x + x1 - c1 * h1;
            x1 = x;
            h2 = c2 * x + x2 - c1 * h2;
            x2 = x;
            float s = (h1 * (1.0f - toneBlend) + h2 * toneBlend) * drive * 10.0f;
            if (s <= low)
                s = low;
            else if (s >= high)
                s = high;
            l = (1.0f - pole) * s + pole * l;
            this->outputBuffer[i] = blockGains.apply(s - l, x);
        }
        toneInput1 = x1;
        toneOutput1 = h1;
        toneInput2 = x2;
        toneOutput2 = h2;
        highPassMemory = l;
    }

#if VECTOR_KERNELS
    /** The sample loops of `count` effects eight per vector, each lane renderAlone's arithmetic;
        lanes past the last effect run idle memories on silence. */
    AVX2_KERNEL_TARGET static void renderOctets(DriveEffect* const* effects, int count) noexcept
    {
        using namespace InsertEffectLanes;
        struct Octet
        {
            Floats8 x1, h1, x2, h2, l;
            Floats8 c1, c2, pole, toneBlend, drive, low, high;
            MixLanes mix;
            const float* inputs[wideWidth];
            float* outputs[wideWidth];
        };
        constexpr int octetCount = laneCount / wideWidth;
        const int octets = (count + wideWidth - 1) / wideWidth;
        float idleOutput[maximumSamplesPerRender];
        Octet octet[octetCount];
        for (int o = 0; o < octets; ++o)
            for (int k = 0; k < wideWidth; ++k)
            {
                const int index = wideWidth * o + k;
                const DriveEffect& e = *effects[index < count ? index : 0];
                const bool idle = index >= count;
                Octet& u = octet[o];
                u.x1[k] = idle ? 0.0f : e.toneInput1;
                u.h1[k] = idle ? 0.0f : e.toneOutput1;
                u.x2[k] = idle ? 0.0f : e.toneInput2;
                u.h2[k] = idle ? 0.0f : e.toneOutput2;
                u.l[k] = idle ? 0.0f : e.highPassMemory;
                u.c1[k] = e.c1;
                u.c2[k] = e.c2;
                u.pole[k] = e.pole;
                u.toneBlend[k] = e.toneBlend;
                u.drive[k] = e.drive;
                u.low[k] = e.clipLow;
                u.high[k] = e.clipHigh;
                setLane(u.mix, k, e.blockGains);
                u.inputs[k] = idle ? ModuleBase::silentBlock() : e.audioInput;
                u.outputs[k] = idle ? idleOutput : effects[index]->outputBuffer;
            }

        const int n = effects[0]->samplesPerRender;
        LaneBlock inputs[octetCount], outputs[octetCount];
        for (int o = 0; o < octets; ++o)
            toLanes8(inputs[o], octet[o].inputs, n);
        for (int i = 0; i < n; ++i)
            for (int o = 0; o < octets; ++o)
            {
                Octet& u = octet[o];
                const Floats8 x = inputs[o].at(i);
                u.h1 = u.c1 * x + u.x1 - u.c1 * u.h1;
                u.x1 = x;
                u.h2 = u.c2 * x + u.x2 - u.c1 * u.h2;
                u.x2 = x;
                Floats8 s = (u.h1 * (1.0f - u.toneBlend) + u.h2 * u.toneBlend) * u.drive * 10.0f;
                s = select(s <= u.low, u.low, select(s >= u.high, u.high, s));
                u.l = (1.0f - u.pole) * s + u.pole * u.l;
                outputs[o].set(i, apply(u.mix, s - u.l, x));
            }
        for (int o = 0; o < octets; ++o)
            fromLanes8(octet[o].outputs, outputs[o], n);

        for (int index = 0; index < count; ++index)
        {
            const Octet& u = octet[index / wideWidth];
            const int k = index % wideWidth;
            DriveEffect& e = *effects[index];
            e.toneInput1 = u.x1[k];
            e.toneOutput1 = u.h1[k];
            e.toneInput2 = u.x2[k];
            e.toneOutput2 = u.h2[k];
            e.highPassMemory = u.l[k];
        }
    }
#endif

    /** A NaN from the input would stay in the tone and high-pass memories for good: they start
        again from silence, and so does the block. */
    void restartIfBroken() noexcept
    {
        if (!SignalGuards::anyBroken(toneInput1, toneOutput1, toneInput2, toneOutput2, highPassMemory))
            return;
        toneInput1 = toneOutput1 = toneInput2 = toneOutput2 = highPassMemory = 0.0f;
        this->cleanBuffer(this->outputBuffer);
    }

    // This block's values, from beginDrive; the coefficients depend on the rate alone.
    float drive = 0.01f;
    float toneBlend = 0.01f;
    float c1 = 0.0f;
    float c2 = 0.0f;
    float pole = 0.0f;
    double coefficientRate = 0.0;
    InsertMixLaw::Gains blockGains {};

    float toneInput1 = 0.0f;
    float toneOutput1 = 0.0f;
    float toneInput2 = 0.0f;
    float toneOutput2 = 0.0f;
    float highPassMemory = 0.0f;
};
