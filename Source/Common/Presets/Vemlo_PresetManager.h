#pragma once

#include "Common/Presets/Vemlo_RandomizeSettings.h"
#include "Common/Presets/Vemlo_SlotDescr.h"
#include "Common/Presets/Vemlo_SubPreset.h"
#include "Presets/Qorl_PresetManagerBase.h"

#include <juce_core/juce_core.h>

#include <memory>

class ConfigBase;
class ModuleIdentifierBase;
class QorlMessage;
class SlotListener;
class VemloSynthesizer;

/** The instrument's preset manager: the library of QorlPresetManagerBase completed with what
    touches the sound. It owns the 21 slots (which alternative each shows, whether it is on), the
    module sub-presets and the randomizer's settings; it loads a library preset into the engine in
    a fixed sequence, saves the running sound, answers MIDI program change and bank select and keeps
    the per-preset controller assignments the MIDI processor reports.

    Files: Vemlo_PresetManager.cpp (initialisation, loads by index, saves, bus messages),
    Vemlo_PresetManagerApply.cpp (applying a document, the default sound, the processor state),
    Vemlo_PresetManagerSlots.cpp (slots and module descriptors), Vemlo_PresetManagerDocument.cpp
    (the document writer and the module reader), Vemlo_PresetManagerSubPresets.cpp and
    Vemlo_PresetManagerRandomize.cpp.

    Owned by the audio processor, which creates it after the synthesizer, the parameters and the
    MIDI processor and calls initialize() once. The synthesizer must be the instrument
    (VemloSynthesizer). Everything runs on the message thread while the audio thread renders. A
    load never stops the render: the render takes no lock and sees every change whole, because the
    engine operations used here publish them so (module switches and values are atomics, cable
    lists are exchanged whole, the fade and the arpeggiator's stop and restart are requests the
    render carries out between its blocks). Files are untrusted: nothing a document holds leaves
    the support folder, reaches the engine outside its range, or makes a cable the engine would
    refuse. */
class VemloPresetManager : public QorlPresetManagerBase
{
public:
    static constexpr int numSlots = 21;

    explicit VemloPresetManager(QorlAudioProcessorInterface* processor);
    ~VemloPresetManager() override;

    static constexpr int numModuleKinds = 48;
    /** Cables a document may make; the rest are skipped. */
    static constexpr int maximumCablesPerDocument = 256;

    /** The library scan, the sub-preset scan, the filtered list (code 1), the slots in their
        default states, then the first preset (a new one with the default sound when the library
        is empty). */
    void initialize() override;

    /** 4 loaded; 5 no such preset (an index outside the library makes a new preset), a missing
        file or no preset document; 6 a file that cannot be read; 7 already the current preset.
        Only 4 changes anything: fade out, stop the arpeggiator's notes, suspend, remove the user
        cables, apply the document, make the record current (modified mark cleared) with its
        controller map, codes 2 and 9, resume, restart the arpeggiator's notes. */
    int loadPreset(int index) override;
    /** loadPreset of the library index at that filtered position; a new preset and 5 outside. */
    int loadPresetFromFilteredList(int position) override;
    /** Writes the current sound under the current record's bank and name (clearing its mark) and
        sends code 2. 0, or QorlStatus::fileNotWritable when nothing was written (the old file
        stays whole, the mark stays). */
    int saveCurrentPreset() override;
    /** Writes the current sound as a new library preset `name` in bank `bank` and makes it
        current (code 1, program numbers, code 2). 0; QorlStatus::nameRefused for a name that may
        not be a new preset's or a bank that is no folder of the library; fileNotWritable when the
        file could not be written. A refused or failed save adds no record and changes nothing. */
    int saveAsCurrentPreset(juce::String name, juce::String bank) override;
    /** Writes the running sound under the record's bank and name: 0, or fileNotWritable (a record
        whose bank or name is empty or could leave the Presets folder is never written). */
    int savePreset(QorlPreset* record);
    /** Program change (with the last bank select), bank select, and the per-preset controller
        assignments learned, removed, rescaled or made global. Returns 0. */
    int handleQorlMessage(const QorlMessage* message) override;
    /** Hands the record's controller assignments to the MIDI processor; nothing for null. */
    void LoadCCMapping(QorlPreset* record);
    /** True exactly for the decade tags "1970" to "2010", "Fx Sounds" and "My Sounds". */
    bool PresetFilterIsOr(juce::String tag) override;

    // ---- Applying documents (Vemlo_PresetManagerApply.cpp) ---------------------------------------
    /** Applies the configuration, module and connection elements of `document` in document order
        (a root other than `Vemlo_Preset` applies nothing); leaves the current record, the
        controller map and the listeners alone. A slot entry naming a kind the slot does not offer
        keeps the slot's selection; an unknown slot name ends that configuration. Returns 0. */
    int loadPreset(juce::XmlElement* document);
    /** Makes the user cable of one `connection` element when it is valid: both modules of the
        instrument, pins within their modules, a route the synthesizer allows, a socket tag 0..2,
        an amount that is a number (held to -1..1). Otherwise nothing, and the reason is logged. */
    void LoadConnection(juce::XmlElement* connection);
    /** -1 when output `pin` of a module of kind `kind` may stay as a preset names it, else 0 (the
        output to use instead). */
    static int checkSourcePin(int kind, int pin);
    /** Applies the built-in default sound in the load sequence, with the current record's
        controller map; tells no listener. */
    void LoadDefaultPreset() override;
    /** loadPreset of the first library preset whose identifier text is `uid`; nothing otherwise. */
    void LoadPresetFromUuid(juce::String uid) override;
    bool getCurrentPresetXml(juce::XmlElement& element, bool& unsaved) override;
    /** Restores the processor state's sound: with `unsaved` a new record from its info and map,
        otherwise the library preset of its identifier (nothing when there is none), with the
        state's sound, in the load sequence; codes 2 and 9. */
    void loadPresetFromXml(juce::XmlElement* element, bool unsaved) override;

