/*
 * Edits two curves of five points each, lined up with a keyboard's keys, and keeps each point both
 * as normalised values and as a pixel position. Incoming parameters pass through setNote and
 * setValue into calculatePointsPosition. A drag goes the other way: mouseDown selects a point,
 * mouseDrag stores its new values and requests an asynchronous update, handleAsyncUpdate sends
 * them to two parameter sets, and mouseUp flushes and clears the selection. Parameter indices have
 * to be set before registerAsListener, and update has to follow sizing, since positions derive
 * from the size.
 */
#include "GUI/Widgets/Qorl_KFEditor.h"

#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_KeyboardComponent.h"
#include "GUI/Widgets/Qorl_PopupDisplayComponent.h"

namespace
{
constexpr int highestNote = 127;
// Reset shapes: the notes of points 0..4, as single-precision values of 0, 32, 64, 96 and 127 / 127.
constexpr float resetNotes[QorlKFEditor::numPoints] = { 0.0f, 32.0f / 127.0f, 64.0f / 127.0f, 96.0f / 127.0f, 1.0f };

bool isOutsideUnit(float value)
{
    return !(value >= 0.0f && value <= 1.0f); // also refuses a value that is not a number
}
} // namespace

juce::StringArray QorlKFEditor::mNoteText;

// Adds 11 octaves of 12 names, so the index is the note number: 0 is C-1, 60 is C4 and 127 is G9.
// It appends, so callers first check that the list is empty.
void QorlKFEditor::InitializeNoteText()
{
    const char* names[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    for (int octave = -1; octave <= 9; ++octave)
        for (const char* name : names)
            mNoteText.add(juce::String(name) + juce::String(octave));
}

const juce::String& QorlKFEditor::getNoteName(int note)
{
    // The list is shared by all editors and may be asked for before the first one exists.
    if (mNoteText.isEmpty())
        InitializeNoteText();
    return mNoteText.getReference(juce::jlimit(0, mNoteText.size() - 1, note));
}

QorlKFEditor::QorlKFEditor(QorlEditorInterface* editorInterface, KeyboardComponent* keyboardUnder, juce::Colour first,
                           juce::Colour curve0Colour, juce::Colour curve1Colour, float whiteKeyWidth, int, int)
    : keyboard(keyboardUnder), editor(editorInterface), firstColour(first), keyWidth(whiteKeyWidth),
      pointRadius(whiteKeyWidth / 3.0f)
{
    curveColours[0] = curve0Colour;
    curveColours[1] = curve1Colour;
    if (mNoteText.isEmpty())
        InitializeNoteText();
}

QorlKFEditor::~QorlKFEditor()
{
    // The pending update goes first so that handleAsyncUpdate cannot run on an object being torn
    // down. The editor interface must still be alive for the unregistering below.
    cancelPendingUpdate();
    popup.reset();
    unregisterAsListener();
}

void QorlKFEditor::SetParamIndex(int curve, int point, int axis, int index)
{
    paramIndices[curve][point][axis] = index;
}

// The second set is only written to: resetCurve and handleAsyncUpdate send to it, but no listener
// is registered for it and update does not read it.
void QorlKFEditor::SetExtraParamIndex(int curve, int point, int axis, int index)
{
    extraParamIndices[curve][point][axis] = index;
}

void QorlKFEditor::registerAsListener()
{
    // The flag keeps repeated calls from adding this listener twice. The indices must not change
    // while it is set, because unregisterAsListener removes by the current table.
    if (registered)
        return;
    for (auto& curve : paramIndices)
        for (auto& point : curve)
            for (const int index : point)
                editor->AddParameterListener(index, this);
    registered = true;
}

void QorlKFEditor::unregisterAsListener()
{
    if (!registered)
        return;
    for (auto& curve : paramIndices)
        for (auto& point : curve)
            for (const int index : point)
                editor->RemoveParameterListener(index, this);
    registered = false;
}

// Takes effect when mouseDown next creates a popup; without a host that popup becomes a desktop
// window of its own.
void QorlKFEditor::setPopupDisplayEnabled(bool enabled, juce::Component* host)
{
    popupEnabled = enabled;
    popupHost = host;
}

// Only sends parameters; the points themselves move when values come in through
// SetParameterFromFilter or update.
void QorlKFEditor::resetCurve(int curve)
{
    if (curve < 0 || curve >= numCurves)
        return;
    for (const auto* set : { &paramIndices, &extraParamIndices })
        for (int point = 0; point < numPoints; ++point)
        {
            editor->SetParameterFromEditor((*set)[curve][point][noteAxis], resetNotes[point]);
            // Curve 0 becomes the diagonal, each value equal to its note, and curve 1 a flat line
            // at one half.
            editor->SetParameterFromEditor((*set)[curve][point][valueAxis], curve == 0 ? resetNotes[point] : 0.5f);
        }
}

//==============================================================================
// Points

void QorlKFEditor::showPointInPopup(int point, const CurvePoint& p)
{
    if (popup == nullptr)
        return;
    const juce::String name = "Point " + juce::String(point + 1);
    // Both axes are shown as note names: point index 2 at note 60 reads "Point 3 X C4".
    popup->title = name + " X " + getNoteName((int)p.noteNumber);
    popup->updatePosition(name + " Y " + getNoteName((int)p.valueNumber));
    popup->repaint();
}

void QorlKFEditor::setNote(int curve, int point, float value, bool recalculate)
{
    // A refused value leaves the point as it was.
    if (isOutsideUnit(value))
        return;
    auto& p = points[curve][point];
    // The end points stay on the lowest and the highest note.
    p.note = point == 0 ? 0.0f : (point == numPoints - 1 ? 1.0f : value);
    // Truncated to a whole note: 0.5 gives 63.5 and so 63, while p.note keeps 0.5. Positions and
    // drag limits use the whole number, and the parameters get the finer value.
    p.noteNumber = (float)(int)(p.note * (float)highestNote);
    showPointInPopup(point, p);
    if (recalculate)
        calculatePointsPosition(curve, point);
}

void QorlKFEditor::setValue(int curve, int point, float value, bool recalculate)
{
    if (isOutsideUnit(value))
        return;
    auto& p = points[curve][point];
    p.value = value;
    p.valueNumber = (float)(int)(value * (float)highestNote);
    showPointInPopup(point, p);
    if (recalculate)
        calculatePointsPosition(curve, point);
}

void QorlKFEditor::calculatePointsPosition(int curve, int point)
{
    if (curve < 0 || curve >= numCurves || point < 0 || point >= numPoints)
        return;
    auto& p = points[curve][point];
    // At height 141 the inner area is 127 pixels high: value number 127 lands on y = 7 and 0 on y
    // = 134.
    p.y = 7.0f + (float)(getHeight() - 14) * (1.0f - p.valueNumber / (float)highestNote);
    // The end points are inset by their radius, so their discs touch the frame from inside without
    // asking the keyboard.
    if (point == 0)
        p.x = pointRadius + 6.0f;
    else if (point == numPoints - 1)
        p.x = (float)getWidth() - 6.0f - pointRadius;
    else
        p.x = getXForValue((int)p.noteNumber);
}

float QorlKFEditor::getXForValue(int note) const
{
    const int start = keyboard != nullptr ? keyboard->getKeyStartPosition(note) : 0;
    int offset = 0;
    // C and F have a black key only to their right, E and B only to their left, so the point sits
    // further left or right on them. With a radius of 4 the offset is 4 for C, 10 for E and 6 for
    // D.
    switch (note % 12)
    {
    case 0: // C
    case 5: // F
        offset = (int)pointRadius;
        break;
    case 4:  // E
    case 11: // B
        offset = (int)(pointRadius + 6.0f);
        break;
    default:
        offset = (int)(pointRadius + 2.0f);
        break;
    }
    // The 6 is the frame's left inset; mouseDrag takes it off again before asking the keyboard for
    // a note.
    return (float)(start + offset + 6);
}

void QorlKFEditor::resized()
{
    // The inner area without the margins of 6 at the sides and 7 above and below; mouseDrag takes
    // its limits from it.
    drawWidth = (float)(getWidth() - 12);
    drawHeight = (float)(getHeight() - 14);
}

//==============================================================================
// Values

void QorlKFEditor::SetParameterFromFilter(int index, float value, float)
{
    // The search does not stop at the first match, so every point bound to the index follows.
    bool matched = false;
    for (int curve = 0; curve < numCurves; ++curve)
        for (int point = 0; point < numPoints; ++point)
        {
            if (paramIndices[curve][point][noteAxis] == index)
            {
                setNote(curve, point, value, true);
                matched = true;
            }
            else if (paramIndices[curve][point][valueAxis] == index)
            {
                setValue(curve, point, value, true);
                matched = true;
            }
        }
    // While the mouse is held, handleAsyncUpdate and mouseUp do the repainting.
    if (matched && !mousePressed)
        repaint();
}

void QorlKFEditor::update()
{
    for (int curve = 0; curve < numCurves; ++curve)
        for (int point = 0; point < numPoints; ++point)
        {
            // A position needs both the note and the value, so it is left to the second loop and
            // computed once per point.
            setNote(curve, point, editor->GetParameterFromFilter(paramIndices[curve][point][noteAxis]), false);
            setValue(curve, point, editor->GetParameterFromFilter(paramIndices[curve][point][valueAxis]), false);
        }
    for (int curve = 0; curve < numCurves; ++curve)
        for (int point = 0; point < numPoints; ++point)
            calculatePointsPosition(curve, point);
}

//==============================================================================
// Mouse

void QorlKFEditor::mouseDown(const juce::MouseEvent& event)
{
    mousePressed = true;
    // The popup has to exist before the search below, since showPointInPopup does nothing without
    // one.
    if (popupEnabled && popup == nullptr)
    {
        popup = std::make_unique<QorlPopupDisplayComponent>(this);
        if (popupHost != nullptr)
            popupHost->addChildComponent(*popup);
        else
            popup->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        // addChildComponent leaves a component's visibility alone, so the popup is shown
        // explicitly on either path.
        popup->setVisible(true);
    }

    const float x = (float)event.x, y = (float)event.y, reach = 2.0f * pointRadius;
    for (int curve = 0; curve < numCurves; ++curve)
        for (int point = 0; point < numPoints; ++point)
        {
            const auto& p = points[curve][point];
            // The hit area is a square reaching two radii each way: with a radius of 4, up to 8
            // pixels from the centre.
            if (std::abs(x - p.x) > reach || std::abs(y - p.y) > reach)
                continue;
            // A later point wins where points overlap: curve 1 over curve 0, the higher point.
            selectedCurve = curve;
            selectedPoint = point;
            dragging = true;
            showPointInPopup(point, p);
        }
    if (selectedCurve >= 0)
        repaint();
}

void QorlKFEditor::mouseDrag(const juce::MouseEvent& event)
{
    if (selectedCurve < 0 || selectedCurve >= numCurves || selectedPoint < 0 || selectedPoint >= numPoints)
        return;
    const float x = (float)event.x, y = (float)event.y;
    const int curve = selectedCurve, point = selectedPoint;
    auto& p = points[curve][point];

    // The note under the pointer at the keyboard's top edge, where black keys take precedence.
    float candidate = 0.0f;
    // At width 712 drawWidth is 700, so x below 7 gives the lowest note and x from 706 the
    // highest. Without a keyboard the -1 makes the candidate negative, and the limits below lift
    // it to the lower bound.
    if (x < 7.0f)
        candidate = 0.0f;
    else if (x >= drawWidth + 6.0f)
        candidate = 1.0f;
    else
        candidate = (float)(keyboard != nullptr ? keyboard->remappedXYToNote(event.x - 6, 0) : -1) / (float)highestNote;

    int valueNumber = 0;
    // With a drawHeight of 0 the two outer cases cover every y, so the division is not reached.
    // With a drawHeight of 127, y = 71 gives (127 - 64) * 127 / 127 = 63.
    if (y < 8.0f)
        valueNumber = highestNote;
    else if (y >= drawHeight + 7.0f)
        valueNumber = 0;
    else
        valueNumber = (int)((drawHeight - (y - 7.0f)) * (float)highestNote / drawHeight);

    bool changed = false;
    // The end points skip this and move only vertically.
    if (point > 0 && point < numPoints - 1)
    {
        // A middle point stays at least one note away from its neighbours.
        const float lower = (points[curve][point - 1].noteNumber + 1.0f) / (float)highestNote;
        // Neighbours at notes 32 and 96 leave the range 33 to 95.
        const float upper = (points[curve][point + 1].noteNumber - 1.0f) / (float)highestNote;
        const float note = lower >= candidate ? lower : juce::jmin(candidate, upper);
        if (note != p.note)
        {
            // Without recalculation x and y stay put until values come in through
            // SetParameterFromFilter or update.
            setNote(curve, point, note, false);
            changed = true;
        }
    }
    // Comparing whole steps protects a finer stored value: 0.5 counts as 63 and stays 0.5 while
    // the pointer remains on step 63.
    if ((float)valueNumber != p.valueNumber)
    {
        setValue(curve, point, (float)valueNumber / (float)highestNote, false);
        changed = true;
    }
    // Drag events that arrive before the message loop delivers the update collapse into one send.
    if (changed)
        triggerAsyncUpdate();
}

void QorlKFEditor::mouseUp(const juce::MouseEvent&)
{
    handleUpdateNowIfNeeded(); // the drag's last values go out while the point is still held
    mousePressed = false;
    // Cleared only after the flush, because handleAsyncUpdate finds the held point through these
    // two.
    selectedCurve = -1;
    selectedPoint = -1;
    popup.reset();
    dragging = false;
    repaint();
}

void QorlKFEditor::handleAsyncUpdate()
{
    cancelPendingUpdate();
    if (selectedCurve >= 0 && selectedCurve < numCurves && selectedPoint >= 0 && selectedPoint < numPoints)
    {
        const auto& p = points[selectedCurve][selectedPoint];
        const auto& first = paramIndices[selectedCurve][selectedPoint];
        const auto& second = extraParamIndices[selectedCurve][selectedPoint];
        // Both axes go to both sets, even when the drag changed only one of them.
        editor->SetParameterFromEditor(first[noteAxis], p.note);
        editor->SetParameterFromEditor(first[valueAxis], p.value);
        editor->SetParameterFromEditor(second[noteAxis], p.note);
        editor->SetParameterFromEditor(second[valueAxis], p.value);
    }
    repaint();
}

//==============================================================================
// Painting

void QorlKFEditor::paint(juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    g.fillAll(juce::Colour(27, 27, 27));
    g.setColour(juce::Colour(17, 17, 17));
    for (const auto& corner :
         { juce::Point<int>(0, 0), { width - 1, 0 }, { 0, height - 1 }, { width - 1, height - 1 } })
        g.fillRect(corner.x, corner.y, 1, 1);

    g.setColour(juce::Colour(48, 48, 48));
    g.drawRect(6, 7, width - 12, height - 14, 1);
    // An octave is seven white keys: with a keyWidth of 12 the first line stands at 84 + 6 + 3 =
    // 93.
    for (int octave = 1; octave <= 11; ++octave) // on the C keys
        g.fillRect((int)((float)(octave * 7) * keyWidth + 6.0f + keyWidth * 0.25f), 7, 1, height - 14);

    for (int curve = 0; curve < numCurves; ++curve)
    {
        juce::Path path;
        path.startNewSubPath(points[curve][0].x, points[curve][0].y);
        for (int point = 1; point < numPoints; ++point)
            path.lineTo(points[curve][point].x, points[curve][point].y);
        g.setColour(curveColours[curve]);
        g.strokePath(path, juce::PathStrokeType(1.5f));
    }

    // A guide line marks the note of a held middle point; the end points get none, as their note
    // is fixed.
    if (dragging && selectedCurve >= 0 && selectedPoint > 0 && selectedPoint < numPoints - 1)
    {
        const auto& p = points[selectedCurve][selectedPoint];
        g.setColour(curveColours[selectedCurve].withAlpha(0.5f));
        g.fillRect(juce::Rectangle<float>(p.x - 1.0f, 7.0f, 2.0f, drawHeight));
    }

    // The handles come after both curves so that no line crosses them. They follow the order of
    // the search in mouseDown, so where handles overlap the top one is picked.
    for (int curve = 0; curve < numCurves; ++curve)
    {
        g.setColour(curveColours[curve]);
        for (const auto& p : points[curve])
            g.fillEllipse(p.x - pointRadius, p.y - pointRadius, 2.0f * pointRadius, 2.0f * pointRadius);
    }
}
