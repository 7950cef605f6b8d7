#pragma once

#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_Component.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QorlEditorInterface;
class QorlPopupDisplayComponent;
struct ParameterInfo;

/** What the two equaliser displays share: two bands, each a biquad designed for a 44.1 kHz filter
    from the band's normalised frequency, gain (and width), the axes, the painting of the summed
    response as a filled curve with one numbered handle per band, and the value bubble.

    The x axis runs over twelve octaves from 4 Hz (width / 12 whole pixels per octave); the curve's
    y axis from +40 dB (top) to -40 dB (bottom), while a handle's row is linear in the normalised
    gain. The curve is evaluated afresh on every paint; the coefficients only when a value changes.

    Owned by its insert-effect panel. The editor must outlive it. Message thread only. */
class QorlEQBase : public juce::Component, public QorlGUIParameterListener, public QorlComponent
{
public:
    static constexpr int numBands = 2;
    static constexpr int numCutOffs = 12;
    static constexpr double displayRateHz = 44100.0;

    /** The handle frequency in Hz at the normalised values i / 11. */
    static float sTableParamEqPeakCutOff[numCutOffs];

    explicit QorlEQBase(QorlEditorInterface* editor);
    ~QorlEQBase() override;

    /** Whether a press shows a value bubble, and the component that hosts it (null: the desktop). */
    void setPopupDisplayEnabled(bool enabled, juce::Component* host);

    /** Designs both bands' biquads from the current values. */
    virtual void CalculateCoeffs() = 0;
    /** The magnitude of band `band` at `frequencyHz` (1 is 0 dB). */
    double GetFrequencyResponse(double frequencyHz, int band) const;
    /** The product of both bands. */
    double getGlobalResponse(double frequencyHz) const;

    /** The handle's column for a normalised frequency, along the handle table. */
    double positionForParameterFreq(double value) const;
    /** The normalised frequency of column x, the inverse of positionForParameterFreq. */
    double parameterFreqForPosition(double x) const;
    /** Where band `band`'s handle sits, in whole pixels. */
    juce::Point<int> getHandlePosition(int band) const;
    /** The frequency of column x of the curve. */
    double frequencyOfColumn(int x) const;

    /** The value with three decimals, a blank and the row's unit. */
    static juce::String getTextFromValue(const ParameterInfo* row, float value);
    /** The curve's frequency of a normalised frequency: 6.875 Hz at 0 up to 21,024 Hz at 1. */
    static float bandFrequencyHz(float value);
    /** The linear gain of a normalised gain: 0.1 (-20 dB) at 0, 1 at 0.5, 10 at 1. */
    static float linearGain(float value);
    /** The Q of a normalised band width: 1.5 at 0 up to 20 at 1. */
    static float bandQ(float value);

    int getPointCount() const noexcept { return pointCount; }
    int getHeldBand() const noexcept { return heldBand; }
    float getFrequency(int band) const noexcept { return frequency[band]; }
    float getGain(int band) const noexcept { return gain[band]; }
    float getBandWidth(int band) const noexcept { return bandWidth[band]; }
    QorlPopupDisplayComponent* getPopup() const noexcept { return popup.get(); }

    void paint(juce::Graphics& g) override;
    void resized() override;

    void update() override {}
    void SetParameterFromFilter(int, float, float) override {}
    void SetMidiLearnMode(bool) override {}
    void SetAssignedCC(int, int, bool) override {}
    void removeAssignedCC(int, int, bool) override {}
    void updateAssignedCC() override {}

protected:
    struct Biquad
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    /** The band whose handle lies within 10 pixels of (x, y) in both directions; band 1 wins. */
    int bandAt(int x, int y) const;
    /** Creates the bubble when it is switched on. */
    void openPopup();
    /** The bubble shows `row` with `mappedValue`, if it is open. */
    void showInPopup(const ParameterInfo* row, float mappedValue);
    void closePopup();

    QorlEditorInterface* editor;
    float frequency[numBands] = {};
    float gain[numBands] = {};
    float bandWidth[numBands] = {};
    Biquad coeffs[numBands];
    int heldBand = -1;
    bool popupEnabled = false;
    std::unique_ptr<QorlPopupDisplayComponent> popup;
    juce::Component* popupHost = nullptr;
    int pointCount = 0;
    juce::Image cornerPixel;
    juce::Font font;

private:
    double pixelsPerOctave() const noexcept { return (double)(getWidth() / 12); }

    JUCE_DECLARE_NON_COPYABLE(QorlEQBase)
};
