#include "Modules/MouthFilter.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/LadderFormulas.h"
#include "Modules/SignalGuards.h"
#include "Modules/TuningLimits.h"

#include <algorithm>

namespace
{
// Formant frequencies in Hz and resonances of the vowel shapes, three formants a row.
constexpr float sTableFormantCoeff1[3] = { 716.0f, 1074.0f, 2500.0f };
constexpr float sTableFormantCoeff2[3] = { 716.0f, 1074.0f, 2500.0f };
constexpr float sTableFormantCoeff3[3] = { 260.0f, 2205.0f, 2500.0f };
constexpr float sTableFormantCoeff4[3] = { 401.0f, 791.0f, 2250.0f };
constexpr float sTableFormantCoeff5[3] = { 399.0f, 782.0f, 2206.0f };
constexpr float sTableFormantCoeff6[3] = { 413.0f, 1382.0f, 2200.0f };
constexpr float sTableFormantCoeff7[3] = { 300.0f, 870.0f, 2250.0f };
constexpr float sTableFormantCoeff8[3] = { 305.0f, 1734.0f, 2279.0f };
constexpr float sTableFormantCoeff9[3] = { 300.0f, 870.0f, 2250.0f };

constexpr float sTableFormantRes1[3] = { 3.8f, 3.85f, 3.3f };
constexpr float sTableFormantRes2[3] = { 3.8f, 3.6f, 3.3f };
constexpr float sTableFormantRes3[3] = { 3.75f, 3.85f, 3.3f };
constexpr float sTableFormantRes4[3] = { 3.86f, 3.75f, 3.3f };
constexpr float sTableFormantRes5[3] = { 3.8f, 3.6f, 3.3f };
constexpr float sTableFormantRes6[3] = { 3.9f, 3.7f, 3.5f };
constexpr float sTableFormantRes7[3] = { 3.8f, 3.6f, 3.3f };
constexpr float sTableFormantRes8[3] = { 3.9f, 3.7f, 3.5f };
constexpr float sTableFormantRes9[3] = { 3.8f, 3.6f, 3.3f };

// Indexed by shape row; the tenth entry closes the table and is never reached (rows are held to
// 0..8 before indexing).
constexpr const float* formantCoeffStore[MouthFilter::formantRows + 1] = {
    sTableFormantCoeff1, sTableFormantCoeff2, sTableFormantCoeff3, sTableFormantCoeff4, sTableFormantCoeff5,
    sTableFormantCoeff6, sTableFormantCoeff7, sTableFormantCoeff8, sTableFormantCoeff9, nullptr
};
constexpr const float* formantResStore[MouthFilter::formantRows + 1] = {
    sTableFormantRes1, sTableFormantRes2, sTableFormantRes3, sTableFormantRes4, sTableFormantRes5,
    sTableFormantRes6, sTableFormantRes7, sTableFormantRes8, sTableFormantRes9, nullptr
};

// A shape value truncated to a row; values outside the table (and NaN) take its nearest end row,
// so a mapped value past the catalogue's range never reaches the closing null entry.
int formantRow(float shape) noexcept
{
    if (!(shape >= 0.0f))
        return 0;
    if (shape >= static_cast<float>(MouthFilter::formantRows - 1))
        return MouthFilter::formantRows - 1;
    return static_cast<int>(shape);
}

// With resonances up to 3.9 the formant ladders start ringing on their own once a formant passes
// about 0.08 of the rate, and grow without bound past 0.2. Formants are held to 0.06 of the rate,
// which leaves every formant (at most 1250 Hz, halved) unchanged from 22.05 kHz up.
constexpr double highestFormantShareOfRate = 0.06;
} // namespace

void MouthFilter::initalizeInternal()
{
    resetFrame();
    for (auto& ladder : ladders)
        ladder = FormantLadder {};
    smoothedFader = 0.0;
}

