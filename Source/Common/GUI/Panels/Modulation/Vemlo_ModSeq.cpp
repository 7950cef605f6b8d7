/*
 * Holds one display value from -1 to 1 for each step, lets the mouse paint them as bars, and
 * converts to the 0 to 1 parameter scale when writing. Painting goes through setValue, which keeps
 * one step pending and leaves the write and the repaint to the async update; buttons and
 * double-clicks write at once. Changes from the editor come back through SetParameterFromFilter,
 * which skips the pending step and holds back repaints while the mouse is down. The play position
 * is a separate highlight component, so following it does not redraw the bars.
 */
#include "Common/GUI/Panels/Modulation/Vemlo_ModSeq.h"

#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_LoopSelection.h"
#include "GUI/Widgets/Qorl_PopupDisplayComponent.h"
#include "Parameters/ParameterInfo.h"
#include "Parameters/ParameterManagerBaseInterface.h"

#include <cmath>

namespace
{
/** Each sequencer's first step parameter and its note-mode parameter. */
struct SequencerParameters
{
    int firstStep, noteMode;
};
// Step parameters start 22 apart and note-mode parameters 3 apart from one sequencer to the next.
// The order must follow the sequencer number.
constexpr SequencerParameters sequencerParameters[VemloModSeq::numSequencers] = {
    { 246, 568 }, { 268, 571 }, { 290, 574 }, { 312, 577 }, { 334, 580 },
};

/** A step's display value spans -1..1, twelve semitones each way: the note-mode grid is 1/12. */
constexpr float semitone = 2.0f / 24.0f;
constexpr float valueInterval = 0.01f;
constexpr float minimumValue = -1.0f, maximumValue = 1.0f;

const SequencerParameters& parametersOf(int seqNumber)
{
    // A sequencer number out of range falls back to the nearest valid entry.
    return sequencerParameters[juce::jlimit(0, VemloModSeq::numSequencers - 1, seqNumber)];
}

float toDisplay(float normalised)
{
    // 0.75 becomes 0.5 and 0.5 becomes 0; toNormalised is the exact reverse.
    return 2.0f * normalised - 1.0f;
}

float toNormalised(float display)
{
    return (display + 1.0f) * 0.5f;
}
} // namespace

int VemloModSeq::firstStepIndexOf(int seqNumber)
{
    return parametersOf(seqNumber).firstStep;
}

int VemloModSeq::noteModeIndexOf(int seqNumber)
{
    return parametersOf(seqNumber).noteMode;
}

int VemloModSeq::loopStepOf(float value)
{
    // Truncates, so the last step, 15, is reached only at 1.0, while 0.5 gives 7.
    return (int)(value * 15.0f);
}

VemloModSeq::VemloModSeq(QorlEditorInterface* editorInterface, juce::Colour stepColour, int seqNumber, int widthOfStep,
                         int heightInPixels, int loopStartParameter, int loopEndParameter, int loopDirectionParameter)
    : editor(editorInterface), colour(stepColour), stepWidth(widthOfStep), height(heightInPixels),
      valueHeight((int)((float)heightInPixels - 12.0f)), firstStepIndex(firstStepIndexOf(seqNumber)),
      noteModeIndex(noteModeIndexOf(seqNumber)), loopStartIndex(loopStartParameter), loopEndIndex(loopEndParameter),
      learn(*this, editorInterface)
{
    auto* manager = editor->getParameterManagerInterface();
    for (int step = 0; step < numSteps; ++step)
    {
        // A row may be null, without a manager for instance, so each later use of rows checks for
        // it.
        rows[(size_t)step] = manager != nullptr ? manager->getParamInfo(stepIndex(step)) : nullptr;
        learn.addSlot(stepIndex(step), rows[(size_t)step], juce::String(step + 1),
                      { step * stepWidth + 2, valueTop, stepWidth - 2, valueHeight });
    }
    for (int step = 0; step < numSteps; ++step)
        editor->AddParameterListener(stepIndex(step), this);
    editor->AddParameterListener(noteModeIndex, this);
    editor->AddParameterListener(loopStartIndex, this);
    editor->AddParameterListener(loopEndIndex, this);

    highlight = std::make_unique<SeqStepHighlight>(colour.brighter(5.0f));
    // Added without being shown; setFeedbackEnabled decides its visibility.
    addChildComponent(*highlight);
    loopSelection = std::make_unique<QorlLoopSelection>(editor, loopStartIndex, loopEndIndex, loopDirectionParameter,
                                                        colour);
    loopSelection->setBounds(1, 1, numSteps * stepWidth, 9);
    addAndMakeVisible(*loopSelection);
    shadowImage =
        juce::ImageCache::getFromMemory(ImagesData::displaysinnershadow_png, ImagesData::displaysinnershadow_pngSize);
    // One pixel wider than the steps, which leaves room for the right border.
    setSize(numSteps * stepWidth + 1, height);
}

