/*
 * Lays out the controls of one oscillator and keeps the look of the width knob in step with the
 * chosen waveform. The look is decided in applyWidthRule, which SetParameterFromFilter calls with
 * a new waveform value and update calls with the value read from the editor. A change of the
 * panel's enablement goes through update as well, because the rule depends on both the waveform
 * and that state.
 */
#include "Common/GUI/Panels/Vemlo_AnalogOscillatorModule.h"

#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_ParameterBinding.h"
#include "GUI/Widgets/Qorl_WaveformSelectComponent.h"

#include <cmath>

namespace
{
using Kind = VemloOscillatorTuning::Kind;
constexpr int firstAnalogOscillator = 11;
constexpr int waveOffset = 0, widthOffset = 4;
constexpr int widthInput = 2;
} // namespace

// The oscillator number is initialised first because the parameter indices are worked out from it:
// module id 13 gives oscillator 2. The base constructor has already looked up moduleIdentifier
// when the knob and the tuning receive it.
AnalogOscillatorModule::AnalogOscillatorModule(QorlEditorInterface* editor, juce::String name, int moduleId)
    : VemloModuleComponent(editor, name, "Analog Oscillator", moduleId, false),
      oscillator(moduleId - firstAnalogOscillator),
      waveParameter(VemloOscillatorTuning::parameterOf(Kind::analog, oscillator, waveOffset)),
      widthKnob("Width", editor, VemloOscillatorTuning::parameterOf(Kind::analog, oscillator, widthOffset),
                moduleIdentifier, widthInput, 0, 1, true),
      tuning(editor, moduleIdentifier, Kind::analog, oscillator)
{
    widthLabel.setBounds(59, 31, 45, 10);
    addAndMakeVisible(widthLabel);
    widthKnob.knob->displayType = QorlKnob::percent;
    widthKnob.setTopleft(59, 46);
    if (oscillator == 0)
        widthKnob.setOpenAmountPopupPosition(2);
    addAndMakeVisible(widthKnob);
    tuning.addTo(*this);
    connectionSource = &tuning.output;
    waveformSwitch = std::make_unique<QorlWaveformSelectComponent>(editor, waveParameter, 23, 60);
    waveformSwitch->setBounds(5, 26, 25, 61);
    addAndMakeVisible(*waveformSwitch);

    QorlComponent* fading[] = { &tuning.getSwitch(), waveformSwitch.get(), &widthKnob,          &tuning.coarseKnob,
                                &tuning.fineKnob,    &widthLabel,          &tuning.coarseLabel, &tuning.fineLabel };
    for (QorlComponent* part : fading)
        addFadingComponent(part);
    waveBinding = std::make_unique<QorlParameterBinding>(*this, editor, waveParameter);
}

AnalogOscillatorModule::~AnalogOscillatorModule()
{
    waveBinding.reset();
    // The base class part outlives the tuning member, so its pointer to the tuning's output is
    // cleared before that member is destroyed.
    connectionSource = nullptr;
}

void AnalogOscillatorModule::applyWidthRule(float value)
{
    // 0 sine, 1 saw, 2 rectangle, 3 triangle: the nearest, ties to even (0.5 gives the rectangle).
    const int waveform = (int)std::nearbyint(value * 3.0f);
    // An earlier call for sine or saw may have left both parts frozen. They are released first, or
    // the opacity and enablement set below would not take hold.
    widthLabel.setIgnoreChange(false);
    widthKnob.setIgnoreChange(false);
    // A value of 1/3 rounds to 1 and leaves the knob dim, while 2/3 rounds to 2 and lights it if
    // the panel is enabled.
    const bool widthShapesTheWave = waveform >= 2;
    const bool lit = widthShapesTheWave && enablement;
    QorlComponent* widthParts[] = { &widthLabel, &widthKnob };
    for (QorlComponent* part : widthParts)
    {
        part->setOpacity(lit ? 1.0f : 0.0f);
        part->setEnablement(lit);
    }
    widthKnob.knob->bypassLook = !lit;
    if (!widthShapesTheWave)
    {
        // Frozen dim: the slot's fades and enablement must not light a control that does nothing.
        widthLabel.setIgnoreChange(true);
        widthKnob.setIgnoreChange(true);
    }
    widthLabel.repaint();
    widthKnob.repaint();
    widthKnob.knob->repaint();
}

// The rule reads the enablement member and not the argument, so that member must already hold the
// new state when this is called.
void AnalogOscillatorModule::moduleEnablementChanged(bool)
{
    update();
}

void AnalogOscillatorModule::setPopupDisplay(bool enabled, juce::Component* host)
{
    widthKnob.setQorlPopupDisplayEnabled(enabled, host);
    tuning.setPopupDisplay(enabled, host);
}

void AnalogOscillatorModule::update()
{
    applyWidthRule(editor->GetParameterFromFilter(waveParameter));
}

void AnalogOscillatorModule::SetParameterFromFilter(int index, float value, float)
{
    if (index == waveParameter)
        applyWidthRule(value);
}