void MouthFilter::processModule()
{
    if (!beginBlock())
        return;

    const float shape1 = config->mapped(MouthFilterConfig::shape1);
    const float shape2 = config->mapped(MouthFilterConfig::shape2);
    const float shape3 = config->mapped(MouthFilterConfig::shape3);
    const float shapeFader = config->mapped(MouthFilterConfig::shapeFader);
    mixLaw.advanceBlock(config->mapped(MouthFilterConfig::inputMix), config->mapped(MouthFilterConfig::outVol));

    float faderTarget = std::min(1.0f, shapeFader * (inputValue(2) + 1.0f));
    if (faderTarget < 0.001f)
        faderTarget = 0.001f;
    smoothedFader = smoothedFader - 0.05 * (smoothedFader - faderTarget);

    // The first half of the fader morphs Shape1 into Shape2, the second Shape2 into Shape3.
    const bool firstHalf = smoothedFader <= 0.5;
    const int rowA = formantRow(firstHalf ? shape1 : shape2);
    const int rowB = formantRow(firstHalf ? shape2 : shape3);
    const double weight = firstHalf ? 2.0 * smoothedFader : 2.0 * (smoothedFader - 0.5);

    float resonance[3];
    float compensation[3];
    float gain[3];
    for (int k = 0; k < 3; ++k)
    {
        // The ladders are tuned to half the formant frequency; the resonances are used as they are.
        const double formantHz =
            0.5 * ((1.0 - weight) * formantCoeffStore[rowA][k] + weight * formantCoeffStore[rowB][k]);
        const float cutoffHz =
            static_cast<float>(TuningLimits::limitBelowNyquist(formantHz, sampleRate, highestFormantShareOfRate));
        resonance[k] =
            static_cast<float>((1.0 - weight) * formantResStore[rowA][k] + weight * formantResStore[rowB][k]);
        compensation[k] = LadderFormulas::resonanceCompensation(cutoffHz);
        const float share = static_cast<float>(cutoffHz / sampleRate);
        gain[k] = LadderFormulas::stepGain(share, share);
    }

    using LadderFormulas::rationalTanh;
    using LadderFormulas::stageScale;
    const InsertMixLaw::Gains gains = mixLaw.gains();
    FormantLadder state[3] = { ladders[0], ladders[1], ladders[2] };
    const int n = samplesPerRender;
    for (int i = 0; i < n; ++i)
    {
        const float x = audioInput[i];
        float effect = 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            FormantLadder& l = state[k];
            const float g = gain[k];
            const float u = x - resonance[k] * compensation[k] * l.feedback;
            l.stage1 = l.stage1 + g * (rationalTanh(stageScale * u) - rationalTanh(stageScale * l.stage1));
            l.stage2 = l.stage2 + g * (stageScale * l.stage1 - stageScale * l.stage2);
            l.stage3 = l.stage3 + g * (stageScale * l.stage2 - stageScale * l.stage3);
            l.stage4 = l.stage4 + g * (stageScale * l.stage3 - stageScale * l.stage4);
            l.feedback = rationalTanh((l.previousStage4 + l.stage4) / 2.0f);
            l.previousStage4 = l.stage4;
            // The four-pole band-pass row of the ladder's response table.
            const float band = 4.0f * l.stage3 - 8.0f * l.stage4 + 4.0f * l.feedback;
            effect += 2.0f * band;
        }
        outputBuffer[i] = gains.apply(effect, x);
    }
    // A NaN from the input would ring in the ladders for good: they start again from silence.
    bool broken = false;
    for (const FormantLadder& l : state)
        broken |= SignalGuards::anyBroken(l.stage1, l.stage2, l.stage3, l.stage4, l.feedback, l.previousStage4);
    if (broken)
    {
        for (FormantLadder& l : state)
            l = FormantLadder {};
        cleanBuffer(outputBuffer);
    }
    for (int k = 0; k < 3; ++k)
        ladders[k] = state[k];
}

ModuleBase* createModuleMouthFilter()
{
    auto* module = new MouthFilter();
    module->initalizeInternal();
    return module;
}