VemloModSeq::~VemloModSeq()
{
    // A step value still waiting to be written is dropped here, not flushed.
    cancelPendingUpdate();
    popup.reset();
    learn.setLearnMode(false);
    loopSelection.reset();
    highlight.reset();
    for (int step = 0; step < numSteps; ++step)
        editor->RemoveParameterListener(stepIndex(step), this);
    editor->RemoveParameterListener(noteModeIndex, this);
    editor->RemoveParameterListener(loopStartIndex, this);
    editor->RemoveParameterListener(loopEndIndex, this);
}

void VemloModSeq::setTopleft(int x, int y)
{
    setBounds(x, y, numSteps * stepWidth + 1, height);
}

juce::Rectangle<int> VemloModSeq::columnOf(int step) const
{
    // Leaves out the separator line: with a step width of 20, step 2 covers x = 41 to 59, between
    // the lines at 40 and 60.
    return { step * stepWidth + 1, valueTop, stepWidth - 1, valueHeight };
}

//==============================================================================
// Values

void VemloModSeq::writeStep(int step, float normalisedValue)
{
    editor->SetParameterFromEditor(stepIndex(step), normalisedValue);
}

// The scale of value depends on the flags: normalised 0 to 1 when both write and immediate are
// set, otherwise display -1 to 1. A reset therefore passes 0.5 with both flags, which is stored as
// display 0.
void VemloModSeq::setValue(int step, float value, bool write, bool immediate)
{
    if (!juce::isPositiveAndBelow(step, numSteps))
        return;
    if (!write)
        values[(size_t)step] = juce::jlimit(minimumValue, maximumValue, value);
    else if (!immediate)
    {
        // Moving on to another step: the value still waiting for the loop is written first.
        if (pendingStep >= 0 && pendingStep != step)
            writeStep(pendingStep, toNormalised(values[(size_t)pendingStep]));
        // Only one step can wait at a time. Moving from step 3 to step 4 before the loop turns
        // writes step 3 at once, then makes step 4 the pending one.
        values[(size_t)step] = juce::jlimit(minimumValue, maximumValue, value);
        pendingStep = step;
        triggerAsyncUpdate();
    }
    else
    {
        const float normalised = juce::jlimit(0.0f, 1.0f, value);
        // Forgets an older queued value for this step, which would otherwise be written after the
        // new one and undo it.
        if (pendingStep == step)
            pendingStep = -1;
        writeStep(step, normalised);
        values[(size_t)step] = toDisplay(normalised);
    }
    showInPopup(step);
}

void VemloModSeq::handleAsyncUpdate()
{
    cancelPendingUpdate();
    // pendingStep is still set during the write, so a change reported back within that call is
    // skipped in SetParameterFromFilter.
    if (juce::isPositiveAndBelow(pendingStep, numSteps))
        writeStep(pendingStep, toNormalised(values[(size_t)pendingStep]));
    pendingStep = -1;
    repaint();
}

void VemloModSeq::randomize()
{
    juce::Random random(juce::Time::currentTimeMillis());
    random.nextFloat(); // the first number of a fresh seed varies little from one press to the next
    for (int step = 0; step < numSteps; ++step)
    {
        float value = random.nextFloat();
        if (noteMode)
            value = juce::jlimit(minimumValue, maximumValue, std::floor(value / semitone + 0.5f) * semitone);
        // Immediate writes are needed because the pending slot holds a single step. The value
        // passed is therefore on the normalised scale.
        setValue(step, value, true, true);
    }
    repaint();
}

void VemloModSeq::getParamsForPosition(const juce::MouseEvent& event, int& step, float& value) const
{
    getParamsForPosition(event.x, event.y, step, value);
}

