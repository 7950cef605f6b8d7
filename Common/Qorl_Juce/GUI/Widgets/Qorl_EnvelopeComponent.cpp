// The envelope editor's values, handles, mouse and voice dots. Painting is in
// Qorl_EnvelopeComponentPaint.cpp.

#include "GUI/Widgets/Qorl_EnvelopeComponent.h"

#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_EnvelopeNoteFeedback.h"
#include "GUI/Widgets/Qorl_PopupDisplayComponent.h"
#include "Parameters/ParameterInfo.h"
#include "Parameters/ParameterManagerBaseInterface.h"
#include "Synthesizer/Qorl_SynthesizerInterface.h"

#include <cmath>

namespace
{
/** Where a voice's values start in the synthesizer's polled table, and how many each voice has:
    five envelope states, then five levels. */
constexpr int firstVoiceValue = 33;
// Stride of the table: voice v starts at firstVoiceValue + 10 * v, with the level five places
// after the state of the same envelope.
constexpr int valuesPerVoice = 10;
constexpr int levelsOffset = 5;

// The envelope module's states.
constexpr int attackState = 1, decayState = 2, sustainState = 3, releaseState = 5;
} // namespace

// The editor must not be null; the synthesizer it returns may be. Parameter values are not read
// here and calculateCoords is not called, so the handle coordinates stay 0 until update or a
// reported value sets them.
EnvelopeComponent::EnvelopeComponent(QorlEditorInterface* editorInterface, juce::Colour curve, juce::Colour second,
                                     float valueStep, int width, int height, int attackParameter, int decayParameter,
                                     int sustainParameter, int releaseParameter, int snapParameter, int envelope)
    : editor(editorInterface), synthesizer(editorInterface->getSynthesizerInterface()), attackIndex(attackParameter),
      decayIndex(decayParameter), sustainIndex(sustainParameter), releaseIndex(releaseParameter),
      snapIndex(snapParameter), curveColour(curve), secondColour(second), step(valueStep), envelopeNumber(envelope),
      learn(*this, editorInterface)
{
    // All geometry is whole pixels: 300 x 100 gives radius and left margin 6, top margin 10, curve
    // height 90, drawing width 288 and segments of 72. Top margin plus curve height equals the
    // height, so level 0 lies on the bottom edge.
    setSize(width, height);
    handleRadius = width / 50;
    leftMargin = width / 50;
    topMargin = height / 10;
    curveHeight = height - height / 10;
    drawWidth = width - 2 * (width / 50);
    segmentWidth = drawWidth / 4;

    // The destructor removes the same five indices; a parameter added here must be added there
    // too.
    for (const int index : { attackIndex, decayIndex, sustainIndex, releaseIndex, snapIndex })
        editor->AddParameterListener(index, this);

    // Without a parameter manager the rows stay null, which is why their users test them before
    // reading texts.
    if (auto* parameters = editor->getParameterManagerInterface())
    {
        attackInfo = parameters->getParamInfo(attackIndex);
        decayInfo = parameters->getParamInfo(decayIndex);
        sustainInfo = parameters->getParamInfo(sustainIndex);
        releaseInfo = parameters->getParamInfo(releaseIndex);
        snapInfo = parameters->getParamInfo(snapIndex);
    }
    shadowImage =
        juce::ImageCache::getFromMemory(ImagesData::displaysinnershadow_png, ImagesData::displaysinnershadow_pngSize);

    // One dot per possible voice, created once and reused. addChildComponent leaves them hidden
    // until updateTracking places them.
    for (auto& dot : noteFeedbacks)
    {
        dot = std::make_unique<EnvelopeNoteFeedback>(curveColour.brighter(1.0f));
        addChildComponent(*dot);
    }

    // Labels are in handle order. The curve shape has no handle and gets no learn slot.
    const char* labels[numHandles] = { "A", "D", "S", "R" };
    for (int handle = 0; handle < numHandles; ++handle)
        learn.addSlot(indexOf(handle), rowOf(handle), labels[handle], { 10 + 70 * handle, 15, 50, 50 });
}

EnvelopeComponent::~EnvelopeComponent()
{
    // A value still pending is dropped, so no callback can reach the object while it is being
    // destroyed.
    cancelPendingUpdate();
    // The bubble was made with a pointer to this component, so it goes while the component is
    // still whole.
    popup.reset();
    for (const int index : { attackIndex, decayIndex, sustainIndex, releaseIndex, snapIndex })
        editor->RemoveParameterListener(index, this);
}

// The handle must be 0..3; nothing is checked, so callers test draggedHandle for -1 first. The
// arrays here, in rowOf and in getValue follow the order of the handle constants.
int EnvelopeComponent::indexOf(int handle) const
{
    const int indices[numHandles] = { attackIndex, decayIndex, sustainIndex, releaseIndex };
    return indices[handle];
}

