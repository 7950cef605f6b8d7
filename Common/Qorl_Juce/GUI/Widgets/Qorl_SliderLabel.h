#pragma once

#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_ParameterBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

class QorlSliderLabel;

/** Hears the value changes of a slider label. Message thread only. */
class SliderLabelListener
{
public:
    /** The label's value changed by a drag, or was lowered by a new upper bound. */
    virtual void valueChanged(QorlSliderLabel* label) = 0;

protected:
    ~SliderLabelListener() = default;
};

/** A number field edited by dragging up and down: the value of a small stepped range (a voice count
    1..32) in a thin rounded frame, one step per 5 pixels of vertical drag. Bound, it sends the value
    normalised to its range and shows what comes back; it may take its upper bound from a second
    parameter, so that one field never exceeds another (unison bounded by the voice count). An
    unbound label tells its SliderLabelListeners instead. A label whose range is empty sends
    nothing. It shows nothing in MIDI learn mode.

    The owner calls setRange before the label is used. Message thread only. */
class QorlSliderLabel : public juce::Component, public QorlGUIParameterListener
{
public:
    /** Unbound: registers nowhere and tells its listeners. */
    explicit QorlSliderLabel(juce::String name);
    /** Bound to `parameterIndex`. */
    QorlSliderLabel(juce::String name, QorlEditorInterface* editor, int parameterIndex);
    /** Bound to `parameterIndex`, its upper bound following `maxParameterIndex`. */
    QorlSliderLabel(juce::String name, QorlEditorInterface* editor, int parameterIndex, int maxParameterIndex);
    ~QorlSliderLabel() override = default;

    /** Range and step (0 or less: no stepping); the upper bound becomes `max`. The value stays. */
    void setRange(float min, float max, float step, bool unused);
    /** A new upper bound; a value above it is lowered to it and reported as a drag change is. */
    void setMax(float bound);
    /** The value normalised to the range. */
    float getSteppedFloatValue() const;
    /** Adds `listener` unless it is there already. */
    void addSliderLabelListener(SliderLabelListener* listener) { listeners.addIfNotAlreadyThere(listener); }
    void removeSliderLabelListener(SliderLabelListener* listener) { listeners.removeFirstMatchingValue(listener); }
    virtual void shouldNotifyListeners(bool notify) { notifyListeners = notify; }

    /** The stepped value of the candidate `x` within the range (the upper bound at or past its end). */
    double constrainedValue(double x) const;

    float getValue() const noexcept { return value; }
    float getUpperBound() const noexcept { return upperBound; }

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    // QorlGUIParameterListener: the learn operations show nothing.
    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool) override {}
    void SetAssignedCC(int, int, bool) override {}
    void removeAssignedCC(int, int, bool) override {}
    void updateAssignedCC() override {}

private:
    /** Tells the listeners (when asked to) and sends the normalised value (when bound). */
    void changed();

    QorlParameterBinding binding;
    float rangeMin = 0.0f;
    float rangeMax = 1.0f;
    float stepSize = 0.1f;
    float upperBound = 1.0f;
    float value = 0.0f;
    int maxParameterIndex = -1;
    float dragStartValue = 0.0f;
    bool notifyListeners;
    bool dragging = false;
    juce::Array<SliderLabelListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE(QorlSliderLabel)
};
