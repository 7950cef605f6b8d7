#pragma once

#include "GUI/Widgets/Qorl_MidiLearnToggleButton.h"

#include <memory>

struct ParameterInfo;

/** The MIDI-learn half of a bound, learnable control (a knob, a toggle, a combo box): it lays the
    overlay over the control while learn mode is on and the parameter's catalogue row is automatable,
    and keeps the controller number the editor reports. The control owns one and forwards its four
    learn operations of QorlGUIParameterListener to it:

        SetMidiLearnMode(on)            -> setLearnMode(on)
        SetAssignedCC(index, cc, r)     -> setAssigned(cc, r)
        removeAssignedCC(index, cc, r)  -> removeAssigned(r)
        updateAssignedCC()              -> reloadAssigned()

    The control and the editor must outlive the host; the overlay is the control's child and goes
    with the host. Message thread only. */
class QorlMidiLearnOverlayHost
{
public:
    /** `row` is the parameter's catalogue row (lent); a null row counts as not automatable. */
    QorlMidiLearnOverlayHost(juce::Component& control, QorlEditorInterface* editor, int parameterIndex,
                             const ParameterInfo* row);
    ~QorlMidiLearnOverlayHost();

    /** On: an overlay over the whole control (an existing one stays); off: the overlay goes. Nothing
        for a row that is not automatable. */
    void setLearnMode(bool on);
    /** Stores `cc` and hands it to the overlay, if any. */
    void setAssigned(int cc, bool repaint);
    /** The controller becomes none (-1), whatever was assigned. */
    void removeAssigned(bool repaint);
    /** Asks the MIDI processor for the parameter's controller and stores it. */
    void reloadAssigned();
    /** Keeps the overlay over the whole control; the control calls it from resized(). */
    void controlResized();

    int getCCNumber() const noexcept { return ccNumber; }
    MidiLearnToggleButton* getOverlay() const noexcept { return overlay.get(); }
    bool isLearnable() const noexcept { return learnable; }

private:
    juce::Component& control;
    QorlEditorInterface* editor;
    int parameterIndex;
    bool learnable;
    int ccNumber = -1;
    std::unique_ptr<MidiLearnToggleButton> overlay;

    JUCE_DECLARE_NON_COPYABLE(QorlMidiLearnOverlayHost)
};
