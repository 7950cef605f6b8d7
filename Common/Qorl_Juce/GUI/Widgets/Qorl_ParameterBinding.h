#pragma once

#include <juce_core/juce_core.h>

class QorlEditorInterface;
class QorlGUIParameterListener;
struct ParameterInfo;

/** The tie between one parameter-bound control and the editor: it registers the control with the
    editor under its parameter index (and under any further index the control follows), fetches the
    catalogue row, and is the control's one road for reading, sending and touching the parameter.
    The registrations last exactly as long as the binding: a control keeps its binding as a member,
    so they go before the component is torn down.

    An unbound binding (no editor) registers nothing, reads 0, sends nothing and brackets nothing;
    its control is read and listened to by its owner directly.

    A value that is not finite is never sent. Gestures are sent only when the row is automatable,
    and an end only after a begin, so a drag always gives one begin and one end or none.

    Echoes: a control that shows a value it was given (a refresh, a change from the engine) tells
    the binding with shown(). Until the player's next change, sending exactly that value is the
    control's echo, not the player's change: it goes to the editor as an echo, which applies it
    without marking the sound modified, and it is dropped when it would change what plays: a
    stepped parameter moved into another step, or a continuous one moved further than half of a
    knob's grid of a hundredth (a list's item far from the value). Echoes arrive from the controls' asynchronous
    change notifications, so they are told apart by value, not by the time they are sent.

    The editor and the control must outlive the binding. Message thread only. */
class QorlParameterBinding
{
public:
    /** Registers `control` under `parameterIndex` (0..599, for which a catalogue row exists) and
        fetches the row; with a null editor nothing is registered. */
    QorlParameterBinding(QorlGUIParameterListener& control, QorlEditorInterface* editor, int parameterIndex);
    /** Ends an open gesture, then removes every registration made. */
    ~QorlParameterBinding();

    /** Registers the control once more, under a further index (a second parameter it follows). */
    void follow(int index);

    bool isBound() const noexcept { return editor != nullptr; }
    QorlEditorInterface* getEditor() const noexcept { return editor; }
    int getParameterIndex() const noexcept { return parameterIndex; }
    /** The catalogue row (lent, valid while the editor exists), or null when unbound. */
    ParameterInfo* getParameterInfo() const noexcept { return parameterInfo; }
    /** Whether the row asks for gestures and MIDI learn. */
    bool isAutomatable() const noexcept;

    /** The normalised value the engine holds now; 0 when unbound. */
    float read() const;
    /** The value the engine holds now in real units; 0 when unbound. */
    float readMapped() const;
    /** A user change: the editor's SetParameterFromEditor with `value`, unless unbound or not finite;
        the echo of the value last shown goes as an echo instead (see above). Answers whether it
        was sent. The value comes back later through SetParameterFromFilter. */
    bool send(float value);
    /** Sends `value` under `index` instead (a control's second parameter) as the player's change,
        with the same checks. */
    bool sendTo(int index, float value);

    /** The control now shows `value` (the value it would send) because it was given it, not
        because the player moved it. */
    void shown(float value) noexcept;
    /** Forgets the value shown: the next send is the player's whatever its value (a reset). */
    void forgetShown() noexcept { shownValid = false; }
    /** Whether sending `value` now would be the echo of the value last shown. */
    bool isEcho(float value) const noexcept { return shownValid && value == shownValue; }
    /** Whether `a` and `b` lie in different steps of a stepped row, so that they play apart;
        always false for a continuous row and when unbound. */
    bool changesStep(float a, float b) const;
    /** The control was touched: the editor passes the row's OSC path to its OSC-text listeners. */
    void touched() const;

    /** Opens the gesture of a drag: begins it when the row is automatable and none is open. */
    void beginGesture();
    /** Ends the gesture opened by beginGesture, if any. */
    void endGesture();
    bool isGestureOpen() const noexcept { return gestureOpen; }

private:
    QorlGUIParameterListener& control;
    QorlEditorInterface* editor;
    int parameterIndex;
    ParameterInfo* parameterInfo = nullptr;
    juce::Array<int> followed;
    bool gestureOpen = false;
    float shownValue = 0.0f;
    bool shownValid = false;

    /** Whether the row's mapping plays whole steps. */
    bool isStepped() const noexcept;
    /** Whether the echo `value` would play otherwise than the engine's value does. */
    bool echoChangesSound(float value) const;

    JUCE_DECLARE_NON_COPYABLE(QorlParameterBinding)
};
