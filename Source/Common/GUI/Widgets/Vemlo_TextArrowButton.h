#pragma once

#include "GUI/Widgets/Qorl_Component.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A borderless clickable text with an optional menu arrow: the name button of a module slot and
    the sub-preset button of a module panel. Its owner listens to it as to any button and opens a
    menu on a click. It draws its own text (never its name) in the label role font at height 11,
    white at 0.2 + 0.6 x opacity, 0.2 more while the mouse is over it; the arrow keeps its colours
    and fades with the text. The enablement does not change the look. Message thread only. */
class TextArrowButton : public juce::Button, public QorlComponent
{
public:
    enum Alignment
    {
        left = 0,
        right = 1,
        centred = 2
    };

    explicit TextArrowButton(juce::String name);
    ~TextArrowButton() override = default;

    /** The drawn text; the owner repaints. */
    void setText(juce::String newText) { text = std::move(newText); }
    const juce::String& getText() const noexcept { return text; }
    const juce::Font& getFont() const noexcept { return font; }

    /** 0 left, 1 right, 2 centred (no arrow); any other value draws nothing. Set by the owner. */
    int alignment = left;
    /** Whether the menu arrow is drawn (left and right alignments). Set by the owner. */
    bool showArrow = false;

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::String text;
    juce::Font font;
    juce::Image arrow;

    JUCE_DECLARE_NON_COPYABLE(TextArrowButton)
};
