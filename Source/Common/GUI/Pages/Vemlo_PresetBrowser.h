#pragma once

#include "GUI/Widgets/Qorl_Panel.h"
#include "GUI/Widgets/Qorl_SpotlightListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DeletePresetConfirmWindow;
class FolderListBox;
class PresetFolderListBoxModel;
class PresetListBoxModel;
class QorlBrowserAddButton;
class QorlBrowserDelButton;
class QorlEditorInterface;
class QorlPresetListBox;
class QorlPresetManagerInterface;
class Spotlight;
class VemloPresetFilterSelector;
class VemloPresetInfo;
class addBankWindow;
class deleteBankWindow;

/** The Sounds page, the preset browser: from left to right the bank list with "Add Bank" and
    "Delete Bank", the tag filter selector, the search field over the preset list, and the preset
    info with its "characteristics" and "Delete Preset" buttons. Everything it shows belongs to the
    preset manager (the library, the bank and tag filters, the search text, the current preset); the
    page and its children ask it, tell it what the player chose and follow its notifications.
    Selecting a preset in the list loads it.

    It opens the create-bank, delete-bank and delete-preset dialogs, one at a time, each modally,
    and deletes each on its close message; a newly made bank enters the bank list on "update bank
    folder" (the preset manager sends nothing for it). A dialog still open when the page goes goes
    with it.

    Built once by the main panel with the editor (lent, outlives it), whose preset manager the
    children register with for the page's life. Message thread only. */
class VemloPresetBrowser : public QorlPanel,
                           public juce::Button::Listener,
                           public SpotlightListener,
                           public juce::ActionListener
{
public:
    static constexpr int pageWidth = 990;

    explicit VemloPresetBrowser(QorlEditorInterface* editor);
    ~VemloPresetBrowser() override;

    void paint(juce::Graphics& g) override;
    /** "new bank", "Delete Bank", "characteristics" and "Delete" (the preset info's). */
    void buttonClicked(juce::Button* button) override;
    /** The search text goes to the preset manager, which rebuilds the filtered list. */
    void SpotlightTextChanged(juce::String text) override;
    /** The dialogs' messages: their close messages and the bank and preset updates. */
    void actionListenerCallback(const juce::String& message) override;

    FolderListBox& getBankList() const noexcept { return *bankList; }
    QorlPresetListBox& getPresetList() const noexcept { return *presetList; }
    VemloPresetFilterSelector& getFilterSelector() const noexcept { return *filterSelector; }
    Spotlight& getSearchField() const noexcept { return *searchField; }
    VemloPresetInfo& getPresetInfo() const noexcept { return *presetInfo; }
    juce::Button& getAddBankButton() const noexcept;
    juce::Button& getDeleteBankButton() const noexcept;
    addBankWindow* getAddBankWindow() const noexcept { return addBank.get(); }
    deleteBankWindow* getDeleteBankWindow() const noexcept { return deleteBank.get(); }
    DeletePresetConfirmWindow* getDeletePresetWindow() const noexcept { return deletePreset.get(); }

private:
    /** The bank list re-reads its rows and lights the banks of the preset manager's bank filter. */
    void rereadBanks();

    QorlEditorInterface* editor;
    std::unique_ptr<PresetFolderListBoxModel> bankModel;
    std::unique_ptr<PresetListBoxModel> presetModel;
    QorlPresetManagerInterface* presets;
    std::unique_ptr<QorlPresetListBox> presetList;
    std::unique_ptr<FolderListBox> bankList;
    std::unique_ptr<QorlBrowserAddButton> addBankButton;
    std::unique_ptr<QorlBrowserDelButton> deleteBankButton;
    std::unique_ptr<VemloPresetFilterSelector> filterSelector;
    std::unique_ptr<Spotlight> searchField;
    std::unique_ptr<VemloPresetInfo> presetInfo;
    std::unique_ptr<addBankWindow> addBank;
    std::unique_ptr<deleteBankWindow> deleteBank;
    std::unique_ptr<DeletePresetConfirmWindow> deletePreset;

    JUCE_DECLARE_NON_COPYABLE(VemloPresetBrowser)
};
