#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The outlined buttons with an icon and a fixed text of the Sounds page and the preset info: the
    outline at 0.32 under the mouse and 0.12 otherwise, the icon and the text in white under the
    mouse, at 0.9 otherwise and at 0.3 while disabled, both shifted a pixel while pressed. The button
    text (its name) is never drawn: each kind draws its own text. Message thread only. */
class QorlBrowserButton : public juce::TextButton
{
public:
    /** Where the icon and the text stand (unpressed; pressed adds one pixel to each). */
    struct Layout
    {
        const char* iconName;
        int iconSize;
        juce::Point<int> icon;
        juce::Point<int> textOrigin;
        float fontHeight;
        const char* caption;
    };

    ~QorlBrowserButton() override = default;

    float fontHeight;
    const juce::Font& getFont() const noexcept { return font; }
    /** The fixed text drawn. */
    juce::String getDrawnText() const { return layout.caption; }

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

protected:
    QorlBrowserButton(juce::String name, const Layout& layout);

private:
    Layout layout;
    juce::Font font;
    juce::Image icon;
};

/** "Add Bank", with a plus. */
class QorlBrowserAddButton : public QorlBrowserButton
{
public:
    explicit QorlBrowserAddButton(juce::String name);
};

/** "Delete Bank", with a cross. */
class QorlBrowserDelButton : public QorlBrowserButton
{
public:
    explicit QorlBrowserDelButton(juce::String name);
};

/** "Delete Preset", with a cross. */
class QorlBrowserDelPresetButton : public QorlBrowserButton
{
public:
    explicit QorlBrowserDelPresetButton(juce::String name);
};
