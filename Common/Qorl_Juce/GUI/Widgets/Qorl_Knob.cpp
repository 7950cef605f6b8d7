#include "GUI/Widgets/Qorl_Knob.h"

#include "Editor/Qorl_EditorInterface.h"
#include "Parameters/ParameterInfo.h"

#include <cmath>

QorlKnob::QorlKnob(juce::String name, bool isBipolar)
    : juce::Slider(name), binding(*this, nullptr, -1), learn(*this, nullptr, -1, nullptr), bipolar(isBipolar)
{
}

QorlKnob::QorlKnob(juce::String name, QorlEditorInterface* editor, int parameterIndex, bool isBipolar)
    : juce::Slider(name), binding(*this, editor, parameterIndex),
      learn(*this, editor, parameterIndex, binding.getParameterInfo()), bipolar(isBipolar)
{
    addListener(this);
}

QorlKnob::~QorlKnob()
{
    removeListener(this);
    popupDisplay.reset();
}

void QorlKnob::setDisplayTypeQuantized(int min, int max)
{
    displayType = semitones;
    quantizedMin = min;
    quantizedMax = max;
}

void QorlKnob::setQorlPopupDisplayEnabled(bool enabled, juce::Component* parent)
{
    popupDisplayEnabled = enabled;
    popupParent = parent;
}

juce::String QorlKnob::getTextFromValue(double value, double mappedValue)
{
    switch (displayType)
    {
    case semitones:
        return juce::String(quantizedMin + (int)((double)(quantizedMax - quantizedMin) * value)) + " Semitones";
    case percent:
        return juce::String((int)(value * 100.0)) + " %";
    case centred:
        return juce::String((int)((value - 0.5) * 200.0));
    default:
    {
        const auto* row = binding.getParameterInfo();
        return juce::String(mappedValue, 3) + " " + (row != nullptr ? juce::String(row->unitText) : juce::String());
    }
    }
}

double QorlKnob::gridValueOf(float value) const
{
    const double interval = getInterval();
    const double lowest = getMinimum(), highest = getMaximum();
    const auto onGrid = [&](double v) { return juce::jlimit(lowest, highest, lowest + interval * std::round((v - lowest) / interval)); };
    if (interval <= 0.0 || !std::isfinite(value))
        return value;
    const double nearest = onGrid(value);
    if (!binding.changesStep((float)nearest, value))
        return nearest;
    // A stepped parameter whose step is wider than the grid: the next grid point towards the value
    // lies in its step (a coarse tune of +2 semitones is not shown, nor sent back, as +1).
    const double next = onGrid(nearest + (value > nearest ? interval : -interval));
    return binding.changesStep((float)next, value) ? nearest : next;
}

void QorlKnob::follow(float value)
{
    setValue(gridValueOf(value), juce::sendNotificationAsync);
    binding.shown((float)getValue());
}

void QorlKnob::update()
{
    follow(binding.read());
}

void QorlKnob::SetParameterFromFilter(int, float value, float)
{
    // While the player holds the knob, the engine's values do not move it; the bubble shows them.
    if (!isHeld())
        follow(value);
    if (popupDisplay != nullptr)
    {
        fillPopup();
        popupDisplay->repaint();
    }
}

void QorlKnob::sliderValueChanged(juce::Slider*)
{
    const auto value = (float)getValue();
    // An echo goes to the knob's own parameter only: the second one keeps what it holds (the other
    // oscillator kind's tuning of a slot is the player's to change, not the refresh's).
    const bool echo = binding.isEcho(value);
    binding.send(value);
    if (secondParameterIndex != -1 && !echo)
        binding.sendTo(secondParameterIndex, value);
}

void QorlKnob::startedDragging()
{
    binding.touched();
    binding.beginGesture();
}

void QorlKnob::stoppedDragging()
{
    binding.endGesture();
}

void QorlKnob::fillPopup()
{
    if (binding.isBound())
    {
        const auto* row = binding.getParameterInfo();
        popupDisplay->title = row != nullptr ? juce::String(row->displayLabel) : juce::String();
        popupDisplay->updatePosition(getTextFromValue(getValue(), binding.readMapped()));
    }
    else
    {
        popupDisplay->title = "Amount";
        popupDisplay->updatePosition(getTextFromValue(getValue(), 0.0));
    }
}

void QorlKnob::mouseDown(const juce::MouseEvent& event)
{
    held = true;
    juce::Slider::mouseDown(event); // starts the drag (and its gesture) before the bubble shows
    if (!popupDisplayEnabled)
        return;
    if (popupDisplay == nullptr)
    {
        popupDisplay = std::make_unique<QorlPopupDisplayComponent>(this);
        if (popupParent != nullptr)
            popupParent->addChildComponent(*popupDisplay);
        else
            popupDisplay->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    }
    popupDisplay->setVisible(true);
    fillPopup();
}

void QorlKnob::mouseUp(const juce::MouseEvent& event)
{
    juce::Slider::mouseUp(event);
    held = false;
    // The bubble goes with the release even when the switch was turned off while the knob was held.
    popupDisplay.reset();
}

void QorlKnob::mouseDoubleClick(const juce::MouseEvent&)
{
    const float reset = bipolar ? 0.5f : 0.0f;
    if (binding.isBound())
    {
        binding.forgetShown(); // the player's reset, even to the value shown
        binding.send(reset);   // the slider follows when the value comes back
        // The player's change reaches the second parameter too; the echo that follows does not.
        if (secondParameterIndex != -1)
            binding.sendTo(secondParameterIndex, reset);
    }
    else
        setValue(reset, juce::sendNotificationAsync);
}

void QorlKnob::resized()
{
    juce::Slider::resized();
    learn.controlResized();
}
