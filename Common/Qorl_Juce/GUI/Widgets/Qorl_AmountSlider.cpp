/*
 * Turns vertical mouse movement into a snapped amount and draws it as a bar with a line. A press
 * stores the mouse position and may open the value bubble, each drag updates the amount and
 * reports it to the popup, and the release ends with the popup deleting the slider. The popup
 * pointer is used unchecked, so it must not be null.
 */
#include "GUI/Widgets/Qorl_AmountSlider.h"

#include "GUI/Widgets/Qorl_ConnectionAmountPopup.h"

#include <cmath>

AmountSlider::AmountSlider(ConnectionAmountPopup* owner, juce::Colour tint)
    : popup(owner), colour(tint)
{
}

AmountSlider::~AmountSlider() = default;

void AmountSlider::setRange(float newMinimum, float newMaximum, float newInterval)
{
    minimum = newMinimum;
    maximum = newMaximum;
    interval = newInterval;
    if (interval == 0.0f)
        return;
    // Each trailing zero removes one decimal: 0.25 scales to 2500000, whose five zeros take 7
    // decimals down to 2.
    for (auto scaled = (juce::int64)std::abs((double)interval * 10000000.0); scaled != 0 && scaled % 10 == 0;
         scaled /= 10)
        --decimalPlaces;
}

void AmountSlider::setPopupDisplayEnabled(bool enabled, juce::Component* host)
{
    popupDisplayEnabled = enabled;
    popupHost = host;
}

double AmountSlider::constrainedValue(double x) const
{
    // Steps are counted from the minimum: with minimum 0 and interval 0.25, 0.3 snaps to 0.25.
    if (interval > 0.0f)
        x = std::floor((x - minimum) / interval + 0.5) * interval + minimum;
    if (minimum >= x || minimum >= maximum)
        return minimum;
    return juce::jmin(x, (double)maximum);
}

juce::String AmountSlider::getTextFromValue(double x, juce::String suffix) const
{
    if (decimalPlaces > 0)
        return juce::String(x, decimalPlaces) + suffix;
    return juce::String((juce::int64)std::nearbyint(x)) + suffix;
}

void AmountSlider::mouseDown(const juce::MouseEvent& event)
{
    lastMouseY = event.position.y;
    if (!popupDisplayEnabled)
        return;
    valueBubble = std::make_unique<QorlPopupDisplayComponent>(this);
    if (popupHost != nullptr)
        popupHost->addAndMakeVisible(*valueBubble);
    else
    {
        valueBubble->addToDesktop(0);
        valueBubble->setVisible(true);
    }
}

void AmountSlider::mouseDrag(const juce::MouseEvent& event)
{
    // In floating point: one pixel of the 88-pixel slider is 2/88 of the range.
    const float dy = event.position.y - lastMouseY;
    // Moving up gives a negative dy, hence the minus sign. The stored value is already snapped, so
    // the next event starts from the grid.
    value = constrainedValue(value + (double)(dy * -2.0f / (float)getHeight()));
    lastMouseY = event.position.y;
    popup->NotifyAmount((float)value);
    if (valueBubble != nullptr)
    {
        valueBubble->title = "amount";
        valueBubble->updatePosition(getTextFromValue(value, {}));
        valueBubble->repaint();
    }
    repaint();
}

void AmountSlider::mouseUp(const juce::MouseEvent&)
{
    lastMouseY = 0.0f;
    valueBubble.reset();
    // Must stay the last statement, since no member may be touched after it.
    popup->SliderReleased(); // deletes the popup, and this slider with it
}

void AmountSlider::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    well.paint(g, w, h);

    const int mid = h / 2;
    const int f = (int)(value * (double)(h - 2) * 0.5);
    g.setColour(colour.withAlpha(0.335f));
    if (f > 0)
        g.fillRect(1, mid - f, w - 2, f);
    else
        g.fillRect(1, mid, w - 2, -f);

    // The 4 pixel line stays inside the border: at height 88, amount 1 puts its top at row 1 and
    // amount -1 at row 83.
    const int m = (int)((float)value * (float)(h - 6));
    g.setColour(colour);
    g.fillRect(1, mid - m / 2 - 2, w - 2, 4);
}
