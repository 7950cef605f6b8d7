/*
 * Keeps a local copy of two shapes, their phases and the mix, draws the two shapes itself and
 * passes the same data on to the mix display. Values from the editor arrive through update or
 * SetParameterFromFilter and are only stored and shown, while user actions write back through
 * SetParameterFromEditor. A phase drag changes the local copy at once and leaves the write to the
 * async update, with draggedChoice marking which phase the user currently holds. The shape picker
 * runs in a nested modal loop inside buttonClicked and comes back through SetCurrentWavetable and
 * closePicker.
 */
#include "Common/GUI/Panels/Modulation/Vemlo_LFOWavetableSelector.h"

#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"
#include "Common/GUI/Images/Vemlo_ModulationImagesData.h"
#include "Common/GUI/Panels/Modulation/Vemlo_LFOMixComponent.h"
#include "Common/GUI/Panels/Modulation/Vemlo_LFOTableSelector.h"
#include "Common/GUI/Panels/Modulation/Vemlo_LFOWavetableNameButton.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_MidiLearnToggleButton.h"
#include "Modules/WavetableLfoTables.h"
#include "Parameters/ParameterInfo.h"
#include "Parameters/ParameterManagerBaseInterface.h"
#include "Synthesizer/MidiMessageProcessorInterface.h"

#include <cmath>

namespace
{
/** The picker's cells, and how far below the LFO's row its two pickers open. */
constexpr int pickerCellSize = 60;
constexpr int pickerYOffset[LFOWavetableSelector::numChoices] = { 60, 90 };
/** The pickers of the lower LFOs would run off the editor: they all open at one place. */
constexpr int pickerX = 760, lowPickerY = 370, lfoRowHeight = 116;

// Gives null for a shape outside the table list, which drawWave takes as nothing to draw.
const float* tableOf(int wave)
{
    return juce::isPositiveAndBelow(wave, wavetableLfoShapeCount) ? wavetableLfoTables()[wave] : nullptr;
}

/** The fractional part of `value`, in [0, 1). */
float wrapped(float value)
{
    // floor rounds towards minus infinity, so negative input wraps too: -0.25 becomes -0.25 + 1 =
    // 0.75.
    const float fraction = value - std::floor(value);
    // A tiny negative value such as -1e-9 rounds to exactly 1.0 in float after the subtraction;
    // returning 0 keeps the upper bound exclusive.
    return fraction < 1.0f ? fraction : 0.0f;
}
} // namespace

// Reads no parameter values. Both table pointers stay null, and the shape areas empty, until
// update or a parameter change supplies a shape.
LFOWavetableSelector::LFOWavetableSelector(QorlEditorInterface* editorInterface, int lfo, juce::Colour waveColour,
                                           int wave1Index, int wave2Index, int phase1Index, int phase2Index,
                                           int mixParameter)
    : editor(editorInterface), colour(waveColour), lfoNumber(lfo), waveIndex { wave1Index, wave2Index },
      mixIndex(mixParameter), phaseIndex { phase1Index, phase2Index }
{
    for (int choice = 0; choice < numChoices; ++choice)
    {
        waveButtons[choice] = std::make_unique<LFOWavetableNameButton>(choice == 0 ? "Wave 1" : "Wave 2");
        waveButtons[choice]->addListener(this);
        addAndMakeVisible(*waveButtons[choice]);
    }
    fader = std::make_unique<VemloSlider>("fader", editor, mixIndex, true, juce::Slider::LinearVertical, colour);
    addAndMakeVisible(*fader);
    for (const int index : { waveIndex[0], waveIndex[1], phaseIndex[0], phaseIndex[1], mixIndex })
        editor->AddParameterListener(index, this);
    shadowImage =
        juce::ImageCache::getFromMemory(ImagesData::displaysinnershadow_png, ImagesData::displaysinnershadow_pngSize);
    moveArrowImage =
        juce::ImageCache::getFromMemory(ImagesData::lfodisplmovearrow_png, ImagesData::lfodisplmovearrow_pngSize);
    mixDisplay = std::make_unique<LFOMixComponent>(colour);
    addAndMakeVisible(*mixDisplay);
}

