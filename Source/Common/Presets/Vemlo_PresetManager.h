#pragma once

#include "Common/Presets/Vemlo_SlotDescr.h"
#include "Presets/Qorl_PresetManagerBase.h"

#include <juce_core/juce_core.h>

#include <memory>

class ConfigBase;
class ModuleIdentifierBase;
class SlotListener;
class VemloSynthesizer;

/** The instrument's preset manager: the library of QorlPresetManagerBase completed with what
    touches the sound. It owns the 21 slots (which alternative each shows, whether it is on), writes
    the running sound as a preset document and reads stored module values back into the engine.

    Files: Vemlo_PresetManager.cpp (construction, initialisation, loads and saves),
    Vemlo_PresetManagerSlots.cpp (slots and module descriptors), Vemlo_PresetManagerDocument.cpp
    (the document writer and the module reader).

    Owned by the audio processor, which creates it after the synthesizer, the parameters and the
    MIDI processor and calls initialize() once. The synthesizer must be the instrument
    (VemloSynthesizer). Everything runs on the message thread while the audio thread renders: the
    engine operations used here (module switches, cables, parameters) are the ones the engine
    makes safe for that. */
class VemloPresetManager : public QorlPresetManagerBase
{
public:
    static constexpr int numSlots = 21;

    explicit VemloPresetManager(QorlAudioProcessorInterface* processor);
    ~VemloPresetManager() override;

    /** The library scan, the filtered list (code 1) and the slots in their default states. */
    void initialize() override;

    int loadPreset(int index) override;
    int loadPresetFromFilteredList(int position) override;
    int saveCurrentPreset() override;
    int saveAsCurrentPreset(juce::String name, juce::String bank) override;
    bool getCurrentPresetXml(juce::XmlElement& element, bool& unsaved) override;
    void loadPresetFromXml(juce::XmlElement* element, bool unsaved) override;
    /** True exactly for the decade tags "1970" to "2010", "Fx Sounds" and "My Sounds". */
    bool PresetFilterIsOr(juce::String tag) override;

    // ---- Slots (Vemlo_PresetManagerSlots.cpp) -----------------------------------------------------
    // Slot numbers 1..21; another number reads as alternative 0 and off and changes nothing.
    int getSelectedModuleinSlot(int slot) override;
    /** Selects alternative `index` (moving its cables), then tells every slot listener. */
    void setSelectedModuleinSlot(int slot, int index) override;
    bool getSlotEnablement(int slot) override;
    /** Switches the slot, then tells every slot listener. */
    void setSlotEnablement(int slot, bool on) override;
    void addSlotListener(SlotListener* listener) override;
    void removeSlotListener(SlotListener* listener) override;
    /** The slot descriptor, null outside 1..21 or before initialize(). */
    SlotDescr* getSlot(int slot) const;
    /** The first descriptor in slots 1..21 showing that module position; null for one in no slot. */
    ModuleDescr* getModuleDescr(int uniqueModuleId) const;
    /** The alternative of `slot` showing that module position, or null. */
    ModuleDescr* getModuleDescr(int slot, int uniqueModuleId) const;

    // ---- Document (Vemlo_PresetManagerDocument.cpp) -----------------------------------------------
    /** Appends to `root` (tag `Vemlo_Preset`, made by the caller) the document of the running
        sound: `info` and `map` from `preset`, the slot configuration, the 85 module elements and
        the user cables from the engine. */
    void getXmlForCurrentPreset(QorlPreset* preset, juce::XmlElement& root);
    /** Sets the parameters of the module at (`layerName`, `kind`, `instance`) from the attributes
        of `moduleElement` through the parameter manager: a missing attribute takes the reader's
        value for it, a stored one is held to its range, one that is not a finite number is skipped
        (logged). Unknown layer, kind or instance, or a null element: nothing. */
    void LoadModule(juce::String layerName, int kind, int instance, juce::XmlElement* moduleElement);
    /** The config of the position `identifier` names in the current sound, or null. */
    ConfigBase* getConfig(ModuleIdentifierBase* identifier) const;

    /** The instrument the manager works on. */
    VemloSynthesizer* getSynthesizer() const noexcept { return synthesizer; }

protected:
    /** Makes the 21 slots with their alternatives and applies their default states; tells no
        listener. */
    void buildSlots();
    void notifySlotListeners(int slot);

    VemloSynthesizer* synthesizer;
    std::unique_ptr<SlotDescr> slots[numSlots + 1];
    juce::Array<SlotListener*> slotListeners;

private:
    void writeModuleElements(juce::XmlElement& root);
    void writeConnections(juce::XmlElement& root);
    void writeControllerMap(const QorlPreset& preset, juce::XmlElement& root);

    JUCE_DECLARE_NON_COPYABLE(VemloPresetManager)
};
