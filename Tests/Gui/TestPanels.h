#pragma once

// A module panel and a slot as the panel helpers write them, for the tests and the sheet: the panel
// holds a large modulatable knob on its module's first parameter and a caption, both fading with
// it, and records what its slot tells it; the slot makes one such panel per alternative.

#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"
#include "Common/GUI/Panels/Vemlo_ViewPortListener.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "Common/GUI/Widgets/Vemlo_ModKnob.h"
#include "Common/Presets/Vemlo_SlotTable.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_ConnectionTarget.h"
#include "Parameters/ParameterInfo.h"
#include "Parameters/ParameterManagerBaseInterface.h"

#include <memory>
#include <string>
#include <vector>

namespace gui
{
/** The first parameter index whose catalogue row belongs to position `uniqueModuleId`, or -1. */
inline int firstParameterOf(QorlEditorInterface& editor, int uniqueModuleId)
{
    auto* manager = editor.getParameterManagerInterface();
    for (int index = 0; manager != nullptr && index < VemloParameterInfo::numParameters; ++index)
        if (const auto* row = manager->getParamInfo(index); row != nullptr && row->uniqueModuleId == uniqueModuleId)
            return index;
    return -1;
}

class TestPanel : public VemloModuleComponent
{
public:
    TestPanel(QorlEditorInterface& editor, int uniqueModuleId, const juce::String& name, bool subPresets = true)
        : VemloModuleComponent(&editor, name, name + " kind", uniqueModuleId, subPresets),
          knob("Level", &editor, firstParameterOf(editor, uniqueModuleId), moduleIdentifier, 1, 3, 1, false),
          caption("caption", name + " level", juce::Justification::centred, 12.0f)
    {
        knob.setTopleft(20, 26);
        caption.setBounds(6, 84, 84, 16);
        addAndMakeVisible(knob);
        addAndMakeVisible(caption);
        addFadingComponent(&knob);
        addFadingComponent(&caption);
    }

    void moduleEnablementChanged(bool enabled) override { log.push_back(enabled ? "enabled" : "disabled"); }
    void setModuleFeedback(bool on) override { log.push_back(on ? "feedback on" : "feedback off"); }
    void setOpacity(float opacity) override
    {
        VemloModuleComponent::setOpacity(opacity);
        opacities.push_back(opacity);
    }
    using VemloModuleComponent::setOpacity;
    void repaintComponent(int part, float opacity) override
    {
        log.push_back("repaint " + std::to_string(part) + " " + std::to_string(opacity));
    }

    VemloModKnob knob;
    VemloLabel caption;
    std::vector<std::string> log;
    std::vector<float> opacities;
};

/** A slot with a TestPanel per alternative of slot `slot`, in the slot table's order. */
class TestSlot : public ModuleSlot
{
public:
    TestSlot(QorlEditorInterface& editor, int slot, ViewPortListener* listener = nullptr, int style = 0)
        : ModuleSlot(&editor, listener, slot, style, true, false, true, 120)
    {
        const auto& alternatives = VemloSlotTable::slots[slot];
        for (int i = 0; i < alternatives.numAlternatives; ++i)
            addModule(new TestPanel(editor, alternatives.alternatives[i], "Panel " + juce::String(i)));
        setSize(300, 92);
    }

    TestPanel& panel(int index) const { return static_cast<TestPanel&>(*getPanel(index)); }
};
} // namespace gui