void VemloModSeq::getParamsForPosition(int x, int y, int& step, float& value) const
{
    // Clamping lets a drag beyond either side go on editing the first or last step. With a step
    // width of 20, x = 45 gives 44 / 20 = 2.
    step = juce::jlimit(0, numSteps - 1, (x - 1) / stepWidth);
    const float h = (float)(height - 12);
    const int centre = (int)(0.5f * h + (float)valueTop);
    const float quantum = noteMode ? (maximumValue - minimumValue) / 24.0f : valueInterval;
    // Rounds to the nearest grid line. With height 92, h is 80, so 10 pixels above the centre give
    // 2 * 10 / 80 = 0.25, which in note mode is 3 grid steps of 1/12.
    const float raw = std::floor(2.0f * (float)(centre - y) / h / quantum + 0.5f) * quantum;
    value = raw <= minimumValue ? minimumValue : raw >= maximumValue ? maximumValue : raw;
}

juce::String VemloModSeq::getTextFromValue(const ParameterInfo* info, double value) const
{
    // Twelve semitones each way, so a display value of 0.25 reads as 3 Semitones.
    if (noteMode)
        return juce::String(juce::roundToInt(value * 12.0)) + " Semitones";
    const juce::String unit = info != nullptr ? juce::String(info->unitText).trim() : juce::String();
    // trimEnd removes the space left behind when the parameter has no unit.
    return (juce::String(value, 3) + " " + unit).trimEnd();
}

void VemloModSeq::showInPopup(int step)
{
    // The popup exists only from mouse press to release, so at other times value changes end here.
    if (popup == nullptr)
        return;
    const ParameterInfo* row = rows[(size_t)step];
    popup->title = row != nullptr ? juce::String(row->displayLabel) : juce::String();
    popup->updatePosition(getTextFromValue(row, values[(size_t)step]));
    popup->repaint();
}

//==============================================================================
// Following the engine

void VemloModSeq::update()
{
    // Passing false for write only stores the values, so reading the parameters does not write
    // them back.
    for (int step = 0; step < numSteps; ++step)
        setValue(step, toDisplay(editor->GetParameterFromFilter(stepIndex(step))), false, false);
    noteMode = editor->GetParameterFromFilter(noteModeIndex) == 1.0f;
    loopStartStep = loopStepOf(editor->GetParameterFromFilter(loopStartIndex));
    loopEndStep = loopStepOf(editor->GetParameterFromFilter(loopEndIndex));
}

void VemloModSeq::SetParameterFromFilter(int index, float value, float)
{
    // Stored bars are not snapped when the mode changes. It affects later mouse input, randomizing
    // and the popup text, so no repaint is asked for.
    if (index == noteModeIndex)
        noteMode = value == 1.0f;
    else if (index == loopStartIndex || index == loopEndIndex)
    {
        (index == loopStartIndex ? loopStartStep : loopEndStep) = loopStepOf(value);
        // While the mouse is down, the async update and the release do the repainting.
        if (!mouseIsDown)
            repaint();
    }
    else if (index >= firstStepIndex && index < firstStepIndex + numSteps)
    {
        const int step = index - firstStepIndex;
        // An echo of an earlier write must not replace a newer value that waits to be written.
        if (step == pendingStep)
            return;
        setValue(step, toDisplay(value), false, false);
        if (!mouseIsDown)
            repaint(columnOf(step));
    }
}

void VemloModSeq::SetMidiLearnMode(bool on)
{
    learn.setLearnMode(on);
    if (on)
        for (int step = 0; step < numSteps; ++step)
            if (auto* overlay = learn.getOverlay(step))
                overlay->setFontHeight(8.0f);
}

//==============================================================================
// Play position

void VemloModSeq::setFeedbackEnabled(bool on)
{
    feedbackEnabled = on;
    highlight->setVisible(on);
}

void VemloModSeq::setCurrentPosition(int step)
{
    // A position outside the steps leaves the highlight where it was.
    if (!juce::isPositiveAndBelow(step, numSteps))
        return;
    currentStep = step;
    // Negative m means a bar above the centre. A value of 0.5 in 80 pixels gives m = -20, so the
    // highlight starts 20 pixels above the centre and is 21 high, including the centre row, just
    // as paint draws the bar.
    const int m = (int)((float)valueHeight * -0.5f * values[(size_t)step]);
    const int x = step * stepWidth + 1;
    if (m < 0)
        highlight->setBounds(x, getCentreY() + m, stepWidth - 1, 1 - m);
    else
        highlight->setBounds(x, getCentreY(), stepWidth - 1, m + 1);
    highlight->repaint();
}

void VemloModSeq::setPopupDisplayEnabled(bool enabled, juce::Component* host)
{
    // Takes effect at the next mouse press, when the popup is created.
    popupEnabled = enabled;
    popupHost = host;
}

