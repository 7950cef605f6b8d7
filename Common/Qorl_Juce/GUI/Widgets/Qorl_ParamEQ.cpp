#include "GUI/Widgets/Qorl_ParamEQ.h"

#include "Editor/Qorl_EditorInterface.h"

#include <cmath>

QorlParamEQ::QorlParamEQ(QorlEditorInterface* editorInterface, int frequency1, int frequency2, int gain1, int gain2,
                         int width1, int width2)
    : QorlEQBase(editorInterface, { frequency1, frequency2, gain1, gain2, width1, width2 }, 3, 45)
{
}

QorlParamEQ::~QorlParamEQ() = default;

void QorlParamEQ::CalculateCoeffs()
{
    const float pi = 3.1415927f;
    for (int band = 0; band < numBands; ++band)
    {
        const float k = std::tan(pi * bandFrequencyHz(frequency[band]) * (1.0f / 44100.0f));
        const float db = 20.0f * std::log10(linearGain(gain[band]));
        const float v = std::pow(10.0f, std::abs(db) / 20.0f);
        const float q = bandQ(bandWidth[band]);
        const float k2 = k * k;
        auto& c = coeffs[band];
        if (db >= 0.0f) // boost; at 0 dB flat
        {
            const float d = 1.0f + k / q + k2;
            const float a1 = 2.0f * (k2 - 1.0f) / d;
            c = { (1.0f + v * k / q + k2) / d, a1, (1.0f - v * k / q + k2) / d, a1, (1.0f - k / q + k2) / d };
        }
        else // cut
        {
            const float d = 1.0f + v * k / q + k2;
            const float a1 = 2.0f * (k2 - 1.0f) / d;
            c = { (1.0f + k / q + k2) / d, a1, (1.0f - k / q + k2) / d, a1, (1.0f - v * k / q + k2) / d };
        }
    }
}

//==============================================================================
// Mouse

void QorlParamEQ::mouseDrag(const juce::MouseEvent& event)
{
    if (heldBand < 0)
        return;
    const auto& mods = event.mods;
    const bool left = mods.isLeftButtonDown(), right = mods.isRightButtonDown(), ctrl = mods.isCtrlDown();
    const bool widthDrag = heldBand == 1 ? (right || (left && ctrl)) : (ctrl && (left || right));
    const float height = (float)getHeight();
    if (widthDrag)
    {
        dragMode = 1;
        bandWidth[heldBand] = juce::jlimit(0.0f, 1.0f, (float)event.y / height);
    }
    else if (left && !ctrl)
    {
        dragMode = 0;
        frequency[heldBand] = juce::jlimit(0.0f, 1.0f, (float)parameterFreqForPosition(event.x));
        gain[heldBand] = juce::jlimit(0.0f, 1.0f, 1.0f - (float)event.y / height);
    }
    else
        return;
    triggerAsyncUpdate();
}

void QorlParamEQ::handleAsyncUpdate()
{
    cancelPendingUpdate();
    if (heldBand >= 0 && dragMode == 0)
    {
        editor->SetParameterFromEditor(frequencyIndex(heldBand), frequency[heldBand]);
        editor->SetParameterFromEditor(gainIndex(heldBand), gain[heldBand]);
    }
    else if (heldBand >= 0 && dragMode == 1)
        editor->SetParameterFromEditor(widthIndex(heldBand), bandWidth[heldBand]);
    CalculateCoeffs();
    repaint();
}

void QorlParamEQ::mouseUp(const juce::MouseEvent& event)
{
    QorlEQBase::mouseUp(event);
    dragMode = -1;
}
