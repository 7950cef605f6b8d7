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
    frequencies. The kinds differ only in their clip limits, which are not zero (the octets clip with
    min and max, which differ from the scalar comparisons only in the sign of a zero limit).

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
        runs AVX2 or AVX-512 (each lane the scalar loop's arithmetic), else one after the other:
        exactly each one's processModule (BatchKernels.h). [audio] */
    static void processBlocks(ModuleBase* const* effects, int count) noexcept
    {
        renderInLaneGroups<DriveEffect, laneCount>(
            effects, count, [](DriveEffect& e) { return e.beginDrive(); },
            [](const DriveEffect& e) { return e.samplesPerRender; },
            [](DriveEffect* const* lanes, int laneTotal)
            {
#if VECTOR_KERNELS
                if (laneTotal > 1 && avx512KernelsAvailable())
                    renderOctetsAvx512(lanes, laneTotal);
                else if (laneTotal > 1 && avx2KernelsAvailable())
                    renderOctetsAvx2(lanes, laneTotal);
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
    using Floats8 = VectorLanes::Floats8;

    /** The block's settings of eight effects, lane by lane. */
    struct OctetSettings
    {
        Floats8 c1, c2, pole, oneMinusPole, toneBlend, oneMinusToneBlend, drive, low, high;
        InsertEffectLanes::MixLanes mix;
    };

    /** The sample loop of `octets` octets, each lane renderAlone's arithmetic. The count is a
        constant and the loops over the octets unroll, so that the memories stay in registers. */
    template <bool wide, int octets>
    AVX2_KERNEL_TARGET [[gnu::always_inline]] static inline void renderSamples(
        const OctetSettings* settings, Floats8* x1, Floats8* h1, Floats8* x2, Floats8* h2, Floats8* l,
        const InsertEffectLanes::LaneBlock* inputs, InsertEffectLanes::LaneBlock* outputs, int n) noexcept
    {
        Floats8 a1[octets], b1[octets], a2[octets], b2[octets], m[octets];
#pragma GCC unroll 4
        for (int o = 0; o < octets; ++o)
        {
            a1[o] = x1[o];
            b1[o] = h1[o];
            a2[o] = x2[o];
            b2[o] = h2[o];
            m[o] = l[o];
        }
        for (int i = 0; i < n; ++i)
        {
#pragma GCC unroll 4
            for (int o = 0; o < octets; ++o)
            {
                const OctetSettings& u = settings[o];
                const Floats8 x = inputs[o].at(i);
                b1[o] = u.c1 * x + a1[o] - u.c1 * b1[o];
                a1[o] = x;
                b2[o] = u.c2 * x + a2[o] - u.c1 * b2[o];
                a2[o] = x;
                Floats8 s = (b1[o] * u.oneMinusToneBlend + b2[o] * u.toneBlend) * u.drive * 10.0f;
                s = InsertEffectLanes::clip(s, u.low, u.high);
                m[o] = u.oneMinusPole * s + u.pole * m[o];
                outputs[o].set(i, InsertEffectLanes::apply<wide>(u.mix, s - m[o], x));
            }
        }
#pragma GCC unroll 4
        for (int o = 0; o < octets; ++o)
        {
            x1[o] = a1[o];
            h1[o] = b1[o];
            x2[o] = a2[o];
            h2[o] = b2[o];
            l[o] = m[o];
        }
    }

    /** The sample loops of `count` effects eight per vector, each lane renderAlone's arithmetic;
        lanes past the last effect run idle memories on silence. One body for AVX2 and, with
        `wide`, for AVX-512, compiled for the function it is inlined into. */
    template <bool wide>
    AVX2_KERNEL_TARGET [[gnu::always_inline]] static inline void renderOctets(DriveEffect* const* effects, int count) noexcept
    {
        using namespace InsertEffectLanes;
        constexpr int octetCount = laneCount / wideWidth;
        static_assert(octetCount == 4, "one sample loop per octet count below");
        const int octets = (count + wideWidth - 1) / wideWidth;
        float idleOutput[maximumSamplesPerRender];
        OctetSettings settings[octetCount];
        Floats8 x1[octetCount], h1[octetCount], x2[octetCount], h2[octetCount], l[octetCount];
        const float* inputs[octetCount][wideWidth];
        float* outputs[octetCount][wideWidth];
        for (int o = 0; o < octets; ++o)
            for (int k = 0; k < wideWidth; ++k)
            {
                const int index = wideWidth * o + k;
                const DriveEffect& e = *effects[index < count ? index : 0];
                const bool idle = index >= count;
                OctetSettings& u = settings[o];
                x1[o][k] = idle ? 0.0f : e.toneInput1;
                h1[o][k] = idle ? 0.0f : e.toneOutput1;
                x2[o][k] = idle ? 0.0f : e.toneInput2;
                h2[o][k] = idle ? 0.0f : e.toneOutput2;
                l[o][k] = idle ? 0.0f : e.highPassMemory;
                u.c1[k] = e.c1;
                u.c2[k] = e.c2;
                u.pole[k] = e.pole;
                u.oneMinusPole[k] = 1.0f - e.pole;
                u.toneBlend[k] = e.toneBlend;
                u.oneMinusToneBlend[k] = 1.0f - e.toneBlend;
                u.drive[k] = e.drive;
                u.low[k] = e.clipLow;
                u.high[k] = e.clipHigh;
                setLane(u.mix, k, e.blockGains);
                inputs[o][k] = idle ? ModuleBase::silentBlock() : e.audioInput;
                outputs[o][k] = idle ? idleOutput : effects[index]->outputBuffer;
            }

        const int n = effects[0]->samplesPerRender;
        LaneBlock laneInputs[octetCount], laneOutputs[octetCount];
        for (int o = 0; o < octets; ++o)
            toLanes8(laneInputs[o], inputs[o], n);
        switch (octets)
        {
            case 1: renderSamples<wide, 1>(settings, x1, h1, x2, h2, l, laneInputs, laneOutputs, n); break;
            case 2: renderSamples<wide, 2>(settings, x1, h1, x2, h2, l, laneInputs, laneOutputs, n); break;
            case 3: renderSamples<wide, 3>(settings, x1, h1, x2, h2, l, laneInputs, laneOutputs, n); break;
            default: renderSamples<wide, 4>(settings, x1, h1, x2, h2, l, laneInputs, laneOutputs, n); break;
        }
        for (int o = 0; o < octets; ++o)
            fromLanes8(outputs[o], laneOutputs[o], n);

        for (int index = 0; index < count; ++index)
        {
            const int o = index / wideWidth;
            const int k = index % wideWidth;
            DriveEffect& e = *effects[index];
            e.toneInput1 = x1[o][k];
            e.toneOutput1 = h1[o][k];
            e.toneInput2 = x2[o][k];
            e.toneOutput2 = h2[o][k];
            e.highPassMemory = l[o][k];
        }
    }

    AVX2_KERNEL_TARGET static void renderOctetsAvx2(DriveEffect* const* effects, int count) noexcept
    {
        renderOctets<false>(effects, count);
    }

    AVX512_KERNEL_TARGET static void renderOctetsAvx512(DriveEffect* const* effects, int count) noexcept
    {
        renderOctets<true>(effects, count);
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
