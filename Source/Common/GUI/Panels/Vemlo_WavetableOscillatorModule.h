#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_OscillatorTuning.h"

#include <memory>
#include <vector>

class ConnectionTarget;
class WaveformComponent;

/** The panel of one wavetable oscillator (module ids 7..10, oscillator slots 1..4), the second kind
    of an oscillator slot: the wave display with its two wavetable choices and blend fader, three
    modulation sockets for the blend, the tuning shared with the slot's analog panel
    (VemloOscillatorTuning) and the output socket. On oscillator 1 the blend sockets' amount popups
    open below them.

    Made by the oscillator slot, which owns it. Message thread only. */
class WavetableOscillatorModule : public VemloModuleComponent
{
public:
    static constexpr int numCrossFadeSockets = 3;

    WavetableOscillatorModule(QorlEditorInterface* editor, juce::String name, int moduleId);
    ~WavetableOscillatorModule() override;

    void setPopupDisplay(bool enabled, juce::Component* host) override;

    int getOscillator() const noexcept { return oscillator; }
    WaveformComponent& getDisplay() const noexcept { return *display; }
    ConnectionTarget& getCrossFadeSocket(int index) const { return *crossFadeSockets[(size_t)index]; }
    VemloOscillatorTuning& getTuning() noexcept { return tuning; }

private:
    const int oscillator;
    std::unique_ptr<WaveformComponent> display;
    VemloOscillatorTuning tuning;
    std::vector<std::unique_ptr<ConnectionTarget>> crossFadeSockets;

    JUCE_DECLARE_NON_COPYABLE(WavetableOscillatorModule)
};
