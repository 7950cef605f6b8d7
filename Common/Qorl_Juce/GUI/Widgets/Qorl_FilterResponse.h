#pragma once

#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_Component.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class QorlEditorInterface;

/** The magnitude response of the filter slot, drawn from the filter's normalised parameters: one
    curve (mode 0, the single filter: frequency 127, resonance 128, type 129) or two (mode 1, the dual
    filter: 130..132 and 133..135). Passive: no mouse, no MIDI learn.

    Each filter type is a two-pole low-pass, band-pass or high-pass biquad, or its square for the
    four-pole types, evaluated as a 44.1 kHz filter would respond; the x axis is logarithmic from 5 Hz
    over eleven octaves across the width, the y axis +30 dB (top) to -30 dB (bottom). The curve
    points are cached: one filter's rows are recomputed when one of its parameters changes, every
    point when the size changes; painting only draws them. The point table holds exactly the
    points the width asks for, at any width.

    Owned by its filter panel; registered with the editor for its parameters from its constructor
    to its destructor. The editor must outlive it. Message thread only. */
class QorlFilterResponse : public juce::Component, public QorlGUIParameterListener, public QorlComponent
{
public:
    static constexpr int singleFilter = 0;
    static constexpr int dualFilter = 1;
    static constexpr int numTypes = 6;
    static constexpr double displayRateHz = 44100.0;

    struct ResponsePoint
    {
        float x;            ///< the pixel column, equal to the point's index
        float y;            ///< the row of the response there, 0 at the top
        double frequencyHz; ///< what the column stands for
    };

    /** Registers for the parameters of `mode`; any other mode follows none and draws none. */
    QorlFilterResponse(QorlEditorInterface* editor, int mode);
    ~QorlFilterResponse() override;

    /** Nothing: the panels call it after placing the display. */
    void initialize() {}

    int getMode() const noexcept { return mode; }
    int getFilterCount() const noexcept { return filterCount; }
    int getPointCount() const noexcept { return pointCount; }
    const ResponsePoint& getPoint(int filter, int index) const { return points[(size_t)filter][(size_t)index]; }
    float getFrequency(int filter) const noexcept { return frequency[filter]; }
    float getResonance(int filter) const noexcept { return resonance[filter]; }
    /** 0..5, or -1 while no valid type arrived. */
    int getFilterType(int filter) const noexcept { return filterType[filter]; }
    /** The cutoff in Hz that normalised frequency `value` stands for. */
    static float cutoffHz(float value);

    /** Stores the value (0 becomes 0.00001) and recomputes the filter. */
    void setFrequency(float value, int filter);
    void setResonance(float value, int filter);
    /** The type nearest to value x 5; a value that names no type changes nothing. */
    void setType(float value, int filter);
    /** The filter's magnitude at `frequencyHz` (1 is 0 dB). */
    double GetFrequencyResponse(double frequencyHz, int filter) const;

    void paint(juce::Graphics& g) override;
    void resized() override;

    /** Reads every followed parameter, then recomputes each filter; no repaint. */
    void update() override;
    /** One followed parameter changed: that filter is recomputed; a repaint for every index. */
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool) override {}
    void SetAssignedCC(int, int, bool) override {}
    void removeAssignedCC(int, int, bool) override {}
    void updateAssignedCC() override {}

private:
    struct Biquad
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    static int typeOf(float value);
    const int* followedIndices() const;
    int followedCount() const noexcept { return 3 * filterCount; }
    void CalculateCoeffs(double frequencyValue, double resonanceValue, int type, int filter);
    void CalculatePath(int filter);
    void computeFrequencies();
    void recompute(int filter);

    QorlEditorInterface* editor;
    int pointCount = 0;
    int mode;
    int filterCount = 0;
    float frequency[2] = {};
    float resonance[2] = {};
    int filterType[2] = {};
    juce::Image innerShadow;
    juce::Image cornerPixel;
    std::vector<ResponsePoint> points[2];
    Biquad mirroredCoeffs[2];
    Biquad directCoeffs[2];

    JUCE_DECLARE_NON_COPYABLE(QorlFilterResponse)
};
