/*
 * Carries values between one control and the editor, and decides whether an outgoing value is the
 * player's change or the repeat of one the control was given. Construction registers the control
 * and looks up its row; destruction undoes this in reverse, closing an open gesture first. In
 * between, shown() records a given value, and send() compares against it to choose the route.
 * Reads go to the editor each time, so no engine value is cached here.
 */
#include "GUI/Widgets/Qorl_ParameterBinding.h"

#include "Editor/Qorl_EditorInterface.h"
#include "Parameters/ParameterInfo.h"
#include "Parameters/ParameterManagerBaseInterface.h"
#include "Parameters/ParameterMappers/ParameterMapper.h"
#include "Utils/Qorl_Utils.h"

#include <cmath>

QorlParameterBinding::QorlParameterBinding(QorlGUIParameterListener& listener, QorlEditorInterface* editorInterface,
                                           int index)
    : control(listener), editor(editorInterface), parameterIndex(index)
{
    if (editor == nullptr)
        return;
    follow(parameterIndex);
    if (auto* manager = editor->getParameterManagerInterface())
        parameterInfo = manager->getParamInfo(parameterIndex);
}

QorlParameterBinding::~QorlParameterBinding()
{
    endGesture();
    if (editor == nullptr)
        return;
    // A pair is removed with all its duplicates at once: once per distinct index is enough.
    juce::Array<int> removed;
    // Following 5, 9 and 5 again leads to two removals, one for 5 and one for 9.
    for (int index : followed)
        if (removed.addIfNotAlreadyThere(index))
            editor->RemoveParameterListener(index, &control);
}

void QorlParameterBinding::follow(int index)
{
    if (editor == nullptr)
        return;
    editor->AddParameterListener(index, &control);
    followed.add(index);
}

bool QorlParameterBinding::isAutomatable() const noexcept
{
    return parameterInfo != nullptr && parameterInfo->automatable != 0;
}

float QorlParameterBinding::read() const
{
    return editor != nullptr ? editor->GetParameterFromFilter(parameterIndex) : 0.0f;
}

float QorlParameterBinding::readMapped() const
{
    return editor != nullptr && parameterInfo != nullptr ? editor->getMappedParameter(parameterInfo) : 0.0f;
}

bool QorlParameterBinding::send(float value)
{
    // After shown(0.5), send(0.5) takes the echo route, however often it is repeated. send(0.6)
    // goes out as the player's change and clears the mark, so a later send(0.5) is the player's as
    // well.
    if (!isEcho(value))
        return sendTo(parameterIndex, value);
    if (editor == nullptr || echoChangesSound(value))
        return false;
    editor->setParameterEchoFromEditor(parameterIndex, value);
    return true;
}

bool QorlParameterBinding::sendTo(int index, float value)
{
    if (editor == nullptr || !std::isfinite(value))
        return false;
    // Cleared before the editor is called, so a shown() made during that call stays in force. A
    // rejected value leaves the mark untouched.
    shownValid = false; // the player moved the control: what it shows is the player's now
    editor->SetParameterFromEditor(index, value);
    return true;
}

void QorlParameterBinding::shown(float value) noexcept
{
    shownValue = value;
    // A value that is not finite can never count as an echo; send() then passes it to sendTo(),
    // which refuses it.
    shownValid = std::isfinite(value);
}

bool QorlParameterBinding::isStepped() const noexcept
{
    // The mapper's stepped curves: type 0 with whole steps, and the semitone steps of type 10.
    return parameterInfo != nullptr
        && ((parameterInfo->mappingType == 0 && parameterInfo->stepCount != 1.0f) || parameterInfo->mappingType == 10);
}

bool QorlParameterBinding::changesStep(float a, float b) const
{
    if (!isStepped() || a == b)
        return false;
    const ParameterInfo& row = *parameterInfo;
    float mappedA = 0.0f, mappedB = 0.0f;
    ParameterMapper::mapParameter(row, a, mappedA);
    ParameterMapper::mapParameter(row, b, mappedB);
    // Exact comparison works because both values pass through the same mapper: positions within
    // one step give the same mapped number.
    return mappedA != mappedB;
}

bool QorlParameterBinding::echoChangesSound(float value) const
{
    // The comparison is with what the engine holds now, which may have moved since the value was
    // shown.
    const float current = read();
    // With a tolerance of half a hundredth, an echo of 0.50 against 0.503 is sent, while a list
    // item at 0.75 is dropped.
    if (isStepped())
        return changesStep(value, current);
    // A continuous row takes a knob's snap onto its grid, not a list item's value far from what plays.
    return std::abs(value - current) > QorlUtils::echoTolerance;
}

void QorlParameterBinding::touched() const
{
    if (editor != nullptr && parameterInfo != nullptr)
        editor->setCurrentOscText(juce::String(parameterInfo->oscPath));
}

void QorlParameterBinding::beginGesture()
{
    if (editor == nullptr || gestureOpen || !isAutomatable())
        return;
    // The flag changes before the editor is called, here and in endGesture, so a nested call
    // cannot begin or end the gesture twice.
    gestureOpen = true;
    editor->beginParameterChangeGesture(parameterIndex);
}

void QorlParameterBinding::endGesture()
{
    // An open gesture implies an editor, since beginGesture refuses without one, so no null check
    // is needed.
    if (!gestureOpen)
        return;
    gestureOpen = false;
    editor->endParameterChangeGesture(parameterIndex);
}