LFOWavetableSelector::~LFOWavetableSelector()
{
    picker.reset(); // an open picker closes with its owner
    // Drops a queued phase write, so no async callback is left waiting for an object that is being
    // destroyed.
    cancelPendingUpdate();
    // Unregistering comes before the children are deleted, because the listener callbacks use the
    // mix display, the fader and the learn buttons.
    for (const int index : { waveIndex[0], waveIndex[1], phaseIndex[0], phaseIndex[1], mixIndex })
        editor->RemoveParameterListener(index, this);
    for (auto& button : learnButtons)
        button.reset();
    mixDisplay.reset();
    fader.reset();
    for (auto& button : waveButtons)
        button.reset();
}

juce::Button& LFOWavetableSelector::getWaveButton(int choice) const
{
    return *waveButtons[choice & 1];
}

int LFOWavetableSelector::waveOf(float value)
{
    // Rounding matters: 0.00061 * 8191 is about 4.997 and must give shape 5, where truncation
    // would give 4. A value of 1.0 gives 8191, which names no shape and returns -1.
    const int wave = juce::roundToInt(value * waveScale);
    return juce::isPositiveAndBelow(wave, wavetableLfoShapeCount) ? wave : -1;
}

int LFOWavetableSelector::phaseChoiceOf(int index) const noexcept
{
    return index == phaseIndex[0] ? 0 : index == phaseIndex[1] ? 1 : -1;
}

//==============================================================================
// Shapes, mix and phases

void LFOWavetableSelector::SetCurrentWavetable(int choice, int wave, bool notify)
{
    // A bad shape or choice changes nothing, so currentWave and table always describe the same
    // valid shape once one has been set.
    if (!juce::isPositiveAndBelow(wave, wavetableLfoShapeCount) || (choice != 0 && choice != 1))
        return;
    currentWave[choice] = wave;
    table[choice] = tableOf(wave);
    mixDisplay->setData(choice, table[choice]);
    // Only a user's choice is written. Values that came from the editor pass false here, so they
    // are not sent straight back.
    if (notify)
        editor->SetParameterFromEditor(waveIndex[choice], (float)wave / waveScale);
}

void LFOWavetableSelector::applyWaveValue(int choice, float value)
{
    const int wave = waveOf(value);
    // A value that names no shape leaves the previous one in place.
    if (wave >= 0)
        SetCurrentWavetable(choice, wave, false);
}

void LFOWavetableSelector::applyPhase(int choice, float value)
{
    phase[choice] = value;
    mixDisplay->setPhase(choice, value);
}

void LFOWavetableSelector::update()
{
    // Pulls all five values afresh, whatever is cached, but requests no repaint of this component.
    for (int choice = 0; choice < numChoices; ++choice)
        applyWaveValue(choice, editor->GetParameterFromFilter(waveIndex[choice]));
    mix = editor->GetParameterFromFilter(mixIndex);
    mixDisplay->setFader(mix);
    for (int choice = 0; choice < numChoices; ++choice)
        applyPhase(choice, editor->GetParameterFromFilter(phaseIndex[choice]));
}

void LFOWavetableSelector::SetParameterFromFilter(int index, float value, float)
{
    if (index == waveIndex[0] || index == waveIndex[1])
        applyWaveValue(index == waveIndex[0] ? 0 : 1, value);
    else if (index == mixIndex)
    {
        mix = value;
        mixDisplay->setFader(value);
    }
    else if (const int choice = phaseChoiceOf(index); choice >= 0)
    {
        // The phase being dragged is the player's: an echo of an earlier write would pull it back.
        if (choice == draggedChoice)
            return;
        applyPhase(choice, value);
    }
    // During a phase drag, shape and mix changes are stored at once but drawn with the drag's own
    // repaint in handleAsyncUpdate.
    if (draggedChoice < 0)
        repaint();
}

void LFOWavetableSelector::setPopupDisplayEnabled(bool enabled, juce::Component* host)
{
    fader->setQorlPopupDisplayEnabled(enabled, host);
}

