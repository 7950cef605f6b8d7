/*
 * Builds the three alternative panels of a slot from one number, which is added to each panel
 * type's first module id. Number 2, for example, makes LFO 44 and sequencer 49.
 */
#include "Common/GUI/Panels/Modulation/Vemlo_ModulationSlot.h"

#include "Common/GUI/Panels/Modulation/Vemlo_EnvelopeModule.h"
#include "Common/GUI/Panels/Modulation/Vemlo_SeqModulationModule.h"
#include "Common/GUI/Panels/Modulation/Vemlo_WavetableLFO.h"

VemloModulationSlot::VemloModulationSlot(QorlEditorInterface* editor, ViewPortListener* viewPortListener,
                                         int modulationNumber, int slotNumber, int style)
    : ModuleSlot(editor, viewPortListener, slotNumber, style, true, false, true, 80)
{
    // An unlimited number would run into the next kind of module: 5 would give the LFO id 47,
    // which is the first sequencer.
    const int m = juce::jlimit(0, numModulationSlots - 1, modulationNumber);
    addModule(new EnvelopeModule(editor, "Envelope", EnvelopeModule::firstModuleId + m));
    addModule(new VemloWavetableLFO(editor, "LFO", VemloWavetableLFO::firstModuleId + m));
    addModule(new SeqModulationModule(editor, "Sequencer", SeqModulationModule::firstModuleId + m));
}
