#pragma once

#include "GUI/Widgets/Qorl_ButtonDrawing.h"
#include "GUI/Widgets/Qorl_Component.h"
#include "GUI/Widgets/Qorl_ToggleButton.h"

/** The step sequencer's note switch, bound to one step's note parameter (on exactly at 1 when built
    or refreshed): while on a box with the word "note" cut out at (0, 0), while off the word alone
    at (1, 1), so the word stays in place; white at 0.3 x opacity + 0.2 (+ 0.7 under the mouse).
    Message thread only. */
class QorlNoteToggleButton : public QorlToggleButton, public QorlComponent
{
public:
    QorlNoteToggleButton(const juce::String& name, QorlEditorInterface* editor, int parameterIndex);
    ~QorlNoteToggleButton() override = default;

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Image noteInverted, note;

    JUCE_DECLARE_NON_COPYABLE(QorlNoteToggleButton)
};

/** A raised two-state switch bound to one parameter, captioned with the off or the on text of the
    state the engine reports (on above 0): the dual filter's "serial" / "parallel". The caption is
    the only sign of the state. Message thread only. */
class Qorl3DToggleButton : public QorlToggleButton, public QorlComponent
{
public:
    Qorl3DToggleButton(const juce::String& name, QorlEditorInterface* editor, int parameterIndex, juce::String offText,
                       juce::String onText);
    ~Qorl3DToggleButton() override = default;

    const juce::Font& getCaptionFont() const noexcept { return captionFont; }

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    Qorl3DButtonSkin skin;
    juce::Font captionFont;

    JUCE_DECLARE_NON_COPYABLE(Qorl3DToggleButton)
};