ParameterInfo* EnvelopeComponent::rowOf(int handle) const
{
    ParameterInfo* rows[numHandles] = { attackInfo, decayInfo, sustainInfo, releaseInfo };
    return rows[handle];
}

float EnvelopeComponent::getValue(int handle) const
{
    const float values[numHandles] = { attack, decay, sustain, release };
    return values[handle];
}

void EnvelopeComponent::setPopupDisplayEnabled(bool enabled, juce::Component* host)
{
    popupEnabled = enabled;
    popupHost = host;
}

//==============================================================================
// Values and geometry

void EnvelopeComponent::calculateCoords()
{
    // Decay starts where attack ends, so attackX must be computed first and moving attack carries
    // the decay handle along. With a width of 300, attack and decay at 0.5 give 42 and 78.
    attackX = (float)leftMargin + attack * (float)segmentWidth;
    decayX = attackX + decay * (float)segmentWidth;
    sustainY = (float)topMargin + (1.0f - sustain) * (float)curveHeight;
    // Fixed at three segments, while decayX reaches two at most, so the flat sustain part is at
    // least one segment long and release does not move with attack or decay.
    sustainEndX = (float)(leftMargin + 3 * segmentWidth);
    releaseX = sustainEndX + release * (float)segmentWidth;
}

juce::Point<float> EnvelopeComponent::getHandlePosition(int handle) const
{
    // Attack moves only along the top and release only along the bottom; the decay and sustain
    // handles share the sustain height.
    switch (handle)
    {
    case attackHandle:
        return { attackX, (float)topMargin };
    case decayHandle:
        return { decayX, sustainY };
    case sustainHandle:
        return { sustainEndX, sustainY };
    default:
        return { releaseX, (float)(topMargin + curveHeight) };
    }
}

// Level at t in 0..1 of the attack, a blend of a straight line and a cubic weighted by snap. At t
// = 0.5 it is 0.5 for snap 0 and 0.875 for snap 1; both ends stay at 0 and 1.
float EnvelopeComponent::attackLevel(float t) const
{
    const float u = 1.0f - t;
    return (1.0f - snap) * t + snap * (1.0f - u * u * u);
}

float EnvelopeComponent::decayLevel(float t) const
{
    const float u = 1.0f - t;
    return sustain + (1.0f - sustain) * ((1.0f - snap) * u + snap * u * u * u);
}

// The decay shape scaled to fall from the sustain level to 0; with sustain 0 it is 0 throughout.
float EnvelopeComponent::releaseLevel(float t) const
{
    const float u = 1.0f - t;
    return sustain * ((1.0f - snap) * u + snap * u * u * u);
}

// The same mapping as sustainY in calculateCoords; the two must agree, or the voice dots leave the
// handles' scale.
float EnvelopeComponent::yOfLevel(float level) const
{
    return (float)topMargin + (1.0f - level) * (float)curveHeight;
}

void EnvelopeComponent::showInPopup(int handle, double mappedValue)
{
    if (popup == nullptr)
        return;
    const auto* row = rowOf(handle);
    popup->title = row != nullptr ? juce::String(row->displayLabel) : juce::String();
    popup->updatePosition(getTextFromValue(row, mappedValue));
    popup->repaint();
}

// The normalised value positions the handle; the mapped value is only for the bubble's text. None
// of these setters repaints: SetParameterFromFilter or the pending update does.
void EnvelopeComponent::setAttack(float value, float mappedValue, bool)
{
    attack = value;
    calculateCoords();
    showInPopup(attackHandle, mappedValue);
}

void EnvelopeComponent::setDecay(float value, float mappedValue, bool)
{
    decay = value;
    calculateCoords();
    showInPopup(decayHandle, mappedValue);
}

void EnvelopeComponent::setSustain(float value, float mappedValue, bool)
{
    sustain = value;
    calculateCoords();
    // A sustain value arriving while another handle is held leaves that handle's text in the
    // bubble.
    if (draggedHandle == sustainHandle)
        showInPopup(sustainHandle, mappedValue);
}

void EnvelopeComponent::setRelease(float value, float mappedValue, bool)
{
    release = value;
    calculateCoords();
    showInPopup(releaseHandle, mappedValue);
}

