#pragma once

#include "GUI/Widgets/Qorl_Component.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Buttons of the editor shell, its pages and its dialogs. None holds a parameter: each owner listens
// to the clicks. Each keeps the height it gave its font; the font is made once, in the constructor
// (only Qorl2dButton::setFontSize replaces it later). Texts are drawn without ellipsis, cut by the
// button's bounds. The outlined buttons fill nothing: the owner's background shows through. Message
// thread only.

/** A page tab of the bottom bar: a dark face and a menu arrow at the widget opacity (0 after
    construction, so invisible until the page selector gives it one), and its text in white while on
    and at 0.8 while off whatever the opacity; the text and arrow shift while pressed. */
class QorlBottomTabButton : public juce::ToggleButton, public QorlComponent
{
public:
    explicit QorlBottomTabButton(juce::String name);
    ~QorlBottomTabButton() override = default;

    float fontHeight = 14.0f;
    const juce::Font& getFont() const noexcept { return font; }

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Font font;
    juce::Image arrow;
};

/** The outlined text push button: outline at 0.5 under the mouse and 0.2 otherwise; text white
    under the mouse, at 0.9 otherwise and at 0.3 while disabled; the text drops a pixel while pressed. */
class Qorl2dButton : public juce::TextButton
{
public:
    explicit Qorl2dButton(juce::String name);
    ~Qorl2dButton() override = default;

    /** The font becomes the label role font at `height`. */
    void setFontSize(float height);

    float fontHeight = 10.0f;
    const juce::Font& getFont() const noexcept { return font; }

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Font font;
};

/** The outlined text toggle: its name, or with state texts the on text while on and the off text
    while off; the text white while on and at 0.5 while off, or in fixed state colours once set. */
class Qorl2dToggleButton : public juce::ToggleButton
{
public:
    explicit Qorl2dToggleButton(juce::String name);
    Qorl2dToggleButton(juce::String name, juce::String onText, juce::String offText);
    ~Qorl2dToggleButton() override = default;

    /** From now on the text is `onColour` while on and `offColour` while off, hovered or not. */
    void setOnOffColors(juce::Colour offColour, juce::Colour onColour);

    /** The text drawn in the present state. */
    juce::String getShownText() const;

    float fontHeight = 10.0f;
    const juce::Font& getFont() const noexcept { return font; }

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Font font;
    bool hasStateTexts = false;
    juce::String onText, offText;
    juce::Colour textColour = juce::Colours::white;
    bool useStateColours = false;
    juce::Colour onColour, offColour;
};

/** The tool bar's preset button: a field (`headermenufull`, cut to the button) and a menu arrow at
    0.32 under the mouse and 0.12 otherwise, and the preset's name (the button text) centred left. */
class QorlPresetButton : public juce::TextButton
{
public:
    explicit QorlPresetButton(juce::String name);
    ~QorlPresetButton() override = default;

    float fontHeight = 15.0f;
    const juce::Font& getFont() const noexcept { return font; }

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Font font;
    juce::Image field, arrow;
};
