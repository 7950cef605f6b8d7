#pragma once

#include "Common/GUI/Pages/Vemlo_OwnedChildren.h"
#include "GUI/Widgets/Qorl_Panel.h"
#include "GUI/Widgets/Qorl_SliderLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Qorl2dButton;
class Qorl2dToggleButton;
class QorlBPMEditor;
class QorlEditorInterface;
struct VemloRandomizeSettings;
class VemloKnob;
class VemloSlider;

/** The "Settings" page: the voicing block (polyphony, unison voices bounded by the polyphony,
    legato, global detune, master tune), the sync block (host sync, preset tempo, economy mode),
    both bound to their parameters, and the randomizer: a "Randomize" button and four group
    columns (sources, modifiers, modulations, master effects), each with an on/off switch, a range
    slider and a preserve switch that write the preset manager's randomize settings directly.

    The settings are read once, when the page is built, and shown without notification; every
    later change of a randomizer control is written into them at once. Owns its controls. The
    editor (and its preset manager) must outlive the page. Message thread only. */
class VemloVoiceProgramPanel : public QorlPanel,
                               public SliderLabelListener,
                               public juce::Button::Listener,
                               public juce::Slider::Listener
{
public:
    static constexpr int numGroups = 4;

    explicit VemloVoiceProgramPanel(QorlEditorInterface* editor);
    ~VemloVoiceProgramPanel() override;

    /** The two knobs show their value bubbles in `host`, whatever `enabled` says. */
    void setPopupDisplayEnabled(bool enabled, juce::Component* host) override;
    /** The polyphony field's new value becomes the unison field's upper bound. */
    void valueChanged(QorlSliderLabel* field) override;
    /** "Randomize" randomizes the sound; a randomizer switch stores its state in its flag. */
    void buttonClicked(juce::Button* button) override;
    /** A range slider stores its value as its group's amount. */
    void sliderValueChanged(juce::Slider* slider) override;

    QorlSliderLabel& getPolyphonyField() const noexcept { return *polyphony; }
    QorlSliderLabel& getUnisonField() const noexcept { return *unison; }
    VemloKnob& getGlobalDetuneKnob() const noexcept { return *globalDetune; }
    VemloKnob& getMasterTuneKnob() const noexcept { return *masterTune; }
    Qorl2dButton& getRandomizeButton() const noexcept { return *randomizeButton; }
    Qorl2dToggleButton& getGroupSwitch(int group) const noexcept { return *groupSwitches[group]; }
    /** Group 0's is the preserve-tune switch, groups 1 to 3 have preserve-levels switches. */
    Qorl2dToggleButton& getPreserveSwitch(int group) const noexcept;
    VemloSlider& getRangeSlider(int group) const noexcept { return *rangeSliders[group]; }

    void paint(juce::Graphics& g) override;

private:
    /** Adds a white caption, fixed in colour. */
    void addCaption(const juce::String& name, const juce::String& text, juce::Justification justification,
                    float height, juce::Rectangle<int> bounds, juce::Colour colour);
    void buildVoicingAndSync();
    void buildRandomizer();
    void loadRandomizeSettings();
    /** The flag a randomizer switch writes, or null for any other button. */
    bool* flagOf(juce::Button* button) const;

    QorlEditorInterface* editor;
    QorlSliderLabel* polyphony = nullptr;
    QorlSliderLabel* unison = nullptr;
    VemloKnob* globalDetune = nullptr;
    VemloKnob* masterTune = nullptr;
    QorlBPMEditor* presetTempo = nullptr;
    VemloRandomizeSettings* randomizeSettings = nullptr;
    Qorl2dButton* randomizeButton = nullptr;
    Qorl2dToggleButton* preserveTune = nullptr;
    Qorl2dToggleButton* groupSwitches[numGroups] = {};
    Qorl2dToggleButton* preserveLevelSwitches[numGroups - 1] = {};
    VemloSlider* rangeSliders[numGroups] = {};
    VemloOwnedChildren children;

    JUCE_DECLARE_NON_COPYABLE(VemloVoiceProgramPanel)
};
