#pragma once

#include "Messaging/Qorl_MessageListener.h"
#include "Presets/Qorl_Preset.h"
#include "Presets/Qorl_PresetManagerInterface.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

class QorlAudioProcessorInterface;
class QorlMessageBroadcaster;
class QorlMessageThreadPump;

/** The maker's preset library: reads the "Presets" folder of the support folder (one folder per
    bank, one ".vpf" file per preset) into one flat list of records ordered by name, keeps the bank
    list, filters the list by banks, tags and a search text for the browser, numbers the presets
    for MIDI program change, creates and deletes banks and presets, steps to the next or previous
    preset and tells its listeners. Loading and saving the sound, the slots and the instrument's OR
    tags come from the derived manager.

    Names never leave the Presets folder: every bank and preset path resolves to a direct child of
    its folder; a new name must also pass FolderManager::isSafeFolderName. Names read from disk keep
    working even when a new name could not hold them ("Lead 2.0").

    Owned by the audio processor. The current preset is a record of the list, or, while it is
    unsaved, a record the manager owns alone. Everything runs on the message thread; there is no
    lock, and listeners are called synchronously. The constructor registers the manager as an
    asynchronous listener of the MIDI processor (program and bank changes, controller
    assignments), the destructor undoes it.

    The modified mark means "the player changed the sound". The processor reports the player's
    changes (a control, OSC, a learned controller) through parameterChangedByPlayer and
    parameterChangedByPlayerOnAudioThread; preset and sub-preset loads and the randomizer set
    parameters directly and never mark, and neither does a control's echo (a control sending back,
    snapped to its grid, the value it was just given). */
class QorlPresetManagerBase : public QorlPresetManagerInterface, public QorlMessageListener
{
public:
    /** Keeps `processor` (not owned; it outlives the manager) and takes the Presets folder from
        FolderManager, whose product name must be set. [message] */
    explicit QorlPresetManagerBase(QorlAudioProcessorInterface* processor);
    ~QorlPresetManagerBase() override;

    juce::StringArray* getBankList() override { return &bankList; }
    juce::OwnedArray<QorlPreset>* getPresetList() override { return &presetList; }
    int getFilteredListSize() override { return filteredList.size(); }
    QorlPreset* getPresetinFilteredList(int position) override;
    QorlPreset* getCurrentPreset() override { return currentPreset; }
    juce::StringArray* getFilterList() override { return &searchFilters; }
    /** 0: the bank folder was made and the name appended to the bank list; 1: a file or folder of
        that name exists, or the name is refused (empty, a forbidden character, not one folder
        name): nothing changes. */
    int createBank(juce::String name) override;
    /** 3: the bank of the list with that name was deleted with its folder, its contents and its
        records; 2: no such folder, or a name that is not in the bank list: nothing changes. When
        the current preset was among the records, the first preset is loaded. Listeners get 1, 2. */
    int deleteBank(juce::String name) override;
    /** A new unsaved record "untitled" in "User" with the default sound; listeners get 2. */
    void createNewPreset() override;
    /** -1 without a current preset; else 0. An unsaved one is dropped; a library one loses its
        file and record (when the file exists). Then the first preset is loaded. */
    int deleteCurrentPreset() override;
    /** QorlStatus::noSuchPreset when neither the unsaved current sound nor a library record has
        this id, bank and name: nothing changes. The current preset: deleteCurrentPreset. Another
        record: 0; its file and record go (nothing when the file is already gone), the programs are
        numbered again, the list is rebuilt (code 1) and the current preset's new program number
        shown (code 2); the sound stays. */
    int deletePreset(const juce::Uuid& uid, const juce::String& bank, const juce::String& name) override;
    void fullSearch() override;
    void addBankFilter(juce::String bank) override;
    void removeBankFilter(juce::String bank) override;
    void addPresetManagerListener(PresetManagerListener* listener) override;
    void removePresetManagerListener(PresetManagerListener* listener) override;
    void getSelectedBankIndexes(juce::SparseSet<int>& rows) override;
    int getCurrentPresetNumberinFilterPresetList() override;
    void addSearchFilter(juce::String tag) override;
    void removeSearchFilter(juce::String tag) override;
    void addSearchFilterInCurrentPreset(juce::String tag) override;
    void removeSearchFilterInCurrentPreset(juce::String tag) override;
    void setSpotlightText(juce::String text, bool search) override;
    juce::String getSpotlightText() override { return spotlightText; }
    void selectNextPreset() override;
    void selectPreviousPreset() override;
    bool isCurrentPresetUnsaved() override { return currentPresetUnsaved; }
    bool doesPresetAlreadyExists(juce::String name) override;
    int handleQorlMessage(const QorlMessage*) override { return 0; }

