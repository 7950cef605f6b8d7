#pragma once

// The preset manager over the whole engine, wired as the audio processor wires it: a stand-in for
// the processor lends the real synthesizer, parameter manager, catalogue and MIDI processor; the
// support folder lies under a fresh HOME. Helpers write preset files into banks and read the
// engine's values back. Construct on the message thread.

#include "Common/Presets/Vemlo_PresetManager.h"
#include "Engine/ScopedSupportHome.h"
#include "Engine/WholeEngine.h"
#include "Presets/Qorl_PresetManagerListener.h"
#include "Processor/Qorl_AudioProcessorInterface.h"
#include "Synthesizer/Wavetable.h"
#include "Utils/Qorl_Utils.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace presets
{
/** The processor's services over a WholeEngine; records its suspend calls into `journal`. */
class TestProcessor : public QorlAudioProcessorInterface
{
public:
    explicit TestProcessor(whole::WholeEngine& wholeEngine) : engine(wholeEngine) {}

    void SetParameterFromEditor(int index, float value) override { engine.parameters->setParameter(index, value); }
    void SetParameterInEditor(int, float) override {}
    float GetParameterInFilter(int index) override
    {
        float value = 0.0f;
        engine.parameters->getUnmappedParameter(index, value);
        return value;
    }
    void setSnapShot(int) override {}
    float GetCPU() override { return 0.0f; }
    QorlPresetManagerInterface* getPresetManagerInterface() override { return presetManager; }
    MidiMessageProcessorInterface* getMidiMessageProcessorInterface() override { return engine.midi; }
    QorlSynthesizerInterface* getQorlSynthesizerInterface() override { return &engine.synth(); }
    ParameterManagerBaseInterface* getParameterManagerInterface() override { return engine.parameters; }
    ParameterInfoBaseInterface* getParameterInfoBaseInterface() override { return &engine.catalogue; }
    int getNumberParameters() override { return VemloParameterInfo::numParameters; }
    void suspend(bool suspended) override
    {
        if (journal != nullptr)
            journal->push_back(suspended ? "suspend" : "resume");
    }
    OscServerInterface* getOscServerInterface() override { return nullptr; }

    whole::WholeEngine& engine;
    QorlPresetManagerInterface* presetManager = nullptr;
    std::vector<std::string>* journal = nullptr;
};

/** Records the preset manager's codes (with their arguments) into `journal` as "code 2" etc. */
class PresetCodeRecorder : public PresetManagerListener
{
public:
    void presetManagerMessage(int code, int argument) override
    {
        codes.push_back(code);
        arguments.push_back(argument);
        if (journal != nullptr)
            journal->push_back("code " + std::to_string(code));
    }
    std::vector<int> codes;
    std::vector<int> arguments;
    std::vector<std::string>* journal = nullptr;
};

inline juce::MemoryBlock containerOf(const juce::XmlElement& document)
{
    juce::MemoryBlock data;
    QorlUtils::copyXmlToBinary(document, data);
    return data;
}

/** A minimal preset document: `info` with an identifier, the tags and the author given. */
inline std::unique_ptr<juce::XmlElement> presetDocument(const juce::String& uid = juce::Uuid().toString(),
                                                        const juce::StringArray& tags = {},
                                                        const juce::String& author = {})
{
    auto document = std::make_unique<juce::XmlElement>("Vemlo_Preset");
    auto* info = document->createNewChildElement("info");
    info->setAttribute("UID", uid);
    info->setAttribute("version", "1.0");
    info->setAttribute("Author", author);
    for (const auto& tag : tags)
        info->createNewChildElement("characteristics")->setAttribute("filter", tag);
    return document;
}

/** Writes `count` small wavetable files into the support folder before the engine reads them. */
struct WavetableFiles
{
    explicit WavetableFiles(int count)
    {
        const juce::File folder = FolderManager::getInstance()->wavetablesFolder;
        if (count > 0)
            folder.createDirectory();
        juce::MemoryBlock bytes(Wavetable::fileSizeInBytes, true);
        for (int i = 0; i < Wavetable::fileSizeInBytes / 4; ++i)
            static_cast<float*>(bytes.getData())[i] = 0.25f * std::sin(0.01f * static_cast<float>(i));
        for (int n = 0; n < count; ++n)
            folder.getChildFile(juce::String(n) + " Table.wdf").replaceWithData(bytes.getData(), bytes.getSize());
    }
};

struct PresetRig
{
    explicit PresetRig(int wavetables = 0) : tables(wavetables)
    {
        processor.presetManager = &manager;
        // The manager under test is this rig's own: the processor's takes no program changes.
        engine.midi->removeQorlASyncListener(engine.processor->getPresetManager());
    }

    juce::File presetsFolder() const { return FolderManager::getInstance()->presetsFolder; }
    juce::File bankFolder(const juce::String& bank) const { return presetsFolder().getChildFile(bank); }

    /** Writes `document` in the container as bank/name.vpf (making the bank). */
    juce::File writePreset(const juce::String& bank, const juce::String& name, const juce::XmlElement& document) const
    {
        return writeBytes(bank, name + ".vpf", containerOf(document));
    }
    juce::File writeBytes(const juce::String& bank, const juce::String& fileName, const juce::MemoryBlock& bytes) const
    {
        const juce::File folder = bankFolder(bank);
        folder.createDirectory();
        const juce::File file = folder.getChildFile(fileName);
        file.replaceWithData(bytes.getData(), bytes.getSize());
        return file;
    }

    float value(int index) const
    {
        float v = -1.0f;
        engine.parameters->getUnmappedParameter(index, v);
        return v;
    }
    /** Every parameter's normalised value. */
    std::vector<float> allValues() const
    {
        std::vector<float> values;
        for (int index = 0; index < VemloParameterInfo::numParameters; ++index)
            values.push_back(value(index));
        return values;
    }
    void set(int index, float v) { engine.parameters->setParameter(index, v); }

    /** The names of the library list, in order. */
    juce::StringArray listedNames()
    {
        juce::StringArray names;
        for (const QorlPreset* preset : *manager.getPresetList())
            names.add(preset->name);
        return names;
    }
    /** The names of the filtered list, in order. */
    juce::StringArray filteredNames()
    {
        juce::StringArray names;
        for (int i = 0; i < manager.getFilteredListSize(); ++i)
            names.add(manager.getPresetinFilteredList(i)->name);
        return names;
    }

    ScopedSupportHome home;
    WavetableFiles tables;
    whole::WholeEngine engine { false }; // in `home`, with the wavetables written there
    TestProcessor processor { engine };
    VemloPresetManager manager { &processor };
};
} // namespace presets
