/*
 * Assembles the Sounds page and routes what the player does to the preset manager. Button clicks
 * are told apart by component name, and the search text is passed straight on. Dialogs report back
 * as action messages, which either delete the dialog or make the bank list read its rows again.
 * The page registers both lists with the manager itself, so it must also unregister them before
 * they are deleted.
 */
#include "Common/GUI/Pages/Vemlo_PresetBrowser.h"

#include "Common/GUI/Dialogs/Vemlo_AddBankWindow.h"
#include "Common/GUI/Dialogs/Vemlo_DeleteBankWindow.h"
#include "Common/GUI/Dialogs/Vemlo_DeletePresetConfirmWindow.h"
#include "Common/GUI/Pages/Vemlo_PresetFilterSelector.h"
#include "Common/GUI/Pages/Vemlo_PresetInfo.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Lists/Qorl_FolderListBox.h"
#include "GUI/Lists/Qorl_PresetFolderListBoxModel.h"
#include "GUI/Lists/Qorl_PresetListBox.h"
#include "GUI/Lists/Qorl_PresetListBoxModel.h"
#include "GUI/Widgets/Qorl_BrowserButtons.h"
#include "GUI/Widgets/Qorl_DialogRunner.h"
#include "GUI/Widgets/Qorl_Spotlight.h"
#include "Presets/Qorl_PresetManagerInterface.h"

VemloPresetBrowser::VemloPresetBrowser(QorlEditorInterface* editorInterface)
    : editor(editorInterface), presets(editorInterface->GetPresetManagerInterface())
{
    // The models come first because the lists take raw pointers to them. They are also declared
    // before the lists, so they are destroyed after them.
    presetModel = std::make_unique<PresetListBoxModel>(presets);
    bankModel = std::make_unique<PresetFolderListBoxModel>(presets);

    bankList = std::make_unique<FolderListBox>("Preset Folders List Box", bankModel.get(), presets);
    bankList->setBounds(6, 6, 182, 155);
    addAndMakeVisible(*bankList);
    bankList->setRowHeight(22);
    bankList->setMultipleSelectionEnabled(true);
    presets->addPresetManagerListener(bankList.get());
    rereadBanks();
    bankList->getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colour(212, 212, 212));

    addBankButton = std::make_unique<QorlBrowserAddButton>("New");
    addAndMakeVisible(*addBankButton);
    addBankButton->setName("new bank");
    addBankButton->setBounds(6, 167, 88, 20);
    addBankButton->addListener(this);
    deleteBankButton = std::make_unique<QorlBrowserDelButton>("Delete");
    addAndMakeVisible(*deleteBankButton);
    // The name, not the caption, selects the branch in buttonClicked(). "Delete" there means
    // deleting a preset, so this button needs a name of its own.
    deleteBankButton->setName("Delete Bank");
    deleteBankButton->setBounds(100, 167, 88, 20);
    deleteBankButton->addListener(this);

    filterSelector = std::make_unique<VemloPresetFilterSelector>(presets);
    filterSelector->Initialize();
    // Initialize() ran while the selector still had no height, so its columns get their real
    // height from the resized() this call causes. The width of 266 fits three columns: 2 * 90 +
    // 86.
    filterSelector->setBounds(193, 6, 266, 185);
    addAndMakeVisible(*filterSelector);

    searchField = std::make_unique<Spotlight>();
    searchField->setBounds(466, 6, 185, 20);
    addAndMakeVisible(*searchField);
    // The stored text is put in before the page listens, so restoring it cannot come back as a new
    // search.
    searchField->setText(presets->getSpotlightText());
    searchField->addListener(this);

    presetList = std::make_unique<QorlPresetListBox>("Preset List Box", presetModel.get(), presets);
    presetList->setBounds(466, 31, 304, 156);
    addAndMakeVisible(*presetList);
    presetList->setRowHeight(20);
    presets->addPresetManagerListener(presetList.get());
    // The row count has to be current before a row is selected, since a list box ignores a row at
    // or past the count it knows.
    presetList->updateContent();
    // The current preset shows selected from the start; selecting the current preset loads nothing.
    const int row = presets->getCurrentPresetNumberinFilterPresetList();
    // A negative row means there is no row to select. Otherwise the list scrolls to the row and
    // drops any other selection.
    if (row < 0)
        presetList->deselectAllRows();
    else
        presetList->selectRow(row, false, true);

    presetInfo = std::make_unique<VemloPresetInfo>(presets, this);
    addAndMakeVisible(*presetInfo);
    presetInfo->setBounds(776, 6, 208, 181);
}