//==============================================================================
// Buttons and mouse

void VemloModSeq::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button->getName() == "random")
        randomize();
    else if (button->getName() == "Reset")
    {
        // 0.5 is the middle of the parameter range, so each bar goes back to the centre line.
        for (int step = 0; step < numSteps; ++step)
            setValue(step, 0.5f, true, true);
        repaint();
    }
}

void VemloModSeq::mouseDown(const juce::MouseEvent& event)
{
    int step = 0;
    float value = 0.0f;
    getParamsForPosition(event, step, value);
    draggedStep = step;
    // This first call finds no popup yet, which is why showInPopup is called again once the popup
    // exists.
    setValue(step, value, true, false);
    if (const ParameterInfo* row = rows[(size_t)step])
        editor->setCurrentOscText(row->oscPath);
    if (popupEnabled)
    {
        popup = std::make_unique<QorlPopupDisplayComponent>(this);
        if (popupHost != nullptr)
            popupHost->addChildComponent(*popup);
        else
            popup->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        // Without a host the popup becomes its own temporary desktop window.
        popup->setVisible(true);
        showInPopup(step);
    }
    mouseIsDown = true;
}

void VemloModSeq::mouseDrag(const juce::MouseEvent& event)
{
    int step = 0;
    float value = 0.0f;
    getParamsForPosition(event, step, value);
    // Only the step under the mouse is set, so a fast drag that jumps over columns leaves those
    // between unchanged.
    setValue(step, value, true, false);
    draggedStep = step;
}

void VemloModSeq::mouseUp(const juce::MouseEvent&)
{
    // The last painted value is written before the gesture ends.
    handleUpdateNowIfNeeded();
    popup.reset();
    mouseIsDown = false;
    draggedStep = -1;
    // Shows anything held back while the mouse was down, such as new loop limits.
    repaint();
}

void VemloModSeq::mouseDoubleClick(const juce::MouseEvent& event)
{
    int step = 0;
    float value = 0.0f;
    getParamsForPosition(event, step, value);
    // The click has already set this step from its height. The position now serves only to find
    // the step, and its value is discarded.
    setValue(step, 0.5f, true, true);
    repaint(columnOf(step));
}

//==============================================================================
// Painting

void VemloModSeq::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int y0 = getCentreY();
    const float alpha = getOpacity();

    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(0.0f, 0.0f, (float)w, (float)height, 2.0f);
    g.setColour(VEMLO_DISPLAY_BACKGROUND);
    g.fillRoundedRectangle(1.0f, (float)valueTop, (float)(w - 2), (float)valueHeight, 1.0f);
    g.setColour(juce::Colours::black);
    g.drawLine(1.0f, (float)y0 + 0.5f, (float)(w - 1), (float)y0 + 0.5f, 1.0f);

    g.setColour(juce::Colours::black.withAlpha(0.2f));
    // The shadow's alpha masks the current 20% black. It covers only the top part, down to a
    // height of y0.
    g.drawImage(shadowImage, 1, valueTop, w - 1, y0, 0, 0, w - 1, y0, true);
    for (int x = stepWidth; x < w - 1; x += stepWidth)
        g.fillRect(x, valueTop, 1, height - 1 - valueTop);

    for (int step = 0; step < numSteps; ++step)
    {
        const int x0 = step * stepWidth + 1;
        // Both ends belong to the loop. If the start lies after the end, no step counts as inside.
        const bool inLoop = loopStartStep <= step && step <= loopEndStep;
        if (inLoop)
        {
            g.setColour(colour.withAlpha(0.05f * alpha + 0.05f));
            g.fillRect(x0, valueTop, stepWidth - 1, valueHeight);
        }
        // At full opacity a bar inside the loop is fully opaque and one outside is at 0.5; at
        // opacity 0 they drop to 0.8 and 0.3.
        g.setColour(colour.withAlpha(0.2f * alpha + (inLoop ? 0.8f : 0.3f)));
        // The sign is flipped because y grows downwards. Each branch includes the centre row, so a
        // step at zero still shows a one-pixel line.
        const int m = (int)(-values[(size_t)step] * (float)valueHeight / 2.0f);
        if (m == 0)
            g.fillRect(x0, y0, stepWidth - 1, 1);
        else if (m > 0)
            g.fillRect(x0, y0, stepWidth - 1, m + 1);
        else
            g.fillRect(x0, y0 + m, stepWidth - 1, 1 - m);
    }
}
