#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the editor shows in place of its main panel where widgets are tried on their own (the GUI
    tests and the widget sheets): the instrument's name and a line saying so, in the instrument's
    look, at the main panel's size. Built after the look is
    installed (it takes the role fonts then); owned by the editor. Message thread only. */
class VemloPlainPanel : public juce::Component
{
public:
    static constexpr int panelWidth = 1006;
    static constexpr int panelHeight = 644;

    VemloPlainPanel();
    ~VemloPlainPanel() override = default;

    void paint(juce::Graphics& g) override;

    static const char* const productName;
    static const char* const subtitle;

private:
    juce::Font titleFont;
    juce::Font lineFont;
};
