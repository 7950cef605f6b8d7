#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text button named and captioned `name`, without tooltip, drawn by the look and feel in a bold
    copy of the text-button role font at height 9 (the look asks the button for it). Its caption is
    white while on and grey while off, so it reads on the dark faces; the on and off face colours
    stay the owner's to set. Message thread only. */
class QorlTextButton : public juce::TextButton
{
public:
    explicit QorlTextButton(juce::String name);
    ~QorlTextButton() override = default;

    const juce::Font& getFont() const noexcept { return font; }

private:
    juce::Font font;
};
