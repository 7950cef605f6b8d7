/*
 * Keeps a start and an end step in agreement with two editor parameters and lets the mouse move
 * them. A press picks a drag mode from the pixel position, each drag event turns the pointer into
 * steps, and setStart and setEnd store and send the changes. Values from the engine arrive through
 * SetParameterFromFilter, which also repaints. Hit testing, dragging and painting share stepWidth,
 * so they need resized() to have run with a usable width.
 */
#include "GUI/Widgets/Qorl_LoopSelection.h"

#include "Editor/Qorl_EditorInterface.h"

// The editor is used at once and must not be null. Both steps are read before registering, so the
// range is filled in without waiting for a callback.
QorlLoopSelection::QorlLoopSelection(QorlEditorInterface* editorInterface, int loopStartIndex, int loopEndIndex, int,
                                     juce::Colour barColour)
    : colour(barColour), editor(editorInterface), startIndex(loopStartIndex), endIndex(loopEndIndex)
{
    startStep = stepOf(editor->GetParameterFromFilter(startIndex));
    endStep = stepOf(editor->GetParameterFromFilter(endIndex));
    editor->AddParameterListener(startIndex, this);
    editor->AddParameterListener(endIndex, this);
}

// Undoes both registrations; otherwise the editor would be left with pointers to a destroyed
// listener.
QorlLoopSelection::~QorlLoopSelection()
{
    editor->RemoveParameterListener(startIndex, this);
    editor->RemoveParameterListener(endIndex, this);
}

void QorlLoopSelection::update()
{
    startStep = stepOf(editor->GetParameterFromFilter(startIndex));
    endStep = stepOf(editor->GetParameterFromFilter(endIndex));
}

void QorlLoopSelection::SetParameterFromFilter(int index, float value, float)
{
    if (index == startIndex)
        startStep = stepOf(value);
    else if (index == endIndex)
        endStep = stepOf(value);
    repaint();
}

// Stores the step before sending, so further drag events within the same step return early and
// send nothing. It does not repaint; that happens in SetParameterFromFilter.
void QorlLoopSelection::setStart(int step, bool send)
{
    if (step == startStep)
        return;
    startStep = step;
    if (send)
        editor->SetParameterFromEditor(startIndex, static_cast<float>(step) / static_cast<float>(lastStep));
}

void QorlLoopSelection::setEnd(int step, bool send)
{
    if (step == endStep)
        return;
    endStep = step;
    if (send)
        editor->SetParameterFromEditor(endIndex, static_cast<float>(step) / static_cast<float>(lastStep));
}

int QorlLoopSelection::getStepAtPosition(int x, int) const
{
    return stepWidth > 0.0f ? constrainStep(static_cast<int>(static_cast<float>(x) / stepWidth)) : 0;
}

void QorlLoopSelection::resized()
{
    // Integer division gives whole pixels per step: a width of 330 gives 20, and the last 10
    // pixels lie beyond step 15.
    stepWidth = static_cast<float>(getWidth() / numSteps);
}

void QorlLoopSelection::mouseEnter(const juce::MouseEvent&)
{
    mouseOver = true;
    repaint();
}

void QorlLoopSelection::mouseExit(const juce::MouseEvent&)
{
    mouseOver = false;
    repaint();
}

void QorlLoopSelection::mouseDown(const juce::MouseEvent& event)
{
    dragMode = 0;
    // Before the first layout, or narrower than 16 pixels, there are no steps to point at.
    if (stepWidth <= 0.0f)
        return;
    const float x = static_cast<float>(event.x);
    const float startX = static_cast<float>(startStep) * stepWidth;
    const float endX = static_cast<float>(endStep + 1) * stepWidth;
    // A one-step range gets narrower edges so that its middle can still be grabbed: in a 20 pixel
    // step, two 7 pixel edges leave room, while two of 12 would overlap.
    const float grab = startStep == endStep ? 7.0f : 12.0f;
    if (startX < x && x < startX + grab)
        dragMode = 1;
    else if (endX - grab < x && x < endX)
        dragMode = 2;
    else if (startX + grab < x && x < endX - grab)
        dragMode = 3;
    startAtPress = startStep;
    endAtPress = endStep;
}

void QorlLoopSelection::mouseDrag(const juce::MouseEvent& event)
{
    if (stepWidth <= 0.0f)
        return;
    const int step = getStepAtPosition(event.x, event.y);
    if (dragMode == 1)
    {
        // Equality is allowed, so the range can shrink to one step, but the start never passes the
        // end. The pointer's step is already limited to 0..15, even outside the bar.
        if (step <= endStep)
            setStart(step, true);
    }
    else if (dragMode == 2)
    {
        if (step >= startStep)
            setEnd(step, true);
    }
    else if (dragMode == 3)
    {
        dragWholeRange(event);
    }
}

void QorlLoopSelection::dragWholeRange(const juce::MouseEvent& event)
{
    // Counts whole steps from the press, not from the last event, so rounding does not add up: at
    // 20 pixels a step, 50 pixels give 2.
    const int steps = static_cast<int>(static_cast<float>(event.getDistanceFromDragStartX()) / stepWidth);
    const int length = endStep - startStep;
    int newStart = startAtPress + steps;
    int newEnd = endAtPress + steps;
    // The range stops at either end with its length kept.
    if (steps >= 0 && newEnd > lastStep)
    {
        // For example, 4..7 moved by 10 would end at 17, so it becomes 12..15.
        newStart = lastStep - length;
        newEnd = lastStep;
    }
    else if (steps < 0 && newStart < 0)
    {
        newStart = 0;
        newEnd = length;
    }
    setStart(newStart, true);
    setEnd(newEnd, true);
}

void QorlLoopSelection::mouseUp(const juce::MouseEvent&)
{
    dragMode = 0;
}

void QorlLoopSelection::paint(juce::Graphics& g)
{
    const float h = static_cast<float>(getHeight());
    const float startX = static_cast<float>(startStep) * stepWidth;
    const float endX = static_cast<float>(endStep + 1) * stepWidth;
    // The end step is included, hence the + 1; one pixel is left free on the right. Steps 4..7 at
    // 20 pixels start at 80 and are 79 wide. Before layout the result is -1 and no bar is filled.
    const float width = static_cast<float>(endStep + 1 - startStep) * stepWidth - 1.0f;
    if (width > 0.0f)
    {
        g.setColour(colour.withAlpha(mouseOver ? 0.5f : 0.4f));
        g.fillRoundedRectangle(startX, 0.0f, width, h, 1.0f);
    }

    juce::Path arrows;
    arrows.addTriangle(startX + 2.0f, h / 2.0f, startX + 5.0f, 2.0f, startX + 5.0f, h - 2.0f);
    arrows.addTriangle(endX - 3.0f, h / 2.0f, endX - 6.0f, 2.0f, endX - 6.0f, h - 2.0f);
    g.setColour(juce::Colours::black);
    g.fillPath(arrows);
}
