/*
 * Builds, places and hands out the tuning controls that both kinds of oscillator panel use. The
 * constructor binds each knob to the parameter of its own kind and to the matching one of the
 * other kind. A panel then calls addTo to take the controls in as children, and reaches the switch
 * through getSwitch, whichever form it has.
 */
#include "Common/GUI/Panels/Vemlo_OscillatorTuning.h"

#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_ToggleButton.h"

namespace
{
using Kind = VemloOscillatorTuning::Kind;

Kind otherKind(Kind kind)
{
    return kind == Kind::analog ? Kind::wavetable : Kind::analog;
}

// Where the amount popups of oscillator 1's knobs open: beside them, so they stay on the editor.
constexpr int firstOscillatorPopupPosition = 2;
} // namespace

// The initialisers use the argument oscillatorIndex because the member `oscillator` is declared
// last and so is not yet set when the knobs are built.
VemloOscillatorTuning::VemloOscillatorTuning(QorlEditorInterface* editor, ModuleIdentifierBase* module, Kind kind,
                                             int oscillatorIndex)
    : coarseKnob("Coarse", editor, coarseOf(kind, oscillatorIndex), module, 0, 3, 3, true),
      fineKnob("Fine", editor, fineOf(kind, oscillatorIndex), module, 1, 0, 1, true), output(editor, module, 0),
      oscillator(oscillatorIndex)
{
    coarseKnob.knob->setDisplayTypeQuantized(-24, 24);
    // For analog oscillator 2 the knob's own index is 56 + 12 + 1 = 69 and the second one 28 + 14
    // + 3 = 45; the fine knob takes 70 and 46.
    coarseKnob.knob->setSecondParameterIndex(coarseOf(otherKind(kind), oscillator));
    fineKnob.setRange(0.0f, 1.0f, 0.001f);
    fineKnob.knob->displayType = QorlKnob::centred;
    fineKnob.knob->setSecondParameterIndex(fineOf(otherKind(kind), oscillator));

    // Exactly one of syncSub and sub is created; addTo and both switch getters rely on that when
    // they dereference sub after finding syncSub null.
    if (hasSync(oscillator))
        syncSub = std::make_unique<VemloDualToggleButton>(editor, syncOf(kind, oscillator), subOf(kind, oscillator),
                                                          "Sync", "Sub");
    else
        sub = std::make_unique<VemloToggleButton>("Sub", editor, subOf(kind, oscillator), 0);
}

// Defined here because the header only forward-declares the toggle classes, and unique_ptr needs
// the complete types to delete them.
VemloOscillatorTuning::~VemloOscillatorTuning() = default;

void VemloOscillatorTuning::addTo(juce::Component& panel)
{
    coarseLabel.setBounds(125, 18, 58, 10);
    coarseKnob.setTopleft(125, 33);
    fineLabel.setBounds(205, 31, 45, 10);
    fineKnob.setTopleft(205, 46);
    if (oscillator == 0)
    {
        coarseKnob.setOpenAmountPopupPosition(firstOscillatorPopupPosition);
        fineKnob.setOpenAmountPopupPosition(firstOscillatorPopupPosition);
    }
    output.setBounds(273, 45, 24, 24);
    if (syncSub != nullptr)
        syncSub->setTopleft(214, 5);
    else
        sub->setTopleft(254, 5);
    // Children are added by reference, so the panel does not own them.
    juce::Component* children[] = { &coarseLabel, &coarseKnob, &fineLabel, &fineKnob, &output, &getSwitchComponent() };
    for (juce::Component* child : children)
        panel.addAndMakeVisible(*child);
}

void VemloOscillatorTuning::setPopupDisplay(bool enabled, juce::Component* host)
{
    coarseKnob.setQorlPopupDisplayEnabled(enabled, host);
    fineKnob.setQorlPopupDisplayEnabled(enabled, host);
}

QorlComponent& VemloOscillatorTuning::getSwitch() const
{
    // The two switch classes differ, so each branch is cast to the shared base to give the
    // conditional one type.
    return syncSub != nullptr ? static_cast<QorlComponent&>(*syncSub) : static_cast<QorlComponent&>(*sub);
}

juce::Component& VemloOscillatorTuning::getSwitchComponent() const
{
    return syncSub != nullptr ? static_cast<juce::Component&>(*syncSub) : static_cast<juce::Component&>(*sub);
}
