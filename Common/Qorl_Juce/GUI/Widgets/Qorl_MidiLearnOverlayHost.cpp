/*
 * Creates and destroys one control's learn overlay as learn mode switches, while the controller
 * number is kept here and outlasts each overlay. A number reported while no overlay exists waits
 * in ccNumber and goes to the next overlay's constructor. Removal and reload both end in
 * setAssigned, so the stored number and the overlay change together.
 */
#include "GUI/Widgets/Qorl_MidiLearnOverlayHost.h"

#include "Editor/Qorl_EditorInterface.h"
#include "Parameters/ParameterInfo.h"
#include "Synthesizer/MidiMessageProcessorInterface.h"

QorlMidiLearnOverlayHost::QorlMidiLearnOverlayHost(juce::Component& owner, QorlEditorInterface* editorInterface,
                                                   int index, const ParameterInfo* row)
    : control(owner), editor(editorInterface), parameterIndex(index), learnable(row != nullptr && row->automatable != 0)
{
}

QorlMidiLearnOverlayHost::~QorlMidiLearnOverlayHost() = default;

void QorlMidiLearnOverlayHost::setLearnMode(bool on)
{
    if (!learnable)
        return;
    if (!on)
    {
        // Deleting the overlay also detaches it from the control, because a JUCE component leaves
        // its parent when destroyed.
        overlay.reset();
        return;
    }
    if (overlay != nullptr)
        return;
    overlay = std::make_unique<MidiLearnToggleButton>(editor, parameterIndex, ccNumber, juce::String());
    overlay->setBounds(control.getLocalBounds());
    control.addAndMakeVisible(*overlay);
}

void QorlMidiLearnOverlayHost::setAssigned(int cc, bool repaint)
{
    ccNumber = cc;
    if (overlay != nullptr)
        overlay->setCCNumber(cc, repaint);
}

void QorlMidiLearnOverlayHost::removeAssigned(bool repaint)
{
    setAssigned(-1, repaint);
}

void QorlMidiLearnOverlayHost::reloadAssigned()
{
    // Stays -1, meaning none, when there is no editor or processor to ask.
    int cc = -1;
    if (editor != nullptr)
        if (auto* midi = editor->getMidiMessageProcessorInterface())
            midi->getAttachedCCforParamId(parameterIndex, cc);
    setAssigned(cc, true);
}

void QorlMidiLearnOverlayHost::controlResized()
{
    if (overlay != nullptr)
        overlay->setBounds(control.getLocalBounds());
}
