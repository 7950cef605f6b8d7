/*
 * Assembles the panel of one wavetable oscillator from a wave display, the shared tuning controls
 * and a column of blend sockets. The constructor derives the oscillator index from the module id,
 * and that index selects the parameters of both display and tuning, so it has to be initialised
 * before them.
 */
#include "Common/GUI/Panels/Vemlo_WavetableOscillatorModule.h"

#include "GUI/Widgets/Qorl_ConnectionTarget.h"
#include "GUI/Widgets/Qorl_WaveformComponent.h"

namespace
{
using Kind = VemloOscillatorTuning::Kind;
// Module id 7 gives oscillator 0 and id 10 gives oscillator 3.
constexpr int firstWavetableOscillator = 7;
constexpr int wave1Offset = 0, wave2Offset = 1, crossFadeOffset = 2;
constexpr int crossFadeInput = 4;
constexpr int firstOscillatorSocketPopupPosition = 3;
} // namespace

WavetableOscillatorModule::WavetableOscillatorModule(QorlEditorInterface* editor, juce::String name, int moduleId)
    : VemloModuleComponent(editor, name, "Wavetable Oscillator", moduleId, false),
      oscillator(moduleId - firstWavetableOscillator),
      display(std::make_unique<WaveformComponent>(
          editor, oscillator, VemloOscillatorTuning::parameterOf(Kind::wavetable, oscillator, wave1Offset),
          VemloOscillatorTuning::parameterOf(Kind::wavetable, oscillator, wave2Offset),
          VemloOscillatorTuning::parameterOf(Kind::wavetable, oscillator, crossFadeOffset))),
      tuning(editor, moduleIdentifier, Kind::wavetable, oscillator)
{
    display->setBounds(8, 26, 71, 59);
    addAndMakeVisible(*display);
    tuning.addTo(*this);
    // Points into the tuning member, so it is valid only while tuning lives; the destructor resets
    // it.
    connectionSource = &tuning.output;

    // The blend's sockets stand right of the display's fader, one above the other.
    for (int socket = 0; socket < numCrossFadeSockets; ++socket)
    {
        auto target = std::make_unique<ConnectionTarget>(editor, moduleIdentifier, crossFadeInput, socket);
        if (oscillator == 0)
            target->setOpenAmountPopupPosition(firstOscillatorSocketPopupPosition);
        // The tops come out at 29, 48 and 67.
        target->setTopleft(83, 29 + 19 * socket);
        addAndMakeVisible(*target);
        crossFadeSockets.push_back(std::move(target));
    }

    // The blend sockets are not listed and so do not fade with these parts.
    QorlComponent* fading[] = { &tuning.getSwitch(), display.get(),       &tuning.coarseKnob,
                                &tuning.fineKnob,    &tuning.coarseLabel, &tuning.fineLabel };
    for (QorlComponent* part : fading)
        addFadingComponent(part);
}

WavetableOscillatorModule::~WavetableOscillatorModule()
{
    // Members are destroyed before the base class, so the base would otherwise be left holding a
    // pointer to a socket that is gone.
    connectionSource = nullptr;
    crossFadeSockets.clear(); // an open amount popup belongs to a socket and may be hosted anywhere
}

void WavetableOscillatorModule::setPopupDisplay(bool enabled, juce::Component* host)
{
    tuning.setPopupDisplay(enabled, host);
    display->setPopupDisplayEnabled(enabled, host);
    for (auto& socket : crossFadeSockets)
        socket->setPopupDisplayEnabled(enabled, host);
}