void LFOWavetableSelector::setCurrentPosition(float position, bool repaintDisplay)
{
    mixDisplay->setCurrentPosition(position);
    if (repaintDisplay)
        mixDisplay->repaint();
}

void LFOWavetableSelector::setOpacity(float opacity)
{
    QorlComponent::setOpacity(opacity);
    fader->setOpacity(opacity);
    mixDisplay->setOpacity(opacity);
}

void LFOWavetableSelector::setEnablement(bool enabled)
{
    QorlComponent::setEnablement(enabled);
    fader->setEnablement(enabled);
    mixDisplay->setEnablement(enabled);
}

//==============================================================================
// The picker

juce::Point<int> LFOWavetableSelector::pickerPosition(int choice) const
{
    if (lfoNumber == 3 || lfoNumber == 4)
        return { pickerX, lowPickerY };
    // For LFO 1, the second wave's picker opens at y = 90 + 116 * 1 = 206.
    return { pickerX, pickerYOffset[choice & 1] + lfoRowHeight * lfoNumber };
}

void LFOWavetableSelector::buttonClicked(juce::Button* button)
{
    const int choice = button == waveButtons[0].get() ? 0 : button == waveButtons[1].get() ? 1 : -1;
    // Ignores buttons other than the two arrows, and a further click while a picker is open:
    // replacing it would destroy a picker whose modal loop is still running.
    if (choice < 0 || picker != nullptr)
        return;
    picker = std::make_unique<LFOTableSelector>(this, choice, pickerCellSize, pickerCellSize, colour);
    picker->setFont(font);
    const auto at = pickerPosition(choice);
    // Modal: this selector may be gone when showAt returns, so nothing of it is touched afterwards.
    picker->showAt(at.x, at.y);
}

void LFOWavetableSelector::closePicker()
{
    // Deleting a modal component ends its modal state, which lets runModalLoop return inside
    // showAt and then buttonClicked finish.
    picker.reset();
}

//==============================================================================
// Mouse

void LFOWavetableSelector::mouseDown(const juce::MouseEvent& event)
{
    draggedChoice = -1;
    // A press right of the shape areas leaves draggedChoice at -1, so the drag and release
    // handlers do nothing and no gesture is opened.
    if (event.x >= 0 && event.x <= half)
    {
        draggedChoice = event.y <= getHeight() / 2 ? 0 : 1;
        editor->beginParameterChangeGesture(phaseIndex[draggedChoice]);
    }
    lastMouseX = event.x;
}

void LFOWavetableSelector::mouseDrag(const juce::MouseEvent& event)
{
    // The check on half also protects the division below before a layout has given the areas a
    // width.
    if (draggedChoice < 0 || half <= 0)
        return;
    // Half pixels are one cycle; a drag to the right moves the shape to the right.
    applyPhase(draggedChoice, wrapped(phase[draggedChoice] - (float)(event.x - lastMouseX) / (float)half));
    // Each event moves the phase by the distance since the previous one, so wrapping cannot make
    // it jump. With half at 100 and phase 0.1, 30 pixels to the right give 0.1 - 0.3 = -0.2,
    // wrapped to 0.8.
    lastMouseX = event.x;
    // Several mouse events before the next message-loop turn collapse into one write, which
    // carries the latest phase.
    triggerAsyncUpdate();
}

void LFOWavetableSelector::handleAsyncUpdate()
{
    cancelPendingUpdate();
    // An update can find no drag in progress, and then there is no valid phase index to write to.
    if (draggedChoice >= 0)
    {
        editor->SetParameterFromEditor(phaseIndex[draggedChoice], phase[draggedChoice]);
        repaint();
    }
}

void LFOWavetableSelector::mouseUp(const juce::MouseEvent&)
{
    if (draggedChoice < 0)
        return;
    // The last dragged phase is written before the gesture ends.
    handleUpdateNowIfNeeded();
    editor->endParameterChangeGesture(phaseIndex[draggedChoice]);
    // Cleared last, because both the flushed update and the end of the gesture need it to pick the
    // phase parameter.
    draggedChoice = -1;
}

