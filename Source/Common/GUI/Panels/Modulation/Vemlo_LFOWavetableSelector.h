#pragma once

#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_Component.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LFOMixComponent;
class LFOTableSelector;
class LFOWavetableNameButton;
class MidiLearnToggleButton;
class QorlEditorInterface;
class VemloSlider;

/** The display in the middle of an LFO panel. Each LFO crossfades two of sixteen fixed shapes: the
    left part shows wave 1 above and wave 2 below, each at its phase; a small arrow at the top
    right of each opens the shape picker; dragging a shape sideways moves its phase (half the
    area's width is one cycle, wrapping); a vertical fader sets the crossfade; the right part shows
    the mixed wave and where the LFO plays. A double-click resets a phase to 0 or the mix to 0.5.

    A shape choice w travels as w / 8191 and is read back as the nearest integer of value x 8191
    (one outside 0..15 is ignored). A phase drag is one change gesture; its values are written once
    per message-loop turn and the last one on release, before the gesture ends.

    Registered with the editor for both shapes, both phases and the mix from construction to
    destruction; owns its buttons, fader, mix display and the open picker (which closes with it).
    The editor outlives it. Message thread only. */
class LFOWavetableSelector : public juce::Component,
                             public juce::Button::Listener,
                             public QorlGUIParameterListener,
                             public QorlComponent,
                             public juce::AsyncUpdater
{
public:
    static constexpr int numChoices = 2;
    /** The scale of the shape parameters: a choice w is sent as w / waveScale. */
    static constexpr float waveScale = 8191.0f;

    LFOWavetableSelector(QorlEditorInterface* editor, int lfoNumber, juce::Colour colour, int wave1Index,
                         int wave2Index, int phase1Index, int phase2Index, int mixIndex);
    ~LFOWavetableSelector() override;

    /** Shows shape `wave` (0..15; any other is ignored) for `choice` (0 or 1) and, with `notify`,
        writes it to the choice's shape parameter. Repaints nothing: the change that comes back does. */
    void SetCurrentWavetable(int choice, int wave, bool notify);
    /** Value bubble of the fader, hosted by `host`. */
    void setPopupDisplayEnabled(bool enabled, juce::Component* host);
    /** The play position on the engine's 0..255 scale; with `repaint`, the mix display repaints. */
    void setCurrentPosition(float position, bool repaint);
    /** Deletes the open picker, if any. The picker calls it as its last act. */
    void closePicker();
    /** Where the picker of `choice` opens, in the editor's coordinates. */
    juce::Point<int> pickerPosition(int choice) const;

    /** Strokes `count` points of `table` (count + 1 floats) across (x0, y0, w, h), starting at
        `phase` of the cycle, 1.5 pixels wide in the current colour; nothing without a table. */
    static void drawWave(juce::Graphics& g, const float* table, int count, float phase, float x0, float y0, float w,
                         float h);
    /** The shape of a parameter value, or -1 when it names none. */
    static int waveOf(float value);

    int getCurrentWave(int choice) const { return currentWave[choice & 1]; }
    float getPhase(int choice) const { return phase[choice & 1]; }
    float getMix() const noexcept { return mix; }
    /** -1 none, 0 wave 1's phase, 1 wave 2's phase. */
    int getDraggedChoice() const noexcept { return draggedChoice; }
    /** The width of a shape area. */
    int getHalf() const noexcept { return half; }
    LFOTableSelector* getPicker() const noexcept { return picker.get(); }
    LFOMixComponent& getMixDisplay() const noexcept { return *mixDisplay; }
    VemloSlider& getFader() const noexcept { return *fader; }
    juce::Button& getWaveButton(int choice) const;
    MidiLearnToggleButton* getLearnOverlay(int choice) const { return learnButtons[choice & 1].get(); }
    int getCCNumber(int choice) const { return assignedCC[choice & 1]; }

    // QorlGUIParameterListener
    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool on) override;
    void SetAssignedCC(int index, int cc, bool repaint) override;
    void removeAssignedCC(int index, int cc, bool repaint) override;
    void updateAssignedCC() override;

    void setOpacity(float opacity) override;
    void setEnablement(bool enabled) override;

    /** Writes the dragged phase, then repaints. */
    void handleAsyncUpdate() override;
    void buttonClicked(juce::Button* button) override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

private:
    /** The choice whose phase parameter is `index`, or -1. */
    int phaseChoiceOf(int index) const noexcept;
    void applyWaveValue(int choice, float value);
    void applyPhase(int choice, float value);

    QorlEditorInterface* editor;
    juce::Colour colour;
    juce::Font font;
    int lfoNumber;
    int waveIndex[numChoices];
    int mixIndex;
    int phaseIndex[numChoices];
    int currentWave[numChoices] = { 0, 1 };
    const float* table[numChoices] = { nullptr, nullptr };
    float mix = 0.5f;
    float phase[numChoices] = { 0.0f, 0.0f };
    std::unique_ptr<LFOWavetableNameButton> waveButtons[numChoices];
    std::unique_ptr<VemloSlider> fader;
    std::unique_ptr<LFOMixComponent> mixDisplay;
    int half = 0;
    int draggedChoice = -1;
    int lastMouseX = 0;
    juce::Image shadowImage, moveArrowImage;
    std::unique_ptr<LFOTableSelector> picker;
    std::unique_ptr<MidiLearnToggleButton> learnButtons[numChoices];
    int assignedCC[numChoices] = { -1, -1 };

    JUCE_DECLARE_NON_COPYABLE(LFOWavetableSelector)
};