    /** The library scan: banks and presets of the Presets folder into the lists, then the bank
        list sorted and the program numbers set. A file that cannot be read or decoded, or holds no
        preset document, is skipped and logged. Sends no message. Returns the number of records. */
    int initializeInternal();
    /** Record i gets program bank i / 128 and program number i % 128. */
    void setPCNumbers();
    /** The filter test: banks, AND and OR tags, search text. */
    bool PresetMatchFilters(QorlPreset* preset);
    void notifyListeners(int code, int argument);
    /** The current preset's identifier text, or "" without one. */
    juce::String getCurrentPresetUid();

    /** The player is about to set parameter `index` to the normalised `value` through a control or
        OSC: marks the current preset modified (code 2 when the mark is new) unless the value is a
        control's echo of the engine's current value: within half a hundredth of it (the knobs'
        grid), or, for a stepped parameter, on the same step. Call before the value is applied.
        [message] */
    void parameterChangedByPlayer(int index, float value);
    /** A learned controller moved a parameter: the mark follows on the message thread.
        [audio] Lock-free, no allocation. */
    void parameterChangedByPlayerOnAudioThread() noexcept;
    /** Turns a change reported on the audio thread into the mark (and code 2). A 10 ms pump calls
        it; callable directly. [message] */
    void dispatchPendingChanges();
    /** True when `value` sent for parameter `index` is a control's echo (see above). [message] */
    bool isEchoOfCurrentValue(int index, float value);

    /** Reads an `info` element into `preset`: identifier, version, author, note, tags (not the
        name, which the caller decides). */
    static void readInfo(const juce::XmlElement& info, QorlPreset& preset);
    /** Adds the controller assignment of a `map` element to `preset`; false (nothing added, the
        reason logged) when it names no parameter or holds a bad number. */
    static bool readMap(const juce::XmlElement& map, QorlPreset& preset);
    /** True when `name` may be the name of a new bank or preset: FolderManager::isSafeFolderName. */
    static bool isNewName(const juce::String& name);

    /** `folder`/`name` when that is a direct child of `folder` named `name` (not empty, no path of
        its own, not "." or ".."); juce::File() otherwise. Every path built from a name goes here. */
    static juce::File directChild(const juce::File& folder, const juce::String& name);
    /** The folder of bank `bank` inside the Presets folder, or juce::File() when the name could
        not be one folder there. */
    juce::File getBankFolder(const juce::String& bank) const;
    /** bank/name.vpf inside the Presets folder, or juce::File() when either name could leave it. */
    juce::File getPresetFile(const QorlPreset& preset) const;
    const juce::File& getPresetsFolder() const noexcept { return presetsFolder; }

protected:
    /** Brackets of a preset load: the processor is suspended and bus messages are skipped. */
    void startPresetLoad();
    void endPresetLoad();

    /** Sets the current preset's modified mark; code 2 when it was not set. */
    void markCurrentPresetModified();
    /** Forgets a player's change reported on the audio thread but not yet marked (a load replaces
        the sound it changed). */
    void discardPendingChanges() noexcept { playerChangedOnAudioThread.store(false, std::memory_order_relaxed); }

    /** Makes `preset` (a record of the list, or null) current, dropping an unsaved one. */
    void setLibraryPresetCurrent(QorlPreset* preset);
    /** Makes the manager's own record current and unsaved, dropping an earlier unsaved one. */
    void setUnsavedPresetCurrent(std::unique_ptr<QorlPreset> preset);
    /** The index of `preset` in the library list, or -1. */
    int indexOfPreset(const QorlPreset* preset) const { return presetList.indexOf(preset); }

    /** Files at most this large are read by the scan (the container's text limit and its header). */
    static juce::int64 maximumFileBytes();

    QorlAudioProcessorInterface* processor;
    QorlPreset* currentPreset = nullptr;
    bool currentPresetUnsaved = false;
    juce::Array<int> filteredList;
    juce::StringArray bankList;
    juce::OwnedArray<QorlPreset> presetList;
    juce::String spotlightText;
    juce::StringArray bankFilters;
    juce::StringArray searchFilters;
    juce::Array<PresetManagerListener*> listeners;

private:
    /** Reads one preset file of bank `bank` into a record of the list; logs and skips a bad file. */
    void scanPresetFile(const juce::File& file, const juce::String& bank);

    const juce::File presetsFolder;
    std::unique_ptr<QorlPreset> unsavedPreset;              ///< the current preset while it is unsaved
    QorlMessageBroadcaster* midiBroadcaster = nullptr;      ///< the MIDI processor's bus, not owned
    std::atomic<bool> playerChangedOnAudioThread { false }; ///< written [audio], taken [message]
    std::unique_ptr<QorlMessageThreadPump> pump;            ///< last: stops before anything it reads goes

    static_assert(std::atomic<bool>::is_always_lock_free, "the audio thread sets the flag");

    JUCE_DECLARE_NON_COPYABLE(QorlPresetManagerBase)
};