VemloPresetBrowser::~VemloPresetBrowser()
{
    // An open dialog goes first: its modal loop ends and it reaches nothing of the page any more.
    addBank.reset();
    deleteBank.reset();
    deletePreset.reset();
    // The manager holds raw pointers to both lists, so they are unregistered before the resets
    // below delete them. The filter selector is not listed here because it unregisters in its own
    // destructor.
    presets->removePresetManagerListener(bankList.get());
    presets->removePresetManagerListener(presetList.get());
    searchField->removeListener(this);
    presetInfo.reset();
    presetList.reset();
    bankList.reset();
}

juce::Button& VemloPresetBrowser::getAddBankButton() const noexcept
{
    return *addBankButton;
}

juce::Button& VemloPresetBrowser::getDeleteBankButton() const noexcept
{
    return *deleteBankButton;
}

void VemloPresetBrowser::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(41, 41, 41));
    g.fillRect(0, 0, pageWidth, getHeight());
}

void VemloPresetBrowser::buttonClicked(juce::Button* button)
{
    const juce::String name = button->getName();
    if (name == "new bank")
    {
        // A pointer that is set means the dialog is still open, and a second click does nothing.
        // The close message empties the pointer, and only then can the button open another.
        if (addBank != nullptr)
            return;
        addBank = std::make_unique<addBankWindow>(presets);
        // The page listens before the dialog runs, so no message sent while it is up is missed.
        addBank->addActionListener(this);
        QorlDialogRunner::run(*addBank, *this, 260, 180);
    }
    else if (name == "Delete Bank")
    {
        const juce::SparseSet<int> rows = bankList->getSelectedRows();
        if (rows.isEmpty() || deleteBank != nullptr)
            return;
        // The dialog gets names rather than row numbers, because rows shift as banks go. rows[i]
        // is the i-th selected row, not row i: with rows 2 and 5 selected, the loop reads rows 2
        // and 5.
        juce::StringArray names;
        for (int i = 0; i < rows.size(); ++i)
            names.add(bankModel->getRowText(rows[i]));
        deleteBank = std::make_unique<deleteBankWindow>(presets, names);
        deleteBank->addActionListener(this);
        // The window height follows from the number of banks named in it.
        QorlDialogRunner::run(*deleteBank, *this, 400, deleteBankContentComponent::windowHeightFor(names.size()));
    }
    else if (name == "characteristics")
        filterSelector->ToggleMode();
    else if (name == "Delete")
    {
        if (deletePreset != nullptr)
            return;
        deletePreset = std::make_unique<DeletePresetConfirmWindow>(editor);
        deletePreset->addActionListener(this);
        QorlDialogRunner::run(*deletePreset, *this, 300, 170);
    }
}

void VemloPresetBrowser::SpotlightTextChanged(juce::String text)
{
    presets->setSpotlightText(text, true);
}

void VemloPresetBrowser::actionListenerCallback(const juce::String& message)
{
    if (message == addBankContentComponent::closeMessage)
        addBank.reset();
    else if (message == deleteBankContentComponent::closeMessage)
        deleteBank.reset();
    else if (message == DeletePresetConfirmWindowContent::closeMessage)
        deletePreset.reset();
    // The create dialog's update, and the first of the delete dialog's two.
    else if (message == addBankContentComponent::updateMessage)
        rereadBanks();
    else if (message == deleteBankContentComponent::updatePresetsMessage)
    {
        presets->fullSearch();
        rereadBanks();
    }
}

void VemloPresetBrowser::rereadBanks()
{
    // This comes before the selection because a list box cuts off selected rows beyond its known
    // count. With five rows known, a new sixth bank at row 5 could not be lit.
    bankList->updateContent();
    // Rows move when a bank goes: the lit rows are the filter's banks, wherever they stand now.
    juce::SparseSet<int> filteredBanks;
    presets->getSelectedBankIndexes(filteredBanks);
    bankList->setSelectedRows(filteredBanks);
}
