#pragma once

#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_Component.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Qorl3DArrowButton;
class QorlEditorInterface;
class QorlParameterBinding;
class VemloSlider;
class Wavetable;
class WavetableManager;
class WaveformSelector;

/** The small screen of a wavetable oscillator panel: the oscillator's wave drawn as the blend of
    its two wavetables, two buttons that name the wavetables and open the wavetable picker, and a
    vertical fader for the blend. It follows three parameters of its oscillator: wave 1's and wave
    2's wavetable (the index in the wavetable manager's list divided by 8191) and the blend.

    A wave shows nothing until a valid index arrives (the first update reads both parameters); an
    index the list does not have keeps the previous wavetable. A choice in the picker writes the
    wave's parameter; the value that comes back selects it again without writing anew.

    Owned by its panel; the editor (lent) outlives it. At most one picker is open at a time; the
    display owns and deletes it, and deletes it with itself. Message thread only. */
class WaveformComponent : public juce::Component,
                          public juce::Button::Listener,
                          public juce::ChangeListener,
                          public QorlGUIParameterListener,
                          public QorlComponent
{
public:
    /** Normalised value of list index n: n / 8191 (and back, rounded to the nearest index). */
    static constexpr float indexScale = 8191.0f;
    static constexpr int cellWidth = 60;
    static constexpr int cellHeight = 30;

    /** For oscillator 0..3 with its three parameter indices; `editor` is lent. */
    WaveformComponent(QorlEditorInterface* editor, int oscillator, int wave1Parameter, int wave2Parameter,
                      int blendParameter);
    ~WaveformComponent() override;

    /** Shows list index `index` for wave 0 or 1 (nothing for an index the list does not have);
        with `notify` also writes the wave's parameter. Does not repaint. */
    void SetCurrentWavetable(int wave, int index, bool notify);
    /** Deletes the open picker, if any (the picker asks for it). */
    void closeSelector();
    /** The fader's value bubble and its host. */
    void setPopupDisplayEnabled(bool enabled, juce::Component* host);

    /** The list index shown for wave 0 or 1; -1 before one was set. */
    int getCurrentIndex(int wave) const noexcept { return wave == 0 || wave == 1 ? currentIndex[wave] : -1; }
    Wavetable* getCurrentWavetable(int wave) const noexcept
    {
        return wave == 0 || wave == 1 ? currentWavetable[wave] : nullptr;
    }
    float getBlend() const noexcept { return blend; }
    int getOscillator() const noexcept { return oscillator; }
    QorlEditorInterface* getEditor() const noexcept { return editor; }
    WavetableManager* getWavetableManager() const noexcept { return manager; }
    /** The open picker, or null. */
    WaveformSelector* getSelector() const noexcept { return selector.get(); }
    Qorl3DArrowButton& getWaveButton(int wave) const noexcept { return wave == 0 ? *wave1Button : *wave2Button; }
    VemloSlider& getFader() const noexcept { return *fader; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    /** A wave button opens the picker for its wave (modal: returns once the picker closed). */
    void buttonClicked(juce::Button* button) override;
    /** The open picker's choice: its wave takes the pressed wavetable and writes its parameter. */
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool) override {}
    void SetAssignedCC(int, int, bool) override {}
    void removeAssignedCC(int, int, bool) override {}
    void updateAssignedCC() override {}

    void setOpacity(float alpha) override;
    void setEnablement(bool on) override;

private:
    /** The list index nearest to the normalised `value`. */
    static int indexOfValue(float value);

    QorlEditorInterface* editor;
    int oscillator;
    WavetableManager* manager;
    int currentIndex[2] = { -1, -1 };
    Wavetable* currentWavetable[2] = { nullptr, nullptr };
    int waveParameter[2];
    int blendParameter;
    float blend = 0.5f;
    std::unique_ptr<Qorl3DArrowButton> wave1Button, wave2Button;
    std::unique_ptr<VemloSlider> fader;
    juce::Image innerShadow, pixel;
    std::unique_ptr<QorlParameterBinding> binding; ///< made after the children, removed first
    std::unique_ptr<WaveformSelector> selector;    ///< last: goes first, while everything it uses is there

    JUCE_DECLARE_NON_COPYABLE(WaveformComponent)
};
