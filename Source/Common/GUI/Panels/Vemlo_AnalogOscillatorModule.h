#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_OscillatorTuning.h"
#include "Editor/Qorl_GUIParameterListener.h"

#include <memory>

class QorlParameterBinding;
class QorlWaveformSelectComponent;

/** The panel of one analog oscillator (module ids 11..14, oscillator slots 1..4), the first kind of
    an oscillator slot: the four-way waveform switch, the pulse-width knob, the tuning shared with
    the slot's wavetable panel (VemloOscillatorTuning) and the output socket.

    The pulse width only shapes the rectangle and the triangle: for sine and saw the width knob and
    its caption are dimmed, disabled, shown in the bypass look and frozen against the slot's fades;
    for rectangle and triangle they follow the panel (lit while it is enabled). The panel follows its
    waveform parameter for that; the controls write their own parameters.

    Made by the oscillator slot, which owns it. Message thread only. */
class AnalogOscillatorModule : public VemloModuleComponent, public QorlGUIParameterListener
{
public:
    AnalogOscillatorModule(QorlEditorInterface* editor, juce::String name, int moduleId);
    ~AnalogOscillatorModule() override;

    /** The width rule for the waveform value `value` (0 sine, 1/3 saw, 2/3 rectangle, 1 triangle,
        the nearest of them). */
    void applyWidthRule(float value);

    void moduleEnablementChanged(bool enabled) override;
    void setPopupDisplay(bool enabled, juce::Component* host) override;

    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool) override {}
    void SetAssignedCC(int, int, bool) override {}
    void removeAssignedCC(int, int, bool) override {}
    void updateAssignedCC() override {}

    int getOscillator() const noexcept { return oscillator; }
    VemloLabel& getWidthLabel() noexcept { return widthLabel; }
    VemloModKnob& getWidthKnob() noexcept { return widthKnob; }
    VemloOscillatorTuning& getTuning() noexcept { return tuning; }
    QorlWaveformSelectComponent& getWaveformSwitch() const noexcept { return *waveformSwitch; }

private:
    const int oscillator;
    const int waveParameter;
    VemloLabel widthLabel { "Width", "Width", juce::Justification::centred, 10.0f };
    VemloModKnob widthKnob;
    VemloOscillatorTuning tuning;
    std::unique_ptr<QorlWaveformSelectComponent> waveformSwitch;
    std::unique_ptr<QorlParameterBinding> waveBinding; ///< made last, removed first

    JUCE_DECLARE_NON_COPYABLE(AnalogOscillatorModule)
};
