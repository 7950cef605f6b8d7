#pragma once

#include "Modules/InsertEffectFrame.h"
#include "Modules/SignalGuards.h"
#include "Modules/TuningLimits.h"

#include <cmath>

/** The distortion insert effects, built one way: a tone stage of two first-order sections
    crossfaded by Tone, a gain of up to 10 set by Amount, a hard clip to [clipLow, clipHigh], and a
    one-pole high-pass (about 76 Hz at any rate) that removes what the clip shifts toward low
    frequencies. The kinds differ only in their clip limits.

    Inputs: 0 audio; 1 drive modulation, a factor (1 + value) on Amount; 2 tone modulation, a factor
    (1 + value) on Tone. Parameters (mapped): 0 InputMix, 1 Amount 0..1, 2 Tone 0..1, 3 OutVol.
    Switching keeps the memories and the mix state.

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
        if (!this->beginBlock())
            return;

        const ConfigType& values = *this->config;
        const float amount = values.mapped(1);
        const float tone = values.mapped(2);
        this->mixLaw.advanceBlock(values.mapped(0), values.mapped(3));

        float drive = std::fmin(1.0f, amount * (this->inputValue(1) + 1.0f));
        if (drive < 0.01f)
            drive = 0.01f;
        float toneBlend = std::fmin(1.0f, tone * (this->inputValue(2) + 1.0f));
        if (toneBlend < 0.01f)
            toneBlend = 0.01f;

        // The sections sit at 160 Hz and 580 Hz (the angles are the single-precision products of
        // 2 pi with them); at very low rates the angles are held below the tangent's pole.
        const double rate = this->sampleRate;
        const double t1 = std::tan(TuningLimits::limitTangentAngle(1005.3096923828125 / rate));
        const double t2 = std::tan(TuningLimits::limitTangentAngle(3644.24755859375 / rate));
        const float c1 = static_cast<float>((t1 - 1.0) / (t1 + 1.0));
        const float c2 = static_cast<float>((t2 - 1.0) / (t2 + 1.0));
        const float pole = std::pow(10.0f, static_cast<float>(-208.0 / rate));

        const InsertMixLaw::Gains gains = this->mixLaw.gains();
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
            this->outputBuffer[i] = gains.apply(s - l, x);
        }
        // A NaN from the input would stay in the tone and high-pass memories for good.
        if (SignalGuards::anyBroken(x1, h1, x2, h2, l))
        {
            x1 = h1 = x2 = h2 = l = 0.0f;
            this->cleanBuffer(this->outputBuffer);
        }
        toneInput1 = x1;
        toneOutput1 = h1;
        toneInput2 = x2;
        toneOutput2 = h2;
        highPassMemory = l;
    }

    const float clipLow;
    const float clipHigh;

protected:
    DriveEffect(float lowestDriven, float highestDriven) noexcept : clipLow(lowestDriven), clipHigh(highestDriven) {}

private:
    float toneInput1 = 0.0f;
    float toneOutput1 = 0.0f;
    float toneInput2 = 0.0f;
    float toneOutput2 = 0.0f;
    float highPassMemory = 0.0f;
};
