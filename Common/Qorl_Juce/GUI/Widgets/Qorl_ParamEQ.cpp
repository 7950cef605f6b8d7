/*
 * Turns mouse drags on two filter bands into parameter changes, and parameter changes into the
 * curve's coefficients. A press fixes the band, drag events store normalised values locally, and
 * an asynchronous update sends the latest ones and redraws. Changes arriving from the editor are
 * stored too, but while a handle is held they normally leave the curve to the drag. The release
 * flushes the pending update before it closes the gestures and forgets the band.
 */
#include "GUI/Widgets/Qorl_ParamEQ.h"

#include "Editor/Qorl_EditorInterface.h"
#include "Parameters/ParameterInfo.h"
#include "Parameters/ParameterManagerBaseInterface.h"

#include <cmath>

QorlParamEQ::QorlParamEQ(QorlEditorInterface* editorInterface, int frequency1, int frequency2, int gain1, int gain2,
                         int width1, int width2)
    : QorlEQBase(editorInterface), parameterIndices { frequency1, frequency2, gain1, gain2, width1, width2 },
      learn(*this, editorInterface)
{
    for (const int index : parameterIndices)
        editor->AddParameterListener(index, this);
    // The learn slots run band by band, unlike parameterIndices, which runs by kind. Hence a row
    // is found at 3 * band plus 0 for frequency, 1 for gain or 2 for width, while an index is
    // found at band plus 0, 2 or 4.
    const int learnOrder[6] = { frequency1, gain1, width1, frequency2, gain2, width2 };
    const char* labels[6] = { "F1", "G1", "Q1", "F2", "G2", "Q2" };
    auto* parameters = editor->getParameterManagerInterface();
    for (int slot = 0; slot < 6; ++slot)
    {
        parameterInfos[slot] = parameters != nullptr ? parameters->getParamInfo(learnOrder[slot]) : nullptr;
        // The overlays are 40 wide at a pitch of 45, so they start at x 3, 48, 93 and so on up to
        // 228.
        learn.addSlot(learnOrder[slot], parameterInfos[slot], labels[slot], { 3 + 45 * slot, 5, 40, 40 });
    }
}

QorlParamEQ::~QorlParamEQ()
{
    // A queued update must not send values once the display is being torn down.
    cancelPendingUpdate();
    closePopup();
    for (const int index : parameterIndices)
        editor->RemoveParameterListener(index, this);
}

void QorlParamEQ::CalculateCoeffs()
{
    const float pi = 3.1415927f;
    for (int band = 0; band < numBands; ++band)
    {
        // The tangent maps the band's frequency onto the digital filter's warped axis, for a fixed
        // rate of 44100 Hz.
        const float k = std::tan(pi * bandFrequencyHz(frequency[band]) * (1.0f / 44100.0f));
        const float db = 20.0f * std::log10(linearGain(gain[band]));
        // The absolute value keeps v at 1 or more for boost and cut alike: +6.02 dB and -6.02 dB
        // both give about 2. The sign only chooses which side of the filter v widens.
        const float v = std::pow(10.0f, std::abs(db) / 20.0f);
        const float q = bandQ(bandWidth[band]);
        const float k2 = k * k;
        auto& c = coeffs[band];
        if (db >= 0.0f) // boost; at 0 dB flat
        {
            const float d = 1.0f + k / q + k2;
            const float a1 = 2.0f * (k2 - 1.0f) / d;
            // The order is three numerator terms, then two denominator terms, all divided by d so
            // that the leading denominator term is 1. In a peak filter the middle terms are equal,
            // so a1 appears twice. At 0 dB v is 1 and numerator and denominator coincide.
            c = { (1.0f + v * k / q + k2) / d, a1, (1.0f - v * k / q + k2) / d, a1, (1.0f - k / q + k2) / d };
        }
        else // cut
        {
            const float d = 1.0f + v * k / q + k2;
            const float a1 = 2.0f * (k2 - 1.0f) / d;
            // A cut is the boost's fraction turned over, so equal amounts of boost and cut mirror
            // each other.
            c = { (1.0f + k / q + k2) / d, a1, (1.0f - k / q + k2) / d, a1, (1.0f - v * k / q + k2) / d };
        }
    }
}

