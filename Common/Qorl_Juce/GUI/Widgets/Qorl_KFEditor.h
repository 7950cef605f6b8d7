#pragma once

#include "Editor/Qorl_GUIParameterListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KeyboardComponent;
class QorlEditorInterface;
class QorlPopupDisplayComponent;

/** The editor of the keyboard-follow module's two mapping curves, drawn over the on-screen keyboard:
    each curve has five points, each point a note (where on the keyboard it sits) and a value (the
    curve's output there), both whole numbers 0..127 stored normalised. The first point stays on the
    lowest note and the last on the highest; the middle ones sit over their keys and keep at least
    one note between neighbours. Every change goes to two parameter sets at once (the note voices'
    module and the modulation voice's); only the first set is followed.

    A drag stores the point's note and value and sends them once per message-loop turn (both, to
    both sets); the release sends what is still pending. The point moves when the values come back.

    Owned by the keyboard page, which sets the 40 indices and then registers it; it unregisters in
    its destructor. The editor and the keyboard must outlive it. Message thread only. */
class QorlKFEditor : public juce::Component, public QorlGUIParameterListener, public juce::AsyncUpdater
{
public:
    static constexpr int numCurves = 2;
    static constexpr int numPoints = 5;
    static constexpr int noteAxis = 0, valueAxis = 1;

    struct CurvePoint
    {
        float noteNumber = 0.0f;  ///< whole number 0..127
        float valueNumber = 0.0f; ///< whole number 0..127
        float note = 0.0f;        ///< normalised
        float value = 0.0f;       ///< normalised
        float x = 0.0f, y = 0.0f; ///< the point's centre
    };

    /** `keyWidth` is the keyboard's white-key width; the trailing integers are not used. */
    QorlKFEditor(QorlEditorInterface* editor, KeyboardComponent* keyboard, juce::Colour firstColour,
                 juce::Colour curve0Colour, juce::Colour curve1Colour, float keyWidth, int, int);
    ~QorlKFEditor() override;

    /** One bound index: `axis` 0 the point's note, 1 its value. */
    void SetParamIndex(int curve, int point, int axis, int index);
    /** One index of the second set, written with the same values and not followed. */
    void SetExtraParamIndex(int curve, int point, int axis, int index);
    /** Registers for the 20 indices of the first set, note before value, curve by curve. */
    void registerAsListener();
    void unregisterAsListener();
    /** Sends curve 0's diagonal or curve 1's flat line at 0.5, first set then second set. */
    void resetCurve(int curve);
    void setPopupDisplayEnabled(bool enabled, juce::Component* host);

    const CurvePoint& getPoint(int curve, int point) const { return points[curve][point]; }
    int getSelectedCurve() const noexcept { return selectedCurve; }
    int getSelectedPoint() const noexcept { return selectedPoint; }
    float getPointRadius() const noexcept { return pointRadius; }
    QorlPopupDisplayComponent* getPopup() const noexcept { return popup.get(); }
    /** "C-1" for note 0 up to "B9" for 131. */
    static const juce::String& getNoteName(int note);

    void setNote(int curve, int point, float value, bool recalculate);
    void setValue(int curve, int point, float value, bool recalculate);
    void calculatePointsPosition(int curve, int point);
    /** Where a middle point over `note` sits: the key's left edge and an offset by its class. */
    float getXForValue(int note) const;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool) override {}
    void SetAssignedCC(int, int, bool) override {}
    void removeAssignedCC(int, int, bool) override {}
    void updateAssignedCC() override {}

    /** Sends the held point's note and value to both sets, then repaints. */
    void handleAsyncUpdate() override;

private:
    static void InitializeNoteText();
    void showPointInPopup(int point, const CurvePoint& p);

    static juce::StringArray mNoteText;

    KeyboardComponent* keyboard;
    QorlEditorInterface* editor;
    juce::Colour firstColour;
    int selectedCurve = -1, selectedPoint = -1;
    bool mousePressed = false;
    int paramIndices[numCurves][numPoints][2] = {};
    int extraParamIndices[numCurves][numPoints][2] = {};
    juce::Colour curveColours[numCurves];
    CurvePoint points[numCurves][numPoints];
    float keyWidth;
    float pointRadius;
    float drawWidth = 0.0f, drawHeight = 0.0f;
    bool popupEnabled = false;
    juce::Component* popupHost = nullptr;
    std::unique_ptr<QorlPopupDisplayComponent> popup;
    bool dragging = false;
    bool registered = false;

    JUCE_DECLARE_NON_COPYABLE(QorlKFEditor)
};
