#include "GUI/Widgets/Qorl_ParameterBinding.h"

#include "Editor/Qorl_EditorInterface.h"
#include "Parameters/ParameterInfo.h"
#include "Parameters/ParameterManagerBaseInterface.h"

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

bool QorlParameterBinding::send(float value) const
{
    return sendTo(parameterIndex, value);
}

bool QorlParameterBinding::sendTo(int index, float value) const
{
    if (editor == nullptr || !std::isfinite(value))
        return false;
    editor->SetParameterFromEditor(index, value);
    return true;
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
    gestureOpen = true;
    editor->beginParameterChangeGesture(parameterIndex);
}

void QorlParameterBinding::endGesture()
{
    if (!gestureOpen)
        return;
    gestureOpen = false;
    editor->endParameterChangeGesture(parameterIndex);
}
