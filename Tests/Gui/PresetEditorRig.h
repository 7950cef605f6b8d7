#pragma once

// The editor over the real engine with the instrument's preset manager, as the processor wires
// them: the support folder under a fresh HOME, the manager made after the engine and initialised
// (the default sound, with its six cables, and the slots in their default states), then the editor.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/Presets/Vemlo_PresetManager.h"
#include "Engine/ScopedSupportHome.h"
#include "Gui/GuiRig.h"

namespace gui
{
struct PresetEditorRig
{
    PresetEditorRig()
    {
        processor.presetManager = &presets;
        presets.initialize();
        editor = std::make_unique<VemloAudioProcessorEditor>(processor);
    }
    ~PresetEditorRig()
    {
        editor.reset();
        processor.presetManager = nullptr;
    }

    VemloSynthesizer& synth() { return processor.engine.synth(); }

    ScopedSupportHome home;
    EditorTestProcessor processor;
    VemloPresetManager presets { &processor };
    std::unique_ptr<VemloAudioProcessorEditor> editor;
};
} // namespace gui
