/*
 * Turns four normalised parameters into the response curve of two shelves and lets the mouse edit
 * them. Values arrive through update or SetParameterFromFilter, land in the frequency and gain
 * arrays, and CalculateCoeffs derives the filter coefficients from these. A drag writes the same
 * arrays and leaves the sending to handleAsyncUpdate. heldBand ties the mouse methods together:
 * mouseDown sets it and opens the gestures, and mouseUp must flush the last values before clearing
 * it.
 */
#include "GUI/Widgets/Qorl_ShelvingEQ.h"

#include "Editor/Qorl_EditorInterface.h"
#include "Parameters/ParameterInfo.h"
#include "Parameters/ParameterManagerBaseInterface.h"
#include "Utils/Qorl_Utils.h"

#include <cmath>

QorlShelvingEQ::QorlShelvingEQ(QorlEditorInterface* editorInterface, int lowFrequency, int highFrequency, int lowGain,
                               int highGain)
    : QorlEQBase(editorInterface), parameterIndices { lowFrequency, highFrequency, lowGain, highGain },
      learn(*this, editorInterface)
{
    for (const int index : parameterIndices)
        editor->AddParameterListener(index, this);
    // This order differs from parameterIndices: here a band's frequency sits at 2 * band and its
    // gain at 2 * band + 1, which is how parameterInfos is indexed below.
    const int learnOrder[4] = { lowFrequency, lowGain, highFrequency, highGain };
    const char* labels[4] = { "F1", "G1", "F2", "G2" };
    auto* parameters = editor->getParameterManagerInterface();
    for (int slot = 0; slot < 4; ++slot)
    {
        parameterInfos[slot] = parameters != nullptr ? parameters->getParamInfo(learnOrder[slot]) : nullptr;
        learn.addSlot(learnOrder[slot], parameterInfos[slot], labels[slot], { 10 + 70 * slot, 5, 40, 40 });
    }
}

QorlShelvingEQ::~QorlShelvingEQ()
{
    // A queued update would call into the editor for a display that is going away, so it is
    // dropped first.
    cancelPendingUpdate();
    closePopup();
    for (const int index : parameterIndices)
        editor->RemoveParameterListener(index, this);
}

void QorlShelvingEQ::CalculateCoeffs()
{
    const float pi = 3.1415927f, r2 = 1.4142135f;
    for (int band = 0; band < numBands; ++band)
    {
        // The tangent prewarps the corner frequency for the bilinear transform. The rate is fixed
        // at 44100, so the curve does not follow the audio device; 11025 Hz gives tan(pi / 4) = 1.
        const float k = std::tan(pi * bandFrequencyHz(frequency[band]) * (1.0f / 44100.0f));
        const float db = 20.0f * std::log10(linearGain(gain[band]));
        // Taken from the absolute gain, v is at least 1 for boosts and cuts alike: +6 dB and -6 dB
        // both give about 2. A cut swaps the numerator and denominator of the matching boost.
        const float v = std::pow(10.0f, std::abs(db) / 20.0f);
        const float k2 = k * k, s = std::sqrt(2.0f * v) * k;
        // Each set holds the three feedforward terms, then the two feedback terms, all divided by
        // the leading feedback term.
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
            // e equals d / v, so the feedback terms, written here with k2 / v, end up normalised
            // just like the feedforward ones.
            const float e = 1.0f + sv + k2 / v;
            c = { (1.0f + r2 * k + k2) / d, 2.0f * (k2 - 1.0f) / d, (1.0f - r2 * k + k2) / d,
                  2.0f * (k2 / v - 1.0f) / e, (1.0f - sv + k2 / v) / e };
        }
    }
}

//==============================================================================
// Values

void QorlShelvingEQ::update()
{
    for (int band = 0; band < numBands; ++band)
        frequency[band] = editor->GetParameterFromFilter(frequencyIndex(band));
    for (int band = 0; band < numBands; ++band)
        gain[band] = editor->GetParameterFromFilter(gainIndex(band));
    CalculateCoeffs();
}