// Tells the parameters apart by index. The shape moves no handle, so it is stored without
// recalculating coordinates and only bends the painted segments.
void EnvelopeComponent::SetParameterFromFilter(int index, float value, float mappedValue)
{
    if (index == attackIndex)
        setAttack(value, mappedValue, false);
    else if (index == decayIndex)
        setDecay(value, mappedValue, false);
    else if (index == sustainIndex)
        setSustain(value, mappedValue, false);
    else if (index == releaseIndex)
        setRelease(value, mappedValue, false);
    else if (index == snapIndex)
        snap = value;
    if (draggedHandle < 0)
        repaint(); // while dragging, the pending update repaints
}

// Reads all five values before a single recalculation. It neither repaints nor touches the bubble.
void EnvelopeComponent::update()
{
    attack = editor->GetParameterFromFilter(attackIndex);
    decay = editor->GetParameterFromFilter(decayIndex);
    sustain = editor->GetParameterFromFilter(sustainIndex);
    release = editor->GetParameterFromFilter(releaseIndex);
    snap = editor->GetParameterFromFilter(snapIndex);
    calculateCoords();
}

juce::String EnvelopeComponent::getTextFromValue(const ParameterInfo* info, double mappedValue)
{
    return juce::String(mappedValue, 3) + " " + (info != nullptr ? juce::String(info->unitText) : juce::String());
}

double EnvelopeComponent::constrainedValue(double value) const
{
    // Rounds to the nearest grid point: with step 0.1, 0.26 becomes 0.3. The limit comes
    // afterwards because rounding can leave the range: with step 0.35, 1 rounds to 1.05 and is
    // brought back to 1.
    if (step > 0.0f)
        value = std::floor(value / (double)step + 0.5) * (double)step;
    return value <= 0.0 ? 0.0 : (value >= 1.0 ? 1.0 : value);
}

//==============================================================================
// Mouse

void EnvelopeComponent::mouseDown(const juce::MouseEvent& event)
{
    // Created before the handles are tested so that a hit can fill it at once. This happens on a
    // press anywhere in the component, and mouseUp removes it again.
    if (popupEnabled && popup == nullptr)
    {
        popup = std::make_unique<QorlPopupDisplayComponent>(this);
        if (popupHost != nullptr)
            popupHost->addChildComponent(*popup);
        else
            popup->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        popup->setVisible(true);
    }

    const float x = (float)event.x, y = (float)event.y;
    // Twice the drawn radius in each direction, 12 pixels at a width of 300, so a handle can be
    // caught slightly beside its circle.
    const float reach = 2.0f * (float)handleRadius;
    for (int handle = 0; handle < numHandles; ++handle)
    {
        const auto at = getHandlePosition(handle);
        if (std::abs(x - at.x) > reach || std::abs(y - at.y) > reach)
            continue;
        // A later handle wins where handles overlap: release over sustain over decay over attack.
        draggedHandle = handle;
        // A handle without a row can still be dragged; it just sets no text.
        if (auto* row = rowOf(handle))
        {
            editor->setCurrentOscText(row->oscPath);
            if (popup != nullptr)
            {
                popup->title = row->displayLabel;
                popup->updatePosition(getTextFromValue(row, editor->getMappedParameter(row)));
            }
        }
    }
    // Begun after the loop, so only the handle that won gets a gesture, and mouseUp ends exactly
    // that one. A press alone sends no value.
    if (draggedHandle >= 0)
        editor->beginParameterChangeGesture(indexOf(draggedHandle));
}

void EnvelopeComponent::mouseDrag(const juce::MouseEvent& event)
{
    if (draggedHandle < 0)
        return;
    const float x = (float)event.x, y = (float)event.y;
    const float width = (float)segmentWidth;
    // The value comes from where the pointer is, not from how far it moved.
    auto along = [width](float position, float start)
    {
        // Positions outside the segment give its end values, so the pointer may leave the
        // component during a drag. Inside, with start 6 and width 72, x = 42 gives 0.5.
        if (position < start)
            return 0.0f;
        if (position > start + width)
            return 1.0f;
        return (position - start) / width;
    };

    float raw = 0.0f;
    switch (draggedHandle)
    {
    case attackHandle:
        raw = along(x, (float)leftMargin);
        break;
    // Measured from the attack peak, not from the left margin, matching how calculateCoords places
    // the decay handle.
    case decayHandle:
        raw = along(x, attackX);
        break;
    case sustainHandle:
        // Upside down because y grows downwards: with top margin 10 and curve height 90, y = 55
        // gives 0.5.
        raw = y < (float)topMargin                   ? 1.0f
              : y > (float)(topMargin + curveHeight) ? 0.0f
                                                     : 1.0f - (y - (float)topMargin) / (float)curveHeight;
        break;
    default:
        raw = along(x, sustainEndX);
        break;
    }

    // The snapped value is what is stored and drawn, so the handle jumps from grid point to grid
    // point under the pointer.
    const float value = (float)constrainedValue(raw);
    float* fields[numHandles] = { &attack, &decay, &sustain, &release };
    *fields[draggedHandle] = value;
    calculateCoords();
    // Sending and repainting are left to handleAsyncUpdate; several moves before it runs collapse
    // into one call with the latest value.
    triggerAsyncUpdate();
}

