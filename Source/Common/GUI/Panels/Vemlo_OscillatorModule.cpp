/*
 * Fills a slot with the two panels of one oscillator; the order of the addModule calls fixes the
 * index by which each is selected.
 */
#include "Common/GUI/Panels/Vemlo_OscillatorModule.h"

#include "Common/GUI/Panels/Vemlo_AnalogOscillatorModule.h"
#include "Common/GUI/Panels/Vemlo_WavetableOscillatorModule.h"

namespace
{
// Module ids of oscillator 0; the others follow on, so oscillator 2 has analog id 13 and wavetable
// id 9.
constexpr int firstAnalogOscillator = 11, firstWavetableOscillator = 7;
constexpr int backgroundStyle = 0, nameButtonWidth = 80;
} // namespace

VemloOscillatorModule::VemloOscillatorModule(QorlEditorInterface* editor, ViewPortListener* listener, int oscillator,
                                             int slot)
    : ModuleSlot(editor, listener, slot, backgroundStyle, true, false, true, nameButtonWidth)
{
    addModule(new AnalogOscillatorModule(editor, "Analog", firstAnalogOscillator + oscillator));
    addModule(new WavetableOscillatorModule(editor, "Wavetable", firstWavetableOscillator + oscillator));
}
