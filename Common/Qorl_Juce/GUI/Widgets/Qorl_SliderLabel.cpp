/*
 * Keeps one stepped number and turns vertical drags and incoming parameter values into it. Both
 * paths go through constrainedValue, but only a drag or a lowered bound goes on to changed, which
 * reports outwards. Values coming from the parameter are stored and repainted without being sent
 * again, so no loop arises.
 */
#include "GUI/Widgets/Qorl_SliderLabel.h"

#include <cmath>

QorlSliderLabel::QorlSliderLabel(juce::String name)
    : juce::Component(name), binding(*this, nullptr, -1), notifyListeners(true)
{
}

QorlSliderLabel::QorlSliderLabel(juce::String name, QorlEditorInterface* editor, int parameterIndex)
    : juce::Component(name), binding(*this, editor, parameterIndex), notifyListeners(false)
{
}

QorlSliderLabel::QorlSliderLabel(juce::String name, QorlEditorInterface* editor, int parameterIndex, int maxIndex)
    : juce::Component(name), binding(*this, editor, parameterIndex), maxParameterIndex(maxIndex), notifyListeners(false)
{
    if (maxParameterIndex != -1)
        binding.follow(maxParameterIndex);
}

void QorlSliderLabel::setRange(float min, float max, float step, bool)
{
    rangeMin = min;
    rangeMax = max;
    stepSize = step;
    upperBound = max;
}

double QorlSliderLabel::constrainedValue(double x) const
{
    // Steps count from rangeMin, not from zero, and round to the nearest: in 1..32 with step 1,
    // 4.6 becomes floor(3.6 + 0.5) + 1 = 5.
    if (stepSize > 0.0f)
        x = std::floor((x - rangeMin) / stepSize + 0.5) * stepSize + rangeMin;
    if (x <= rangeMin || rangeMin >= rangeMax)
        return rangeMin;
    // The upper bound replaces only values at or past the range's end. In 1..32 with a bound of 8,
    // 40 gives 8 but 20 stays 20, which mouseDrag then rejects.
    return x < rangeMax ? x : upperBound;
}

float QorlSliderLabel::getSteppedFloatValue() const
{
    return (value - rangeMin) / (rangeMax - rangeMin);
}

void QorlSliderLabel::changed()
{
    if (notifyListeners)
        for (auto* listener : juce::Array<SliderLabelListener*>(listeners))
            if (listeners.contains(listener))
                listener->valueChanged(this);
    // An empty range would divide by zero in getSteppedFloatValue.
    if (binding.isBound() && rangeMax > rangeMin)
        binding.send(getSteppedFloatValue());
}

void QorlSliderLabel::setMax(float bound)
{
    upperBound = bound;
    if (value > bound)
    {
        value = bound;
        changed();
    }
}

void QorlSliderLabel::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

void QorlSliderLabel::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

void QorlSliderLabel::mouseDown(const juce::MouseEvent&)
{
    dragStartValue = value;
    dragging = true;
}

void QorlSliderLabel::mouseDrag(const juce::MouseEvent& event)
{
    // In floating point: a drag of a few pixels must count.
    const double dy = (double)event.position.y - (double)event.mouseDownPosition.y;
    // Measured from the press, so rounding does not add up over a drag: 12 pixels up from 4 gives
    // 6.4, which becomes 6 with step 1.
    const auto candidate = (float)constrainedValue((double)dragStartValue - dy / 5.0);
    if (candidate != value && candidate <= upperBound)
    {
        value = candidate;
        changed();
    }
}

void QorlSliderLabel::mouseUp(const juce::MouseEvent&)
{
    dragging = false;
    repaint();
}

void QorlSliderLabel::update()
{
    if (binding.isBound())
        SetParameterFromFilter(binding.getParameterIndex(), binding.read(), 0.0f);
}

void QorlSliderLabel::SetParameterFromFilter(int index, float x, float)
{
    if (index == binding.getParameterIndex())
        value = (float)constrainedValue(rangeMin + (rangeMax - rangeMin) * x);
    else if (index == maxParameterIndex)
        setMax(rangeMin + std::nearbyint((rangeMax - rangeMin) * x));
    repaint();
}

void QorlSliderLabel::paint(juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    juce::Path outline;
    outline.addRoundedRectangle(0.0f, 0.0f, w, h, 3.0f);
    outline.scaleToFit(0.0f, 0.0f, w, h, true);
    g.setColour(juce::Colours::white.withAlpha(isMouseOver() || dragging || isMouseButtonDown() ? 0.32f : 0.12f));
    g.strokePath(outline, juce::PathStrokeType(1.0f, juce::PathStrokeType::curved));
    g.setColour(juce::Colours::white);
    g.drawFittedText(juce::String(value), 0, 0, getWidth(), getHeight(), juce::Justification::centred, 1, 0.7f);
}
