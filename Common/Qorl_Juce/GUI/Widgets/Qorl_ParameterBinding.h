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
    /** A user change: the editor's SetParameterFromEditor with `value`, unless unbound or not finite.
        Answers whether it was sent. The value comes back later through SetParameterFromFilter. */
    bool send(float value) const;
    /** Sends `value` under `index` instead (a control's second parameter), with the same checks. */
    bool sendTo(int index, float value) const;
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

    JUCE_DECLARE_NON_COPYABLE(QorlParameterBinding)
};
