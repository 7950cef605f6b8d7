/*
 * Asks for confirmation before deleting a preset. The constructor copies the identity of the
 * current preset, the question is built from that copy, and the "OK" click hands the same copy to
 * the preset manager. This keeps question and deletion in step, even if the current preset changes
 * while the dialog is open. The window adds the frame and turns its close button and Escape into
 * the close message that "OK" and "Cancel" post too.
 */
#include "Common/GUI/Dialogs/Vemlo_DeletePresetConfirmWindow.h"

#include "Common/GUI/Dialogs/Vemlo_DialogLook.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_DialogRunner.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Presets/Qorl_Preset.h"
#include "Presets/Qorl_PresetManagerInterface.h"

DeletePresetConfirmWindowContent::DeletePresetConfirmWindowContent(QorlEditorInterface* editorInterface,
                                                                   juce::ActionBroadcaster* broadcaster)
    : editor(editorInterface), window(broadcaster)
{
    // The editor and its preset manager are used unchecked here and must exist; only the current
    // preset may be null. Its fields are copied and the pointer is dropped, so the dialog does not
    // depend on that object staying alive.
    if (const QorlPreset* current = editor->GetPresetManagerInterface()->getCurrentPreset())
    {
        // A flag is needed because a default-constructed juce::Uuid holds a random id, not a null
        // one, and so cannot stand for "no preset".
        hasPreset = true;
        presetUid = current->uid;
        presetBank = current->bank;
        presetName = current->name;
    }
    logo = VemloDialogLook::logo();
    // Without a current preset the name is empty; the question then names nothing, and "OK" merely
    // closes the dialog.
    question = std::make_unique<VemloLabel>("info", "Do you really want to delete " + presetName + " ?",
                                            juce::Justification::topLeft, 13.0f);
    addAndMakeVisible(*question);
    okButton = std::make_unique<Qorl2dButton>("OK");
    cancelButton = std::make_unique<Qorl2dButton>("Cancel");
    for (auto* button : { okButton.get(), cancelButton.get() })
    {
        button->addListener(this);
        addAndMakeVisible(*button);
    }
}

DeletePresetConfirmWindowContent::~DeletePresetConfirmWindowContent() = default;

juce::String DeletePresetConfirmWindowContent::getQuestion() const
{
    return question->getText();
}

juce::Button& DeletePresetConfirmWindowContent::getOkButton() const noexcept
{
    return *okButton;
}

juce::Button& DeletePresetConfirmWindowContent::getCancelButton() const noexcept
{
    return *cancelButton;
}

void DeletePresetConfirmWindowContent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
    g.drawImageAt(logo, 20, 17);
}

void DeletePresetConfirmWindowContent::resized()
{
    // Only the buttons follow the height, staying 30 pixels above the bottom edge; the question
    // keeps its place below the word-mark.
    const int h = getHeight();
    question->setBounds(20, 60, 260, 40);
    okButton->setBounds(50, h - 30, 95, 20);
    cancelButton->setBounds(155, h - 30, 95, 20);
}

void DeletePresetConfirmWindowContent::buttonClicked(juce::Button* button)
{
    if (button->getName() == "OK")
    {
        // The preset the question named, not whatever is current now.
        if (hasPreset)
            editor->GetPresetManagerInterface()->deletePreset(presetUid, presetBank, presetName);
        window->sendActionMessage(closeMessage);
    }
    else if (button->getName() == "Cancel")
        window->sendActionMessage(closeMessage);
}

DeletePresetConfirmWindow::DeletePresetConfirmWindow(QorlEditorInterface* editor)
    : juce::DialogWindow("Delete Preset", VEMLO_DARK_GREY, true, QorlDialogRunner::dialogsOnDesktop())
{
    setAlwaysOnTop(true);
    setContentOwned(new DeletePresetConfirmWindowContent(editor, this), false);
}

DeletePresetConfirmWindow::~DeletePresetConfirmWindow()
{
    // Destroys the content before the ActionBroadcaster base, to which the content holds a
    // pointer.
    clearContentComponent();
}

DeletePresetConfirmWindowContent& DeletePresetConfirmWindow::getContent() const
{
    return *static_cast<DeletePresetConfirmWindowContent*>(getContentComponent());
}

void DeletePresetConfirmWindow::closeButtonPressed()
{
    sendActionMessage(DeletePresetConfirmWindowContent::closeMessage);
}

bool DeletePresetConfirmWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}