    // ---- Sub-presets (Vemlo_PresetManagerSubPresets.cpp) -----------------------------------------
    // One folder holds the ".vsf" files of every kind; the lists hold them by kind. Operations that
    // change a module's mark end with code 8 and its unique module id.
    /** The start-up scan of the SubPresets folder; an unreadable or undecodable file is skipped
        and logged. */
    void InitializeSubPresets();
    /** Writes the module's current values as sub-preset `name` (a new name's rules apply), moves
        the kind's entry of that name to the end and marks the module. 0; nameRefused;
        fileNotWritable (nothing changed). */
    int SaveAsSubPreset(ModuleDescr* descriptor, juce::String name);
    /** SaveAsSubPreset under the module's own sub-preset name, which may be one read from disk
        that a new name could not be. */
    int SaveCurrentSubPreset(ModuleDescr* descriptor);
    /** True when the list of the module's kind holds an entry of exactly this name. */
    bool SubPresetExists(ModuleDescr* descriptor, juce::String name);
    /** True when a sub-preset file of this name exists for any kind (saving would replace it). */
    bool subPresetFileExists(juce::String name);
    /** Applies entry `index` of the module's kind to the module and marks it. */
    void LoadSubPreset(ModuleDescr* descriptor, int index);
    /** The same by name; false when the kind has no entry of that name. */
    bool LoadSubPreset(ModuleDescr* descriptor, juce::String name);
    /** The last entry of exactly this name in the list of the module's kind, or -1. */
    int getSubPresetIndex(ModuleDescr* descriptor, juce::String name);
    /** The first entry of the kind named as the module's mark, or -1 when it has none. */
    int getModuleSubPresetIndex(int slot, int uniqueModuleId);
    void getSubPresetNames(ModuleIdentifierBase* identifier, juce::StringArray& names);
    int getSubPresetNames(int kind, juce::StringArray& names);
    /** Deletes entry `index` of the module's kind with its file (the entry stays when the file is
        already gone), clears the mark of this module and of every module naming that sub-preset. */
    void deleteSubPreset(ModuleDescr* descriptor, int index);

    // ---- Randomizer (Vemlo_PresetManagerRandomize.cpp) -------------------------------------------
    /** One randomization of the current sound by the settings' groups, in a fixed draw order from
        the random source. Sends no preset message and sets no modified mark. */
    void randomize();
    /** Moves every parameter of position `uniqueModuleId` by a random step within `amount`. */
    void randomizeModule(int uniqueModuleId, float amount, bool preserveTune, bool preserveLevelsModifiers,
                         bool preserveLevelsModulations, bool preserveLevelsMasterEffects);
    VemloRandomizeSettings& getRandomizeSettings() noexcept { return randomizeSettings; }
    /** The generator every draw comes from: juce::Random::getSystemRandom() unless another is set
        (JUCE 7 refuses to seed the system generator, so a reproducible run brings its own).
        `random` must outlive the manager or be replaced first. */
    void setRandomSource(juce::Random& random) noexcept { randomSource = &random; }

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

    /** The brackets of every load: fade, arpeggiator stop, suspend, user cables removed / resume,
        arpeggiator restart. */
    void beginLoadSequence();
    void endLoadSequence();

    VemloSynthesizer* synthesizer;
    std::unique_ptr<SlotDescr> slots[numSlots + 1];
    juce::Array<SlotListener*> slotListeners;
    juce::OwnedArray<SubPreset> subPresets[numModuleKinds];
    int bankSelect = 0;
    VemloRandomizeSettings randomizeSettings;
    juce::Random* randomSource = &juce::Random::getSystemRandom();

private:
    void applyModuleElement(juce::XmlElement& element);
    void applyConfiguration(juce::XmlElement& configuration);
    /** The list of the descriptor's module kind, or null. */
    juce::OwnedArray<SubPreset>* subPresetsOf(const ModuleDescr* descriptor);
    void markSubPreset(ModuleDescr& descriptor, const juce::String& name);
    /** Writes the module's values as sub-preset `name`, whose rules the caller has checked. */
    int writeSubPreset(ModuleDescr* descriptor, const juce::String& name);

    void writeModuleElements(juce::XmlElement& root);
    void writeConnections(juce::XmlElement& root);
    void writeControllerMap(const QorlPreset& preset, juce::XmlElement& root);

    const juce::File subPresetsFolder;

    JUCE_DECLARE_NON_COPYABLE(VemloPresetManager)
};