void EnvelopeComponent::mouseUp(const juce::MouseEvent&)
{
    if (draggedHandle >= 0)
    {
        // The drag's last value goes out before the gesture ends.
        handleUpdateNowIfNeeded();
        // Cleared only after the flush above, since handleAsyncUpdate sends nothing without a held
        // handle. It is cleared before the gesture ends, so a value reported during that call
        // repaints directly.
        const int released = draggedHandle;
        draggedHandle = -1;
        editor->endParameterChangeGesture(indexOf(released));
    }
    // Also for a press that caught no handle, as mouseDown creates the bubble then too.
    popup.reset();
}

void EnvelopeComponent::handleAsyncUpdate()
{
    // Matters when this is called directly: the queued callback is withdrawn, so the same value is
    // not sent a second time.
    cancelPendingUpdate();
    if (draggedHandle >= 0 && draggedHandle < numHandles)
        editor->SetParameterFromEditor(indexOf(draggedHandle), getValue(draggedHandle));
    repaint();
}

//==============================================================================
// Voice dots

void EnvelopeComponent::setTrackingEnabled(bool on)
{
    // No flag is stored: the next updateTracking shows dots again, so they stay hidden only while
    // it is not called.
    if (!on)
        for (auto& dot : noteFeedbacks)
            dot->setVisible(false);
}

void EnvelopeComponent::updateTracking()
{
    // Without a synthesizer the count is 0, every dot takes the hiding branch and the null pointer
    // is not used below.
    const int voices = synthesizer != nullptr ? synthesizer->getNumberOfVoice() : 0;
    const int size = 2 * handleRadius;
    for (int voice = 0; voice < numVoices; ++voice)
    {
        auto& dot = *noteFeedbacks[(size_t)voice];
        if (voice >= voices)
        {
            dot.setVisible(false);
            continue;
        }
        // For voice 2 and envelope 1 the state is at 33 + 20 + 1 = 54 and the level at 59.
        const int first = firstVoiceValue + valuesPerVoice * voice + envelopeNumber;
        const float state = synthesizer->getOutputBusValue(first, 0);
        const float level = synthesizer->getOutputBusValue(first + levelsOffset, 0);
        // Written as a negation so that a level that is not a number also hides the dot.
        if (!(level > 0.0f && level <= 1.0f))
        {
            dot.setVisible(false);
            continue;
        }
        // Preset because getVoicePosition leaves x alone in a state it does not handle.
        float x = 0.0f, y = 0.0f;
        getVoicePosition(level, state, x, y);
        dot.setBounds((int)x, (int)y, size, size);
        dot.setVisible(true);
    }
}

void EnvelopeComponent::getVoicePosition(float level, float state, float& x, float& y) const
{
    const float radius = (float)handleRadius;
    // The height follows directly from the level; only x has to be searched for. Subtracting the
    // radius turns the dot's centre into its top-left corner.
    y = yOfLevel(level) - radius;

    // The first point of the segment's 101 (t in steps of 0.01) that reaches the level.
    auto firstT = [](auto reached)
    {
        // Stepping through the curve works for any snap without inverting the blended cubic. If no
        // point meets the test, the result is 0, the start of the segment.
        for (float t = 0.0f; t <= 1.0f; t += 0.01f)
            if (reached(t))
                return t;
        return 0.0f;
    };

    // The state arrives as a float from the polled table and is rounded before it is compared.
    switch (juce::roundToInt(state))
    {
    case attackState:
        // The attack rises, so the first point at or above the level is wanted; decay and release
        // fall and test the other way. With snap 0, a level of 0.5 puts the dot about halfway to
        // the peak.
        x = (float)leftMargin - radius +
            firstT([&](float t) { return attackLevel(t) >= level; }) * (attackX - (float)leftMargin);
        break;
    case decayState:
        x = attackX + firstT([&](float t) { return decayLevel(t) <= level; }) * (decayX - attackX) - radius;
        break;
    case sustainState:
        // The level does not change along the flat part, so it cannot give a position there; the
        // dot waits at the decay handle.
        x = decayX - radius;
        break;
    case releaseState:
        // Measured on the curve drawn from the sustain level: a note released above it waits at the
        // segment's start until it falls below.
        x = sustainEndX + firstT([&](float t) { return releaseLevel(t) <= level; }) * (releaseX - sustainEndX) - radius;
        break;
    default:
        break;
    }
}
