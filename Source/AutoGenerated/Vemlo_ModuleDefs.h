#pragma once

#include <juce_core/juce_core.h>

/** Where one module position sits: its layer, its kind, its instance among the positions of that
    kind in the layer (from 1) and its index in its voice's module array. */
struct ModulePosition
{
    int layer = -1;
    int kind = -1;
    int instance = -1;
    int slotInVoice = -1;
};

/** The instrument's fixed layout: the names of the 4 layers and the 48 module kinds, and the 86
    module positions (unique module ids) with their layer, kind, instance and slot in voice.

    Layers hold the unique ids 0..39 (note voice), 40..53 (modulation voice), 54..81 (effect voice)
    and 82..85 (parameter blocks); a position's slot in voice is its id minus its layer's first id.
    The names are those stored in preset and controller-map files and must never change.

    All tables are constant-initialised (usable before main and at exit) and every function is pure:
    [any] thread, no allocation except the juce::String arguments. The tables are written by
    Tools/generate_instrument_tables.py; edit the module list there, not the tables. */
class ModuleDefs
{
public:
    static constexpr int numLayers = 4;
    static constexpr int numModuleKinds = 48;
    static constexpr int numModulePositions = 86;

    /** Layer names by layer: "Voice", "ProgramVoice", "ProgramEffect", "Synthesizer". */
    static const char* const sModuleTypeString[numLayers];
    /** Kind names by kind number, "SimpleOscillator" (0) to "Panner" (47). */
    static const char* const sModuleKindStrings[numModuleKinds];

    /** The unique id of the position with this layer, kind and instance (instances count from 1),
        or -1 when the instrument has no such position. */
    [[nodiscard]] static int getModuleId(int layer, int kind, int instance);

    /** The kind number whose name equals `name` exactly (case-sensitive), or -1. */
    [[nodiscard]] static int getModuleKind(const juce::String& name);

    /** The layer number whose name equals `name` exactly (case-sensitive), or -1. */
    [[nodiscard]] static int getModuleType(const juce::String& name);

    /** Writes the layer, kind and instance of position `uniqueId`; for an id outside 0..85 writes
        -1 to all three. The inverse of getModuleId. */
    static void getModuleKindInstance(int uniqueId, int& layer, int& kind, int& instance);

    /** Copies the position of `uniqueId` into `position` and returns 0; an id outside 0..85
        returns QorlStatus::indexOutOfRange (-10991) and leaves `position` untouched. */
    static int getModulePosition(int uniqueId, ModulePosition& position);

    ModuleDefs() = delete;
};