void LFOWavetableSelector::mouseDoubleClick(const juce::MouseEvent& event)
{
    // JUCE calls this after the second mouseUp, so draggedChoice is -1 again and the reset value
    // coming back is applied, not skipped as an echo. Nothing local is changed here. The strip
    // from half to half + 16 belongs to the fader and is left out.
    if (event.x < half)
        editor->SetParameterFromEditor(phaseIndex[event.y < getHeight() / 2 ? 0 : 1], 0.0f);
    else if (event.x > half + 16)
        editor->SetParameterFromEditor(mixIndex, 0.5f);
}

//==============================================================================
// MIDI learn of the two phases (the fader brings its own)

void LFOWavetableSelector::SetMidiLearnMode(bool on)
{
    auto* manager = editor->getParameterManagerInterface();
    for (int choice = 0; choice < numChoices; ++choice)
    {
        // Without a parameter manager or a parameter row there is no overlay, and the same holds
        // for a parameter that is not automatable.
        const ParameterInfo* row = manager != nullptr ? manager->getParamInfo(phaseIndex[choice]) : nullptr;
        if (!on)
            learnButtons[choice].reset();
        else if (learnButtons[choice] == nullptr && row != nullptr && row->automatable != 0)
        {
            // The stored controller number goes in at creation, so an assignment made while learn
            // mode was off is visible at once. Turning the mode on twice keeps the existing
            // button.
            learnButtons[choice] =
                std::make_unique<MidiLearnToggleButton>(editor, phaseIndex[choice], assignedCC[choice], "");
            // Depends on half, so the layout must have run before learn mode is turned on; resized
            // does not move these overlays.
            learnButtons[choice]->setBounds(1, 10 + 36 * choice, half - 1, 26);
            addAndMakeVisible(*learnButtons[choice]);
        }
    }
}

void LFOWavetableSelector::SetAssignedCC(int index, int cc, bool repaintButton)
{
    const int choice = phaseChoiceOf(index);
    if (choice < 0)
        return;
    // Stored even without an overlay, so that one created later starts with the right number.
    assignedCC[choice] = cc;
    if (learnButtons[choice] != nullptr)
        learnButtons[choice]->setCCNumber(cc, repaintButton);
}

void LFOWavetableSelector::removeAssignedCC(int index, int, bool repaintButton)
{
    // -1 stands for no controller, the same value the fields start with.
    SetAssignedCC(index, -1, repaintButton);
}

void LFOWavetableSelector::updateAssignedCC()
{
    auto* midi = editor->getMidiMessageProcessorInterface();
    for (int choice = 0; choice < numChoices; ++choice)
    {
        // Stays -1 when there is no MIDI processor, which clears any earlier assignment.
        int cc = -1;
        if (midi != nullptr)
            midi->getAttachedCCforParamId(phaseIndex[choice], cc);
        assignedCC[choice] = cc;
        if (learnButtons[choice] != nullptr)
            learnButtons[choice]->setCCNumber(cc, true);
    }
}

//==============================================================================
// Layout and drawing

void LFOWavetableSelector::resized()
{
    const int w = getWidth(), h = getHeight();
    // The 16 pixels taken out are the fader strip between the two halves. A width of 216 gives
    // half = 100; at 217 it is still 100, and the spare pixel falls between the strip and the mix
    // area.
    half = (w - 16) / 2;
    fader->setBounds(half + 3, 3, 11, h - 6);
    waveButtons[0]->setBounds(half - 20, 0, 20, 10);
    waveButtons[1]->setBounds(half - 20, h / 2, 20, 10);
    mixDisplay->setBounds(w - half + 2, 6, half - 4, h - 12);
}

