/*
 * Runs the learn overlay as a small state machine built on its toggle state and timer: a click
 * sets the toggle, starts the pulse and registers the overlay with the editor, and deselect undoes
 * the first two. The overlay listens to itself and to its remove button, so both kinds of click
 * arrive in buttonClicked. The constructor and setCCNumber keep one rule: the remove button exists
 * only while ccNumber is not -1.
 */
#include "GUI/Widgets/Qorl_MidiLearnToggleButton.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "Synthesizer/MidiMessageProcessorInterface.h"

namespace
{
constexpr int pulsePeriodMs = 100;
} // namespace

MidiLearnToggleButton::MidiLearnToggleButton(QorlEditorInterface* editorInterface, int index, int cc, juce::String text)
    : juce::Button("MidiLearnToggleButton"), editor(editorInterface), parameterIndex(index), ccNumber(cc),
      font(QorlLookAndFeel::getDefaultFontManager().GetEnvelopeFont()), label(text)
{
    setAlwaysOnTop(true);
    addListener(this);
    if (ccNumber != -1)
        createRemoveButton();
}

MidiLearnToggleButton::~MidiLearnToggleButton()
{
    stopTimer();
}

void MidiLearnToggleButton::createRemoveButton()
{
    removeButton = std::make_unique<MidiLearnRemoveButton>();
    removeButton->setBounds(1, 1, 7, 7);
    removeButton->addListener(this);
    addAndMakeVisible(*removeButton);
}

void MidiLearnToggleButton::deselect()
{
    setToggleState(false, juce::dontSendNotification);
    stopTimer();
}

void MidiLearnToggleButton::setCCNumber(int cc, bool repaintNow)
{
    ccNumber = cc;
    // A change from one controller to another, say 74 to 7, matches neither branch and keeps the
    // existing remove button.
    if (ccNumber != -1 && removeButton == nullptr)
        createRemoveButton();
    else if (ccNumber == -1 && removeButton != nullptr)
        removeButton.reset();
    if (repaintNow)
        repaint();
}

void MidiLearnToggleButton::buttonClicked(juce::Button* button)
{
    if (button == this)
    {
        // Only deselect() or the end of learn mode leaves the waiting state; the overlay keeps
        // waiting after a controller was learned, so the next one moved replaces it.
        if (getToggleState())
            return;
        setToggleState(true, juce::dontSendNotification);
        startTimer(pulsePeriodMs);
        if (editor != nullptr)
            editor->setParamIndexWaitingForMidiLearn(this, parameterIndex);
        return;
    }
    if (button == removeButton.get())
    {
        // The number and the button change when the removal comes back from the MIDI processor.
        if (editor != nullptr)
            if (auto* midi = editor->getMidiMessageProcessorInterface())
                midi->removeParamToMidiCCMapping(ccNumber, parameterIndex);
        // While the overlay waits, the next timer step repaints it anyway.
        if (!isTimerRunning())
            repaint();
    }
}

void MidiLearnToggleButton::timerCallback()
{
    // The step that crosses a limit is kept and only the direction turns, so the value can pass
    // 0.5 or 0.2 by up to 0.05. The first rise, from 0.1, takes eight or nine steps, a little
    // under a second.
    pulseAlpha += pulseRising ? 0.05f : -0.05f;
    if (pulseAlpha > 0.5f)
        pulseRising = false;
    else if (pulseAlpha < 0.2f)
        pulseRising = true;
    repaint();
}

void MidiLearnToggleButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setColour(VEMLO_YELLOW.withAlpha(getTintAlpha()));
    g.fillAll();
    const auto bounds = getLocalBounds();
    g.setFont(font);
    g.setColour(juce::Colours::black);
    if (label.isNotEmpty())
        g.drawFittedText(label, bounds, juce::Justification::centred, 2, 0.7f);
    if (ccNumber != -1)
        g.drawFittedText("CC" + juce::String(ccNumber), bounds, juce::Justification::centredBottom, 4, 1.0f);
}
