#pragma once

#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_ParameterBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The tempo field: a small framed number of beats per minute, changed by vertical drag, coarsely
    (1 BPM per pixel) when grabbed on its left half and finely (0.01 BPM per pixel) on its right
    half. Unlike every other control it sends and receives the tempo itself, 0..320 in steps of
    0.01, not a normalised value (its parameter's curve passes the value through). It shows the
    whole part of the tempo and shows nothing in MIDI learn mode.

    It starts from the engine's value, read when it is built. Message thread only. */
class QorlBPMEditor : public juce::Component, public QorlGUIParameterListener
{
public:
    QorlBPMEditor(QorlEditorInterface* editor, int parameterIndex);
    ~QorlBPMEditor() override = default;

    /** `x` on the tempo grid and within 0..320. */
    static double constrainedValue(double x);

    float getValue() const noexcept { return value; }
    bool isFineMode() const noexcept { return fineMode; }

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
    QorlParameterBinding binding;
    float value;
    float dragStartValue = 0.0f;
    bool fineMode = false;
    bool dragging = false;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE(QorlBPMEditor)
};
