#pragma once

#include "GUI/Widgets/Qorl_Component.h"
#include "GUI/Widgets/Qorl_ToggleButton.h"

/** The flat outlined switch of the Keyboard and Settings pages, bound to one parameter with a text
    for off and one for on (QorlToggleButton's form with state texts: on above 0). The outline
    brightens under the mouse; the text is brighter while on and drops a pixel while pressed.
    `fontHeight` (7 after construction) is set by the page right after construction. Message thread
    only. */
class Vemlo2dToggleButton : public QorlToggleButton, public QorlComponent
{
public:
    Vemlo2dToggleButton(const juce::String& name, QorlEditorInterface* editor, int parameterIndex, juce::String offText,
                        juce::String onText);
    ~Vemlo2dToggleButton() override = default;

    /** The text-button role font at `fontHeight`. */
    virtual juce::Font getFont();

    float fontHeight = 7.0f;

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE(Vemlo2dToggleButton)
};
