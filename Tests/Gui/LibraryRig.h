#pragma once

// The editor over the whole engine with the preset manager and a support folder of the test's own:
// HOME points at a fresh folder, wavetables are written there before the engine loads them, presets
// are written into banks before the library scan (initialize()). The processor lends the real
// preset manager, so panels and pages reach it through the editor interface as they do in the
// application. Construct on the message thread.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/Presets/Vemlo_PresetManager.h"
#include "Engine/PresetRig.h"
#include "Engine/ScopedSupportHome.h"
#include "Folders/Qorl_FolderManager.h"
#include "Gui/GuiRig.h"
#include "Synthesizer/Wavetable.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace gui
{
/** Sample value of wavetable `table` at position `sample` of each level. */
using WavetableShape = std::function<float(int table, int sample)>;

/** Every wavetable flat at a level of its own, (6.5 - n % 13) / 12 for table n, so drawn lines tell
    tables apart; in a thumbnail cell (amplitude 12) each lies on the middle of a pixel row. */
inline float flatWavetable(int table, int)
{
    return (6.5f - (float)(table % 13)) / 12.0f;
}

/** Fills the support folder's wavetable folder: `count` files "<n> Table <n>.wdf" of `shape`, or
    copies of the wavetable files of a folder (the factory set). */
struct WavetableFolder
{
    explicit WavetableFolder(const juce::File& source)
    {
        const juce::File folder = FolderManager::getInstance()->wavetablesFolder;
        folder.createDirectory();
        for (const auto& entry : juce::RangedDirectoryIterator(source, false, "*.wdf"))
            entry.getFile().copyFileTo(folder.getChildFile(entry.getFile().getFileName()));
    }
    WavetableFolder(int count, const WavetableShape& shape)
    {
        const juce::File folder = FolderManager::getInstance()->wavetablesFolder;
        folder.createDirectory();
        juce::MemoryBlock bytes(Wavetable::fileSizeInBytes, true);
        auto* values = static_cast<float*>(bytes.getData());
        for (int n = 0; n < count; ++n)
        {
            for (int level = 0; level < Wavetable::numberOfLevels; ++level)
                for (int i = 0; i < Wavetable::levelSize(level); ++i)
                    values[Wavetable::levelOffset(level) + i] = shape(n, i);
            folder.getChildFile(juce::String(n) + " Table " + juce::String(n) + ".wdf")
                .replaceWithData(bytes.getData(), bytes.getSize());
        }
    }
};

struct LibraryRig
{
    explicit LibraryRig(int wavetables = 0, const WavetableShape& shape = flatWavetable) : tables(wavetables, shape) {}
    /** With copies of the wavetables of `wavetableFolder`. */
    explicit LibraryRig(const juce::File& wavetableFolder) : tables(wavetableFolder) {}

    /** Writes a preset of bank `bank` named `name` with `tags` and `author`. */
    juce::File writePreset(const juce::String& bank, const juce::String& name, const juce::StringArray& tags = {},
                           const juce::String& author = {}) const
    {
        const juce::File folder = FolderManager::getInstance()->presetsFolder.getChildFile(bank);
        folder.createDirectory();
        const juce::File file = folder.getChildFile(name + ".vpf");
        const juce::MemoryBlock data =
            presets::containerOf(*presets::presetDocument(juce::Uuid().toString(), tags, author));
        file.replaceWithData(data.getData(), data.getSize());
        return file;
    }

    /** The names of the filtered list, in order. */
    juce::StringArray filteredNames()
    {
        juce::StringArray names;
        for (int i = 0; i < manager.getFilteredListSize(); ++i)
            names.add(manager.getPresetinFilteredList(i)->name);
        return names;
    }
    juce::String currentName() { return manager.getCurrentPreset() != nullptr ? manager.getCurrentPreset()->name : ""; }

    ScopedSupportHome home;
    WavetableFolder tables;
    EditorTestProcessor processor { false }; // the engine reads the folder this rig filled
    VemloPresetManager manager { &processor };
    bool lent = (processor.presetManager = &manager, true);
    VemloAudioProcessorEditor editor { processor };
};
} // namespace gui
