#include "GUI/Widgets/Qorl_ShelvingEQ.h"

#include "Editor/Qorl_EditorInterface.h"
#include "Utils/Qorl_Utils.h"

#include <cmath>

QorlShelvingEQ::QorlShelvingEQ(QorlEditorInterface* editorInterface, int lowFrequency, int highFrequency, int lowGain,
                               int highGain)
    : QorlEQBase(editorInterface, { lowFrequency, highFrequency, lowGain, highGain }, 10, 70)
{
    echoCount = 1;
}

QorlShelvingEQ::~QorlShelvingEQ() = default;

void QorlShelvingEQ::CalculateCoeffs()
{
    const float pi = 3.1415927f, r2 = 1.4142135f;
    for (int band = 0; band < numBands; ++band)
    {
        const float k = std::tan(pi * bandFrequencyHz(frequency[band]) * (1.0f / 44100.0f));
        const float db = 20.0f * std::log10(linearGain(gain[band]));
        const float v = std::pow(10.0f, std::abs(db) / 20.0f);
        const float k2 = k * k, s = std::sqrt(2.0f * v) * k;
        auto& c = coeffs[band];
        if (band == 0 && db >= 0.0f) // low shelf boost; at 0 dB flat
        {
            const float d = 1.0f + r2 * k + k2;
            c = { (1.0f + s + v * k2) / d, 2.0f * (v * k2 - 1.0f) / d, (1.0f - s + v * k2) / d, 2.0f * (k2 - 1.0f) / d,
                  (1.0f - r2 * k + k2) / d };
        }
        else if (band == 0) // low shelf cut
        {
            const float d = 1.0f + s + v * k2;
            c = { (1.0f + r2 * k + k2) / d, 2.0f * (k2 - 1.0f) / d, (1.0f - r2 * k + k2) / d,
                  2.0f * (v * k2 - 1.0f) / d, (1.0f - s + v * k2) / d };
        }
        else if (db >= 0.0f) // high shelf boost
        {
            const float d = 1.0f + r2 * k + k2;
            c = { (v + s + k2) / d, 2.0f * (k2 - v) / d, (v - s + k2) / d, 2.0f * (k2 - 1.0f) / d,
                  (1.0f - r2 * k + k2) / d };
        }
        else // high shelf cut
        {
            const float d = v + s + k2;
            const float sv = std::sqrt(2.0f / v) * k;
            const float e = 1.0f + sv + k2 / v;
            c = { (1.0f + r2 * k + k2) / d, 2.0f * (k2 - 1.0f) / d, (1.0f - r2 * k + k2) / d,
                  2.0f * (k2 / v - 1.0f) / e, (1.0f - sv + k2 / v) / e };
        }
    }
}

//==============================================================================
// Mouse

void QorlShelvingEQ::mouseDrag(const juce::MouseEvent& event)
{
    if (heldBand < 0 || !event.mods.isLeftButtonDown())
        return;
    frequency[heldBand] = (float)parameterFreqForPosition(event.x);
    gain[heldBand] = (float)QorlUtils::constrainedValue(0.0, 1.0, 1.0 - event.y / (double)getHeight(), 0.01f);
    triggerAsyncUpdate();
}

void QorlShelvingEQ::handleAsyncUpdate()
{
    cancelPendingUpdate();
    if (heldBand < 0)
        return;
    editor->SetParameterFromEditor(frequencyIndex(heldBand), frequency[heldBand]);
    editor->SetParameterFromEditor(gainIndex(heldBand), gain[heldBand]);
    CalculateCoeffs();
    repaint();
}
