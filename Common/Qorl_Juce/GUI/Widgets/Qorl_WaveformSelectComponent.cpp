/*
 * Maps one parameter onto a group of four radio buttons and back. A click passes through
 * buttonClicked to the editor as position / 3; values from the editor enter through update or
 * SetParameterFromFilter, and showValue lights the matching button without notification, so they
 * are not echoed. Registration with the editor is the constructor's last step and is undone first
 * in the destructor, so the buttons exist for as long as values can arrive.
 */
#include "GUI/Widgets/Qorl_WaveformSelectComponent.h"

#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"
#include "Editor/Qorl_EditorInterface.h"
#include "Parameters/ParameterInfo.h"
#include "Parameters/ParameterManagerBaseInterface.h"

#include <cmath>

namespace
{
// May be null; buttonClicked then skips the oscillator text but still sends the value.
ParameterInfo* rowOf(QorlEditorInterface* editor, int index)
{
    auto* parameters = editor->getParameterManagerInterface();
    return parameters != nullptr ? parameters->getParamInfo(index) : nullptr;
}
} // namespace

QorlWaveformSelectComponent::QorlWaveformSelectComponent(QorlEditorInterface* editorInterface, int index, int, int)
    : editor(editorInterface), parameterIndex(index), parameterInfo(rowOf(editorInterface, index)),
      backgroundImage(
          juce::ImageCache::getFromMemory(ImagesData::oscswitch_btn_bg_png, ImagesData::oscswitch_btn_bg_pngSize)),
      learn(*this, editorInterface, index, parameterInfo)
{
    for (int i = 0; i < numButtons; ++i)
    {
        auto& button = *(buttons[(size_t)i] = std::make_unique<QorlWaveformSelectButton>(i));
        addAndMakeVisible(button);
        button.setClickingTogglesState(true);
        button.setRadioGroupId(radioGroup);
        // The tops are 1, 16, 31 and 46, which leaves one pixel between buttons and a one-pixel
        // rim inside the 61-pixel background.
        button.setBounds(1, 15 * i + 1, 23, 14);
        if (i == 0)
            button.setToggleState(true, juce::dontSendNotification);
        button.addListener(this);
    }
    editor->AddParameterListener(parameterIndex, this);
}

QorlWaveformSelectComponent::~QorlWaveformSelectComponent()
{
    editor->RemoveParameterListener(parameterIndex, this);
    for (auto& button : buttons)
        button->removeListener(this);
}

int QorlWaveformSelectComponent::getSelectedButton() const
{
    for (int i = 0; i < numButtons; ++i)
        if (buttons[(size_t)i]->getToggleState())
            return i;
    return -1;
}

void QorlWaveformSelectComponent::buttonClicked(juce::Button* button)
{
    // A radio group clicks the button it turns off before the one turned on: only the button that
    // is on afterwards was the player's, so the engine never hears the old waveform again.
    if (!button->getToggleState())
        return;
    int position = 0;
    for (int i = 0; i < numButtons; ++i)
        if (buttons[(size_t)i].get() == button)
            position = i;
    // The divisor is the number of buttons less one, so the third button sends 2/3. It has to
    // match the factor in showValue.
    editor->SetParameterFromEditor(parameterIndex, (float)position / 3.0f);
    if (parameterInfo != nullptr)
        editor->setCurrentOscText(parameterInfo->oscPath);
}

void QorlWaveformSelectComponent::showValue(float value)
{
    const float scaled = value * 3.0f;
    if (!std::isfinite(scaled) || scaled < -1.0f || scaled > 4.0f) // far outside: no button, no int overflow
        return;
    // Rounds to the nearest button: 0.4 gives 1.2 and lights button 1, while 1.2 gives 3.6, rounds
    // to 4 and leaves the current button lit.
    const int button = (int)std::nearbyint(scaled);
    if (button >= 0 && button < numButtons)
        buttons[(size_t)button]->setToggleState(true, juce::dontSendNotification);
}

void QorlWaveformSelectComponent::update()
{
    showValue(editor->GetParameterFromFilter(parameterIndex));
}

// The index can be ignored because this listener is registered for a single parameter.
void QorlWaveformSelectComponent::SetParameterFromFilter(int, float value, float)
{
    showValue(value);
}

void QorlWaveformSelectComponent::setOpacity(float alpha)
{
    for (auto& button : buttons)
        button->setOpacity(alpha);
}

void QorlWaveformSelectComponent::setEnablement(bool on)
{
    for (auto& button : buttons)
        button->setEnablement(on);
}

void QorlWaveformSelectComponent::paint(juce::Graphics& g)
{
    g.drawImage(backgroundImage, 0, 0, 25, 61, 0, 0, 25, 61);
}

void QorlWaveformSelectComponent::resized()
{
    // Only the learn overlay follows the size; the buttons keep the bounds set in the constructor.
    learn.controlResized();
}
