#pragma once

#include "Common/GUI/Pages/Vemlo_OwnedChildren.h"
#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_Panel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ConnectionSource;
class KeyboardComponent;
class ModuleEnableButton;
class Qorl2dButton;
class QorlComponent;
class QorlEditorInterface;
class QorlKFEditor;
class VemloKnob;
class VemloSlider;

/** The "Keyboard" page: the arpeggiator on the left (its switch, sync, mode, rate, note length,
    octave shift, swing and hold), which fades out as a whole while the arpeggiator is off; in the
    middle the keyboard-follow curve editor over an on-screen keyboard; on the right the keyboard
    module's modulation sources, the two glide times with their curve resets and the pitch-bend
    range.

    Every control but the arpeggiator switch is bound to its own parameter; the page itself
    follows the switch's parameter (592): a click sets it and fades the arpeggiator area in or out
    in two 2 ms steps, and a report from elsewhere shows the end state at once unless a fade runs.
    Owns its children; the editor must outlive it. Message thread only. */
class VemloKeyboardPanel : public QorlPanel,
                           public juce::Button::Listener,
                           public QorlGUIParameterListener,
                           private juce::Timer
{
public:
    static constexpr int arpeggiatorEnabled = 592;
    static constexpr int fadeTickMs = 2;
    static constexpr float fadeStep = 0.5f;

    explicit VemloKeyboardPanel(QorlEditorInterface* editor);
    ~VemloKeyboardPanel() override;

    /** The curve editor, the four sliders and the three knobs show their bubbles in `host`. */
    void setPopupDisplayEnabled(bool enabled, juce::Component* host) override;
    /** The curve resets, and the arpeggiator switch (sets 592 and starts the fade). */
    void buttonClicked(juce::Button* button) override;
    /** The arpeggiator area's opacity, passed to its fading controls (repainted with `repaintNow`). */
    void setOpacity(float opacity, bool repaintNow);
    /** Switch and opacity from parameter 592 (exactly 0 is off). */
    void update() override;
    /** 592 only: the switch follows; the opacity too unless a fade runs. */
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool) override {}
    void SetAssignedCC(int, int, bool) override {}
    void removeAssignedCC(int, int, bool) override {}
    void updateAssignedCC() override {}
    /** One fade step. */
    void timerCallback() override;
    /** Fades the arpeggiator area in (from 0) or out (from 1). */
    void startFading(bool fadeIn);

    float getArpeggiatorOpacity() const noexcept { return opacity; }
    bool isFading() const noexcept { return fading; }
    ModuleEnableButton& getArpeggiatorSwitch() const noexcept { return *arpeggiatorSwitch; }
    /** The seven captions and seven controls that fade with the arpeggiator, in building order. */
    const std::vector<QorlComponent*>& getFadingControls() const noexcept { return fadingControls; }
    QorlKFEditor& getCurveEditor() const noexcept { return *curveEditor; }
    KeyboardComponent& getKeyboard() const noexcept { return *keyboard; }
    Qorl2dButton& getResetButton(int curve) const noexcept { return curve == 0 ? *resetCurve1 : *resetCurve2; }
    ConnectionSource& getSource(int index) const noexcept { return *sources[index]; }
    /** Rate, note length, shift and swing. */
    VemloSlider& getSlider(int index) const noexcept { return *sliders[index]; }
    /** Glide 1, glide 2 and the pitch-bend range. */
    VemloKnob& getKnob(int index) const noexcept { return *knobs[index]; }

    void paint(juce::Graphics& g) override;

private:
    void buildArpeggiator();
    void buildKeyboardFollow();
    void buildKeyboardModule();

    QorlEditorInterface* editor;
    VemloOwnedChildren children;
    ModuleEnableButton* arpeggiatorSwitch = nullptr;
    std::vector<QorlComponent*> fadingControls;
    std::vector<juce::Component*> fadingComponents;
    VemloSlider* sliders[4] = {};
    VemloKnob* knobs[3] = {};
    KeyboardComponent* keyboard = nullptr;
    QorlKFEditor* curveEditor = nullptr;
    ConnectionSource* sources[3] = {};
    Qorl2dButton* resetCurve1 = nullptr;
    Qorl2dButton* resetCurve2 = nullptr;
    float opacity = 1.0f;
    bool fadingIn = true;
    bool fading = false;

    JUCE_DECLARE_NON_COPYABLE(VemloKeyboardPanel)
};