void QorlShelvingEQ::SetParameterFromFilter(int index, float value, float mappedValue)
{
    for (int band = 0; band < numBands; ++band)
    {
        if (index == frequencyIndex(band))
        {
            frequency[band] = value;
            // Only frequency changes reach the popup; the array keeps the normalised value while
            // the popup gets the mapped one.
            showInPopup(parameterInfos[2 * band], mappedValue);
        }
        else if (index == gainIndex(band))
            gain[band] = value;
    }
    // The value is stored by now; only the drawing is skipped. With a handle held and echoCount at
    // 1, the first change draws and leaves 0, the second draws and leaves -1, and the third stops
    // here.
    if (heldBand >= 0 && echoCount < 0)
        return; // while a handle is held the drag draws the curve itself
    CalculateCoeffs();
    --echoCount;
    repaint();
}

//==============================================================================
// Mouse

void QorlShelvingEQ::mouseDown(const juce::MouseEvent& event)
{
    openPopup();
    heldBand = bandAt(event.x, event.y);
    if (heldBand >= 0)
    {
        // A drag changes both parameters, so both gestures open here and mouseUp closes the same
        // pair.
        editor->beginParameterChangeGesture(frequencyIndex(heldBand));
        editor->beginParameterChangeGesture(gainIndex(heldBand));
    }
    // Successive presses show the band's frequency, then its gain.
    const auto* row = heldBand >= 0 ? parameterInfos[2 * heldBand + oscTextChoice] : nullptr;
    // The choice also advances on a press that hits no handle, which shows an empty text.
    oscTextChoice = (oscTextChoice + 1) % 2;
    editor->setCurrentOscText(row != nullptr ? juce::String(row->oscPath) : juce::String());
}

void QorlShelvingEQ::mouseDrag(const juce::MouseEvent& event)
{
    if (heldBand < 0 || !event.mods.isLeftButtonDown())
        return;
    frequency[heldBand] = (float)parameterFreqForPosition(event.x);
    // The top edge is full gain: y = 50 in a height of 200 gives 0.75.
    gain[heldBand] = (float)QorlUtils::constrainedValue(0.0, 1.0, 1.0 - event.y / (double)getHeight(), 0.01f);
    // The arrays hold just the latest position, so moves made before the update runs are merged
    // and the earlier ones are never sent.
    triggerAsyncUpdate();
}

void QorlShelvingEQ::handleAsyncUpdate()
{
    cancelPendingUpdate();
    // Without a held band the index would be -1, outside the arrays.
    if (heldBand < 0)
        return;
    editor->SetParameterFromEditor(frequencyIndex(heldBand), frequency[heldBand]);
    editor->SetParameterFromEditor(gainIndex(heldBand), gain[heldBand]);
    CalculateCoeffs();
    repaint();
}

void QorlShelvingEQ::mouseUp(const juce::MouseEvent&)
{
    // This has to run while heldBand is still set, since handleAsyncUpdate sends nothing without
    // it.
    handleUpdateNowIfNeeded(); // the drag's last values go out before the gesture ends
    closePopup();
    if (heldBand >= 0)
    {
        editor->endParameterChangeGesture(frequencyIndex(heldBand));
        editor->endParameterChangeGesture(gainIndex(heldBand));
    }
    heldBand = -1;
    repaint();
}

void QorlShelvingEQ::mouseDoubleClick(const juce::MouseEvent& event)
{
    const int band = bandAt(event.x, event.y);
    if (band < 0)
        return;
    editor->SetParameterFromEditor(frequencyIndex(band), band == 0 ? 0.25f : 0.75f);
    editor->SetParameterFromEditor(gainIndex(band), 0.5f);
    echoCount = 1; // both changes coming back move the curve although the handle is held
}
