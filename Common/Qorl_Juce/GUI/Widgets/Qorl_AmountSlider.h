#pragma once

#include "GUI/Widgets/Qorl_PopupDisplayComponent.h"
#include "GUI/Widgets/Qorl_SliderWell.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ConnectionAmountPopup;

/** The vertical slider of the cable amount popup: a display well with a bar that grows up from the
    middle for positive amounts and down for negative ones, and an amount line. Every drag event
    moves the amount by its own step from the previous one (the full height is the whole range),
    snapped to the interval, and passes it to the popup, changed or not; the release closes the
    popup, which deletes this slider. A value bubble can show "amount" while the slider is held.
    Message thread only. */
class AmountSlider : public juce::Component
{
public:
    /** Range 0..1, interval 0.01, 7 decimals until setRange; drawn in `colour` (the cable's). */
    AmountSlider(ConnectionAmountPopup* popup, juce::Colour colour);
    ~AmountSlider() override;

    /** Stores the range; a non-zero interval also lowers the decimals of the value text by the
        trailing zeros of the interval times 10^7 (0.001 leaves 3). */
    void setRange(float minimum, float maximum, float interval);
    void setPopupDisplayEnabled(bool enabled, juce::Component* host);
    /** `x` snapped to the interval and kept within the range. */
    double constrainedValue(double x) const;
    /** `x` with the slider's decimals (none: rounded, halves to even), then `suffix`. */
    juce::String getTextFromValue(double x, juce::String suffix) const;

    void setValue(double newValue) { value = newValue; }
    double getValue() const noexcept { return value; }
    int getDecimalPlaces() const noexcept { return decimalPlaces; }
    /** The bubble while the slider is held, else null. */
    QorlPopupDisplayComponent* getValueBubble() const noexcept { return valueBubble.get(); }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    ConnectionAmountPopup* popup;
    double value = 0.0;
    float lastMouseY = 0.0f;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float interval = 0.01f;
    bool popupDisplayEnabled = false;
    std::unique_ptr<QorlPopupDisplayComponent> valueBubble;
    juce::Component* popupHost = nullptr;
    int decimalPlaces = 7;
    QorlSliderWell well;
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE(AmountSlider)
};
