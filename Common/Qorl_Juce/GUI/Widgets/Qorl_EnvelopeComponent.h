#pragma once

#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_Component.h"
#include "GUI/Widgets/Qorl_MidiLearnSlots.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class EnvelopeNoteFeedback;
class QorlEditorInterface;
class QorlPopupDisplayComponent;
class QorlSynthesizerInterface;
struct ParameterInfo;

/** The graphic editor of one ADSR envelope: the envelope drawn as three shaped segments around a
    flat sustain, with four handles (attack peak, decay end, sustain, release end) that the player
    drags to set attack, decay, sustain and release, and up to 32 dots that show where each
    sounding voice is on it. The fifth parameter, the curve shape, bends the segments from straight
    (0) to cubic (1).

    A drag stores the handle's value (on the step grid) and sends it once per message-loop turn;
    the release sends a value still pending before the gesture ends. The handles follow the values
    the engine reports back. Geometry is fixed by the constructor's size.

    Owned by its envelope panel; registered with the editor for the five parameters from its
    constructor to its destructor. The editor and the synthesizer must outlive it. Message thread
    only; the panel's timer calls updateTracking. */
class EnvelopeComponent : public juce::Component,
                          public QorlGUIParameterListener,
                          public QorlComponent,
                          public juce::AsyncUpdater
{
public:
    static constexpr int attackHandle = 0, decayHandle = 1, sustainHandle = 2, releaseHandle = 3;
    static constexpr int numHandles = 4;
    static constexpr int numVoices = 32;

    /** `step` is the grid of dragged values (0 or less: none); `envelopeNumber` 0..4 names which of
        a voice's five envelopes the dots follow. */
    EnvelopeComponent(QorlEditorInterface* editor, juce::Colour curveColour, juce::Colour secondColour, float step,
                      int width, int height, int attackIndex, int decayIndex, int sustainIndex, int releaseIndex,
                      int snapIndex, int envelopeNumber);
    ~EnvelopeComponent() override;

    /** Whether a press shows a value bubble, and the component that hosts it (null: the desktop). */
    void setPopupDisplayEnabled(bool enabled, juce::Component* host);
    /** Off hides every dot at once; on shows nothing until the next updateTracking. */
    void setTrackingEnabled(bool on);
    /** Places a dot for every voice whose envelope level is in (0, 1] and hides the others. */
    void updateTracking();

    void setAttack(float value, float mappedValue, bool);
    void setDecay(float value, float mappedValue, bool);
    void setSustain(float value, float mappedValue, bool);
    void setRelease(float value, float mappedValue, bool);
    void setSnap(float value, float, bool) { snap = value; }

    /** Where handle 0..3 sits. */
    juce::Point<float> getHandlePosition(int handle) const;
    /** -1 none, else the handle held. */
    int getDraggedHandle() const noexcept { return draggedHandle; }
    float getValue(int handle) const;
    float getSnap() const noexcept { return snap; }
    EnvelopeNoteFeedback& getDot(int voice) const { return *noteFeedbacks[(size_t)voice]; }
    QorlPopupDisplayComponent* getPopup() const noexcept { return popup.get(); }
    MidiLearnToggleButton* getLearnOverlay(int handle) const { return learn.getOverlay(handle); }
    int getCCNumber(int handle) const { return learn.getCCNumber(handle); }

    /** The mapped value with three decimals, a blank and the row's unit. */
    static juce::String getTextFromValue(const ParameterInfo* info, double mappedValue);
    /** On the step grid, limited to 0..1. */
    double constrainedValue(double value) const;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool on) override { learn.setLearnMode(on); }
    void SetAssignedCC(int index, int cc, bool repaint) override { learn.setAssigned(index, cc, repaint); }
    void removeAssignedCC(int index, int, bool repaint) override { learn.removeAssigned(index, repaint); }
    void updateAssignedCC() override { learn.reloadAssigned(); }

    /** Sends the dragged handle's stored value, then repaints. */
    void handleAsyncUpdate() override;

private:
    void calculateCoords();
    /** The top-left corner of a voice's dot for its envelope `level` in envelope state `state`. */
    void getVoicePosition(float level, float state, float& x, float& y) const;
    float attackLevel(float t) const;
    float decayLevel(float t) const;
    float releaseLevel(float t) const;
    float yOfLevel(float level) const;
    int indexOf(int handle) const;
    ParameterInfo* rowOf(int handle) const;
    /** The popup shows handle `handle`'s row with `mappedValue`, if there is a popup. */
    void showInPopup(int handle, double mappedValue);

    QorlEditorInterface* editor;
    QorlSynthesizerInterface* synthesizer;
    int attackIndex, decayIndex, sustainIndex, releaseIndex, snapIndex;
    float attack = 1.0f, decay = 1.0f, sustain = 0.5f, release = 1.0f;
    float snap = 0.0f;
    ParameterInfo* attackInfo = nullptr;
    ParameterInfo* decayInfo = nullptr;
    ParameterInfo* sustainInfo = nullptr;
    ParameterInfo* releaseInfo = nullptr;
    ParameterInfo* snapInfo = nullptr;
    juce::Colour curveColour;
    juce::Colour secondColour;
    int handleRadius, leftMargin, topMargin, curveHeight, drawWidth, segmentWidth;
    float attackX = 0.0f, decayX = 0.0f, sustainY = 0.0f, sustainEndX = 0.0f, releaseX = 0.0f;
    int draggedHandle = -1;
    float step;
    juce::Image shadowImage;
    bool popupEnabled = false;
    juce::Component* popupHost = nullptr;
    std::unique_ptr<QorlPopupDisplayComponent> popup;
    std::array<std::unique_ptr<EnvelopeNoteFeedback>, numVoices> noteFeedbacks;
    int envelopeNumber;
    QorlMidiLearnSlots learn;

    JUCE_DECLARE_NON_COPYABLE(EnvelopeComponent)
};
