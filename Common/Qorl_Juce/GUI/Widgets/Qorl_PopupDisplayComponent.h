#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The value bubble a control shows while it is held or dragged: the parameter's name on top in
    white and its value below in the accent colour, placed next to the control. The control creates
    it on the press, adds it to a host component (or the desktop), writes `title`, feeds it every
    new value text through updatePosition and deletes it on the release. Frame and background are
    the look and feel's bubble. Message thread only. */
class QorlPopupDisplayComponent : public juce::BubbleComponent
{
public:
    /** Always on top; `target` is the control the bubble points at (lent, outlives the bubble). */
    explicit QorlPopupDisplayComponent(juce::Component* target);
    ~QorlPopupDisplayComponent() override = default;

    /** A bubble for `target`, shown: a child of `host`, or without one a temporary desktop window. */
    static std::unique_ptr<QorlPopupDisplayComponent> open(juce::Component* target, juce::Component* host);

    /** Takes `text` as the value line (repainting only when it changed) and places the bubble next
        to the target. */
    void updatePosition(const juce::String& text);
    /** The same, pointing at (x, y) in the parent's coordinates (the screen's on the desktop). */
    void updatePosition(const juce::String& text, int x, int y);

    const juce::String& getValueText() const noexcept { return valueText; }
    juce::Component* getTargetComponent() const noexcept { return targetComponent; }

    /** Wide enough for the wider line plus 10, 50 high. */
    void getContentSize(int& width, int& height) override;
    void paintContent(juce::Graphics& g, int width, int height) override;

    /** The first line; the owning control writes it directly. */
    juce::String title;

private:
    /** Stores `text`; answers whether it changed. */
    bool takeText(const juce::String& text);

    juce::Component* targetComponent;
    juce::String valueText;

    JUCE_DECLARE_NON_COPYABLE(QorlPopupDisplayComponent)
};
