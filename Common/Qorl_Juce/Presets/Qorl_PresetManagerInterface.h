#pragma once

#include <juce_core/juce_core.h>

class PresetManagerListener;
class QorlMessage;
class QorlPreset;
class SlotListener;

/** What the processor and the editor ask of the preset manager: the library lists, banks, filters
    and search, the current preset, load and save, next and previous, the slots and the processor
    state entries. The instrument's own operations (sub-presets, module descriptors, randomizer)
    are reached on the same object through VemloPresetManager.

    Every operation runs on the message thread. Pointers handed out stay owned by the manager:
    list records until they are deleted with their file or bank, the lists as long as the manager.
    Results: loads 4 loaded, 5 no such preset or no preset document, 6 file not readable, 7 already
    current; createBank 0 created or 1 refused; deleteBank 3 deleted or 2 refused. */
class QorlPresetManagerInterface
{
public:
    virtual juce::StringArray* getBankList() = 0;
    virtual juce::OwnedArray<QorlPreset>* getPresetList() = 0;
    virtual int getFilteredListSize() = 0;
    /** The record at a position 0..getFilteredListSize()-1 of the filtered list; null outside. */
    virtual QorlPreset* getPresetinFilteredList(int position) = 0;
    /** Null when there is none. */
    virtual QorlPreset* getCurrentPreset() = 0;
    virtual juce::StringArray* getFilterList() = 0;
    virtual int createBank(juce::String name) = 0;
    virtual int deleteBank(juce::String name) = 0;
    virtual void createNewPreset() = 0;
    virtual int deleteCurrentPreset() = 0;
    /** Deletes the preset with this id, bank and name: the unsaved current sound or a library
        preset, as deleteCurrentPreset deletes the current one. A dialog that named a preset
        deletes that one, whatever became current meanwhile. */
    virtual int deletePreset(const juce::Uuid& uid, const juce::String& bank, const juce::String& name) = 0;
    virtual void fullSearch() = 0;
    virtual void addBankFilter(juce::String bank) = 0;
    virtual void removeBankFilter(juce::String bank) = 0;
    virtual void addPresetManagerListener(PresetManagerListener* listener) = 0;
    virtual void removePresetManagerListener(PresetManagerListener* listener) = 0;
    virtual void getSelectedBankIndexes(juce::SparseSet<int>& rows) = 0;
    virtual int loadPreset(int index) = 0;
    virtual int loadPresetFromFilteredList(int position) = 0;
    virtual int saveCurrentPreset() = 0;
    virtual int saveAsCurrentPreset(juce::String name, juce::String bank) = 0;
    virtual int getCurrentPresetNumberinFilterPresetList() = 0;
    virtual void addSearchFilter(juce::String tag) = 0;
    virtual void removeSearchFilter(juce::String tag) = 0;
    virtual void addSearchFilterInCurrentPreset(juce::String tag) = 0;
    virtual void removeSearchFilterInCurrentPreset(juce::String tag) = 0;
    virtual void setSpotlightText(juce::String text, bool search) = 0;
    virtual juce::String getSpotlightText() = 0;
    virtual void selectNextPreset() = 0;
    virtual void selectPreviousPreset() = 0;
    virtual bool isCurrentPresetUnsaved() = 0;
    virtual bool doesPresetAlreadyExists(juce::String name) = 0;

    // Slots, for a product without slots: alternative 0, always on, nothing else.
    virtual int getSelectedModuleinSlot(int) { return 0; }
    virtual void setSelectedModuleinSlot(int, int) {}
    virtual bool getSlotEnablement(int) { return true; }
    virtual void setSlotEnablement(int, bool) {}
    virtual void addSlotListener(SlotListener*) {}
    virtual void removeSlotListener(SlotListener*) {}

    virtual ~QorlPresetManagerInterface() = default;

    /** Scans the library and the sub-presets, builds the slots and loads the first preset. */
    virtual void initialize() {}
    /** Applies the built-in default sound. */
    virtual void LoadDefaultPreset() {}
    /** Loads the library preset whose identifier text (lower case, no dashes) is `uid`. */
    virtual void LoadPresetFromUuid(juce::String) {}
    virtual int handleQorlMessage(const QorlMessage*) { return 0; }
    /** True for a tag that joins the OR group of the browser's filters. */
    virtual bool PresetFilterIsOr(juce::String) { return false; }
    /** Writes the current sound into `element` (tag `Vemlo_Preset`, made by the caller) and its
        unsaved flag into `unsaved`; false, with nothing written, when there is no current preset. */
    virtual bool getCurrentPresetXml(juce::XmlElement& element, bool& unsaved) = 0;
    /** Restores the current sound from the processor state. */
    virtual void loadPresetFromXml(juce::XmlElement* element, bool unsaved) = 0;
};
