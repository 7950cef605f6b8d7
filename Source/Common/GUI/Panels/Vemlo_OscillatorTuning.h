#pragma once

#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "Common/GUI/Widgets/Vemlo_ModKnob.h"
#include "GUI/Widgets/Qorl_ConnectionSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ModuleIdentifierBase;
class QorlComponent;
class QorlEditorInterface;
class VemloDualToggleButton;
class VemloToggleButton;

/** What the analog and the wavetable panel of one oscillator slot share, in the same places: the
    coarse knob (whole semitones, -24..24) and the fine knob (0.001 steps) with their captions, each
    also writing the other panel's tuning parameter, so a slot keeps its tuning whichever kind it
    shows; the "Sync" and "Sub" pair on oscillators 1 and 3 or the single "Sub" switch on 2 and 4;
    and the oscillator's output socket. On oscillator 1 the knobs' amount popups open beside them.

    Parameter indices: the analog oscillator n (0..3) holds wave, coarse, fine, sub, width and sync
    from 56 + 6n; the wavetable oscillator n holds wave 1, wave 2, cross-fade, coarse, fine, sub and
    sync from 28 + 7n.

    Owned by its panel as a member; the controls become the panel's children. Message thread only. */
class VemloOscillatorTuning
{
public:
    /** Which oscillator (0..3) of which kind. */
    enum class Kind
    {
        analog,
        wavetable
    };

    static constexpr int analogFirstParameter = 56;
    static constexpr int analogParameters = 6;
    static constexpr int wavetableFirstParameter = 28;
    static constexpr int wavetableParameters = 7;

    /** Index of parameter `offset` of oscillator `oscillator` of `kind`. */
    static int parameterOf(Kind kind, int oscillator, int offset) noexcept
    {
        return kind == Kind::analog ? analogFirstParameter + analogParameters * oscillator + offset
                                    : wavetableFirstParameter + wavetableParameters * oscillator + offset;
    }
    static int coarseOf(Kind kind, int oscillator) noexcept
    {
        return parameterOf(kind, oscillator, kind == Kind::analog ? 1 : 3);
    }
    static int fineOf(Kind kind, int oscillator) noexcept { return coarseOf(kind, oscillator) + 1; }
    static int subOf(Kind kind, int oscillator) noexcept
    {
        return parameterOf(kind, oscillator, kind == Kind::analog ? 3 : 5);
    }
    static int syncOf(Kind kind, int oscillator) noexcept
    {
        return parameterOf(kind, oscillator, kind == Kind::analog ? 5 : 6);
    }
    /** Oscillators 1 and 3 (0 and 2 here) sync to their neighbour; 2 and 4 have no sync switch. */
    static bool hasSync(int oscillator) noexcept { return oscillator % 2 == 0; }

    /** The controls of oscillator `oscillator` of `kind`, bound through `editor` (lent), modulating
        and sourced at `module` (lent). */
    VemloOscillatorTuning(QorlEditorInterface* editor, ModuleIdentifierBase* module, Kind kind, int oscillator);
    ~VemloOscillatorTuning();

    /** Places every control and makes it a visible child of `panel`. */
    void addTo(juce::Component& panel);
    /** The knobs' value bubbles and their sockets' amount bubbles, hosted by `host`. */
    void setPopupDisplay(bool enabled, juce::Component* host);

    /** The sync and sub pair, or the single sub switch, as the panel fades it. */
    QorlComponent& getSwitch() const;
    juce::Component& getSwitchComponent() const;
    VemloDualToggleButton* getSyncSubPair() const noexcept { return syncSub.get(); }
    VemloToggleButton* getSubToggle() const noexcept { return sub.get(); }

    VemloLabel coarseLabel { "Coarse", "Coarse", juce::Justification::centred, 10.0f };
    VemloModKnob coarseKnob;
    VemloLabel fineLabel { "Fine", "Fine", juce::Justification::centred, 10.0f };
    VemloModKnob fineKnob;
    ConnectionSource output;

private:
    std::unique_ptr<VemloDualToggleButton> syncSub;
    std::unique_ptr<VemloToggleButton> sub;
    int oscillator;

    JUCE_DECLARE_NON_COPYABLE(VemloOscillatorTuning)
};