//==============================================================================
// Values

void QorlParamEQ::update()
{
    // Refreshes all stored values before the coefficients, which depend on all three kinds. No
    // repaint is requested here.
    for (int band = 0; band < numBands; ++band)
        frequency[band] = editor->GetParameterFromFilter(frequencyIndex(band));
    for (int band = 0; band < numBands; ++band)
        gain[band] = editor->GetParameterFromFilter(gainIndex(band));
    for (int band = 0; band < numBands; ++band)
        bandWidth[band] = editor->GetParameterFromFilter(widthIndex(band));
    CalculateCoeffs();
}

void QorlParamEQ::SetParameterFromFilter(int index, float value, float mappedValue)
{
    for (int band = 0; band < numBands; ++band)
    {
        if (index == frequencyIndex(band))
        {
            frequency[band] = value;
            showInPopup(parameterInfos[3 * band], mappedValue);
        }
        else if (index == gainIndex(band))
            gain[band] = value;
        else if (index == widthIndex(band))
        {
            bandWidth[band] = value;
            showInPopup(parameterInfos[3 * band + 2], mappedValue);
        }
    }
    // The value is already stored at this point; only the recalculation and redraw are skipped. A
    // reset sets echoCount to 1, which lets two changes through even during a hold: the first
    // leaves 0, the second -1.
    if (heldBand >= 0 && echoCount < 0)
        return; // while a handle is held the drag draws the curve itself
    CalculateCoeffs();
    --echoCount;
    repaint();
}

//==============================================================================
// Mouse

void QorlParamEQ::mouseDown(const juce::MouseEvent& event)
{
    openPopup();
    heldBand = bandAt(event.x, event.y);
    if (heldBand >= 0)
    {
        editor->beginParameterChangeGesture(frequencyIndex(heldBand));
        editor->beginParameterChangeGesture(gainIndex(heldBand));
    }
    // Successive presses show the band's frequency, gain, then band width.
    const auto* row = heldBand >= 0 ? parameterInfos[3 * heldBand + oscTextChoice] : nullptr;
    // The choice advances on a press beside the handles too, which sends an empty text.
    oscTextChoice = (oscTextChoice + 1) % 3;
    editor->setCurrentOscText(row != nullptr ? juce::String(row->oscPath) : juce::String());
}

void QorlParamEQ::mouseDrag(const juce::MouseEvent& event)
{
    if (heldBand < 0)
        return;
    const auto& mods = event.mods;
    const bool left = mods.isLeftButtonDown(), right = mods.isRightButtonDown(), ctrl = mods.isCtrlDown();
    // Band 0 with the right button and no ctrl matches neither kind of drag, so it changes
    // nothing.
    const bool widthDrag = heldBand == 1 ? (right || (left && ctrl)) : (ctrl && (left || right));
    const float height = (float)getHeight();
    if (widthDrag)
    {
        dragMode = 1;
        // The pointer can leave the component during a drag, hence the clamp. At height 100, y =
        // 25 gives a width of 0.25, whereas the gain below, counted from the bottom, would be
        // 0.75.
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
    // Several drag events before the next message-loop turn collapse into one send of the latest
    // values.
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

void QorlParamEQ::mouseUp(const juce::MouseEvent&)
{
    // This must also precede the resets below, because the update reads heldBand and dragMode to
    // know what to send.
    handleUpdateNowIfNeeded(); // the drag's last values go out before the gesture ends
    closePopup();
    if (heldBand >= 0)
    {
        editor->endParameterChangeGesture(frequencyIndex(heldBand));
        editor->endParameterChangeGesture(gainIndex(heldBand));
    }
    heldBand = -1;
    dragMode = -1;
    repaint();
}

void QorlParamEQ::mouseDoubleClick(const juce::MouseEvent& event)
{
    const int band = bandAt(event.x, event.y);
    if (band < 0)
        return;
    // The bands return to a quarter and three quarters of the frequency range; the width keeps its
    // value.
    editor->SetParameterFromEditor(frequencyIndex(band), band == 0 ? 0.25f : 0.75f);
    editor->SetParameterFromEditor(gainIndex(band), 0.5f);
    echoCount = 1; // both changes coming back move the curve although the handle is held
}
