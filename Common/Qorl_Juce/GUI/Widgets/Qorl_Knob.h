#pragma once

#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_Component.h"
#include "GUI/Widgets/Qorl_MidiLearnOverlayHost.h"
#include "GUI/Widgets/Qorl_ParameterBinding.h"
#include "GUI/Widgets/Qorl_PopupDisplayComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The slider control of the widget library, the base of every knob and bar slider of the editor.
    Bound to a parameter, its slider value is the parameter's normalised value: every new value goes
    to the parameter (and to a second one when a panel sets it), a value from elsewhere moves it,
    and because it sends every change of its value, a value it is given comes back snapped to its
    interval (the parameter settles on the knob's grid). That echo is not the player's change: it
    marks nothing, reaches the first parameter only and never moves a stepped parameter into
    another step (the grid point shown is chosen within the value's step where one lies there).
    A drag is bracketed by one pair of host gestures when the row is automatable and reports the
    row's OSC path; a double-click resets to 0.5 (bipolar) or 0, the second parameter too; a bubble
    shows the value while the knob is held; in MIDI learn mode the overlay lies over it.

    The knob adds no drawing and sets no style, range or interval: the deriving control does (a
    bound knob needs the range 0..1). Unbound, it is a plain slider with the bubble and the reset,
    whose owner listens to it. Message thread only. */
class QorlKnob : public QorlComponent,
                 public juce::Slider,
                 public QorlGUIParameterListener,
                 public juce::Slider::Listener
{
public:
    /** How value texts are made (getTextFromValue). */
    enum DisplayType
    {
        mappedWithUnit = 0, ///< the value in real units with 3 decimals and the row's unit
        semitones = 1,      ///< an integer of the quantized range and " Semitones"
        percent = 2,        ///< value x 100 and " %"
        centred = 3,        ///< (value - 0.5) x 200, no unit
    };

    /** Unbound: registers nowhere and does not listen to its own slider. */
    QorlKnob(juce::String name, bool bipolar);
    /** Bound to `parameterIndex` through `editor` (lent, outlives the knob). */
    QorlKnob(juce::String name, QorlEditorInterface* editor, int parameterIndex, bool bipolar);
    ~QorlKnob() override;

    /** Display type 1 with the integer range min..max (a coarse tune knob uses -24..24). */
    void setDisplayTypeQuantized(int min, int max);
    /** Switches the bubble on or off; `parent` hosts it (null: the desktop). */
    void setQorlPopupDisplayEnabled(bool enabled, juce::Component* parent);
    /** A second parameter that receives every value the knob sends; -1 for none. */
    void setSecondParameterIndex(int index) noexcept { secondParameterIndex = index; }
    int getSecondParameterIndex() const noexcept { return secondParameterIndex; }

    using juce::Slider::getTextFromValue;
    /** The value text of the slider value `value` and the parameter's value in real units. */
    virtual juce::String getTextFromValue(double value, double mappedValue);

    bool isBipolar() const noexcept { return bipolar; }
    bool isBoundKnob() const noexcept { return binding.isBound(); }
    int getParameterIndex() const noexcept { return binding.getParameterIndex(); }
    ParameterInfo* getParameterInfo() const noexcept { return binding.getParameterInfo(); }
    int getCCNumber() const noexcept { return learn.getCCNumber(); }
    MidiLearnToggleButton* getMidiLearnButton() const noexcept { return learn.getOverlay(); }
    /** The bubble while the knob is held, else null. */
    QorlPopupDisplayComponent* getPopupDisplay() const noexcept { return popupDisplay.get(); }
    /** Whether a mouse button is down on the knob. */
    bool isHeld() const noexcept { return held || isMouseButtonDown(); }

    // QorlGUIParameterListener
    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool on) override { learn.setLearnMode(on); }
    void SetAssignedCC(int, int cc, bool repaint) override { learn.setAssigned(cc, repaint); }
    void removeAssignedCC(int, int, bool repaint) override { learn.removeAssigned(repaint); }
    void updateAssignedCC() override { learn.reloadAssigned(); }

    void sliderValueChanged(juce::Slider* slider) override;
    void valueChanged() override {}
    void startedDragging() override;
    void stoppedDragging() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void resized() override;

    /** How value texts are made: one of DisplayType; any other number counts as 0. A panel may set
        2 or 3 directly. */
    int displayType = mappedWithUnit;

protected:
    QorlEditorInterface* getEditor() const noexcept { return binding.getEditor(); }
    QorlParameterBinding& getBinding() noexcept { return binding; }

private:
    /** Title and text of the bubble from the current slider value. */
    void fillPopup();
    /** The slider value that shows the parameter value `value`: the nearest point of the interval,
        or, where that lies in another step of a stepped parameter, the next one in its step. */
    double gridValueOf(float value) const;
    /** Shows the engine's `value` on the grid; a changed slider sends it back as an echo. */
    void follow(float value);

    QorlParameterBinding binding;
    QorlMidiLearnOverlayHost learn;
    int secondParameterIndex = -1;
    int quantizedMin = 0, quantizedMax = 0;
    bool bipolar;
    bool held = false;
    bool popupDisplayEnabled = false;
    std::unique_ptr<QorlPopupDisplayComponent> popupDisplay;
    juce::Component* popupParent = nullptr;

    JUCE_DECLARE_NON_COPYABLE(QorlKnob)
};
