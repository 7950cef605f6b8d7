#pragma once

#include "GUI/Widgets/Qorl_Component.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The static caption of the module panels, pages and dialogs: its text fitted into its bounds in
    the label role font, with no background and no outline. Unless its colour is fixed, it draws in
    its text colour with the alpha 0.1 + 0.4 x opacity, so a caption fades with its panel yet stays
    readable when the panel is faded out. Not editable. Message thread only. */
class VemloLabel : public juce::Label, public QorlComponent
{
public:
    /** The label font of the default look at `fontHeight` (its horizontal scale kept), the text in
        grey (170, 170, 170), the given justification. */
    VemloLabel(const juce::String& componentName, const juce::String& text, juce::Justification justification,
               float fontHeight);
    ~VemloLabel() override = default;

    /** With `fixed`, the colour is drawn as it is; without, its alpha follows the opacity. */
    void setTextColour(juce::Colour colour, bool fixed);
    /** The label role font at `height` becomes the label's font. */
    void setFontHeight(float height);
    /** The label's current font made bold or plain. */
    void setBold(bool bold);

    bool isColourFixed() const noexcept { return fixedColour; }
    /** The colour paint() draws with now. */
    juce::Colour getDrawnColour() const;

    void paint(juce::Graphics& g) override;

private:
    bool fixedColour = false;

    JUCE_DECLARE_NON_COPYABLE(VemloLabel)
};
