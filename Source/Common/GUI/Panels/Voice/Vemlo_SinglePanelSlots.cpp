/*
 * Each constructor here passes a slot number and a set of layout arguments to the base slot, then
 * creates a panel and adds it, so the slots differ in just those arguments and the panel type.
 */
#include "Common/GUI/Panels/Voice/Vemlo_SinglePanelSlots.h"

#include "Common/GUI/Panels/Voice/Vemlo_FeedbackModule.h"
#include "Common/GUI/Panels/Voice/Vemlo_MixerModule.h"
#include "Common/GUI/Panels/Voice/Vemlo_NoiseModule.h"
#include "Common/GUI/Panels/Voice/Vemlo_VcaModule.h"

namespace
{
constexpr int nameButtonWidth = 80;
constexpr int sourceStyle = 0, wideStyle = 1;
} // namespace

// The number comes from the caller here, while the other three slots pass their own slotNumber
// constant.
VemloNoiseSlot::VemloNoiseSlot(QorlEditorInterface* editor, ViewPortListener* listener, int slot)
    : ModuleSlot(editor, listener, slot, sourceStyle, true, false, true, nameButtonWidth)
{
    // Added in the body, when the base slot is fully constructed; this class keeps no pointer to
    // the panel.
    addModule(new VemloNoiseModule(editor));
}

VemloFeedbackSlot::VemloFeedbackSlot(QorlEditorInterface* editor, ViewPortListener* listener)
    : ModuleSlot(editor, listener, slotNumber, sourceStyle, true, false, true, nameButtonWidth)
{
    addModule(new VemloFeedbackModule(editor));
}

VemloMixerSlot::VemloMixerSlot(QorlEditorInterface* editor, ViewPortListener* listener)
    : ModuleSlot(editor, listener, slotNumber, wideStyle, false, true, true, nameButtonWidth)
{
    addModule(new VemloMixerModule(editor));
}

VemloVcaSlot::VemloVcaSlot(QorlEditorInterface* editor, ViewPortListener* listener)
    : ModuleSlot(editor, listener, slotNumber, wideStyle, false, true, false, nameButtonWidth)
{
    addModule(new VemloVcaModule(editor));
}