void LFOWavetableSelector::drawWave(juce::Graphics& g, const float* waveTable, int count, float startPhase, float x0,
                                    float y0, float w, float h)
{
    // The width check also keeps the division by w below from dividing by zero.
    if (waveTable == nullptr || count <= 0 || w <= 0.0f)
        return;
    const float halfHeight = h / 2.0f;
    // Truncated to a whole pixel, so the zero line does not shift by fractions as the height
    // changes.
    const float centre = (float)(int)(y0 + h / 2.0f);
    const float step = (float)count / w;
    juce::Path path;
    for (int x = 0; (float)x < w; ++x)
    {
        // One point per pixel column. With 256 points over 64 pixels the step is 4, so column 10
        // at phase 0.9 gives 40 + 230.4, truncated to 270, and wraps to 14.
        int i = (int)(step * (float)x + startPhase * (float)count);
        // Index count itself is not wrapped, because the table holds count + 1 floats.
        if (i > count)
            i -= count;
        // One subtraction covers phases up to a full cycle; the clamp keeps any other phase from
        // reading outside the table.
        i = juce::jlimit(0, count, i);
        // Screen y grows downwards, so the sample is subtracted: +1 lands half the height above
        // the centre.
        const juce::Point<float> point((float)x + x0, centre - waveTable[i] * halfHeight);
        if (x == 0)
            path.startNewSubPath(point);
        else
            path.lineTo(point);
    }
    g.strokePath(path, juce::PathStrokeType(1.5f));
}

void LFOWavetableSelector::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const juce::Colour shade = juce::Colours::black.withAlpha(0.2f);

    g.setColour(juce::Colour(9, 9, 9));
    g.drawRect(0, 0, w, h, 1);
    g.setColour(juce::Colour(13, 13, 13));
    for (const auto& corner : { juce::Point<int>(0, 0), { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
        g.fillRect(corner.x, corner.y, 1, 1);
    g.setColour(VEMLO_DISPLAY_BACKGROUND);
    g.fillRect(1, 1, w - 2, h - 2);
    g.setColour(shade);
    // The final true makes JUCE use the image's alpha as a mask for the current colour, so the
    // shadow takes the 20% black set just before. It goes over the background but under the
    // dividers and waves.
    g.drawImage(shadowImage, 0, 0, w - 1, h, 0, 0, w, h, true);

    g.setColour(juce::Colour(9, 9, 9));
    g.fillRect(0, h / 2, half, 1);
    g.fillRect(half, 0, 1, h);
    g.fillRect(half + 16, 0, 1, h);
    g.setColour(shade);
    for (const auto& pixel : { juce::Point<int>(1, 1), { 1, h - 2 }, { 1, h / 2 - 1 }, { 1, h / 2 + 1 },
                               { half - 1, 1 }, { half - 1, h - 2 }, { half - 1, h / 2 - 1 }, { half - 1, h / 2 + 1 } })
        g.fillRect(pixel.x, pixel.y, 1, 1);
    g.setColour(juce::Colour(36, 36, 36));
    g.fillRect(half + 1, 1, 15, h - 2);
    g.setColour(shade);
    for (const auto& pixel : { juce::Point<int>(half + 1, 1), { half + 1, h - 2 }, { half + 17, 1 },
                               { half + 17, h - 2 }, { half + 15, 1 }, { half + 15, h - 2 }, { w - 2, 1 },
                               { w - 2, h - 2 } })
        g.fillRect(pixel.x, pixel.y, 1, 1);

    // Alpha runs from 0.5 at opacity 0 to 1.0 at opacity 1, so a dimmed panel still shows its
    // waves.
    g.setColour(colour.withAlpha(0.5f * getOpacity() + 0.5f));
    // Each wave gets half the height less margins: a height of 100 gives 80 * 0.5 - 4 = 36.
    const float waveHeight = (float)(h - 20) * 0.5f - 4.0f;
    drawWave(g, table[0], wavetableLfoCycleLength, phase[0], 2.0f, 12.0f, (float)(half - 4), waveHeight);
    drawWave(g, table[1], wavetableLfoCycleLength, phase[1], 2.0f, (float)(h / 2 + 12), (float)(half - 4),
             waveHeight);

    g.setColour(juce::Colours::white);
    g.setOpacity(0.7f);
    g.drawImageAt(moveArrowImage, 5, 4);
    g.drawImageAt(moveArrowImage, 5, h / 2 + 4);
}
