/*
 * Saves a module's settings as a named snapshot, asking first when the name is taken. The dialog
 * has two states, held in the overwrite flag: name entry, where the main button reads "Save", and
 * the overwrite question, where the same button reads "OK". save() checks the name and then either
 * switches to the question or goes on to saveAndClose(), which "OK" calls directly. A failed save
 * keeps the dialog open with a complaint; success and "Cancel" post the close message, on which
 * the listener is expected to remove the window.
 */
#include "Common/GUI/Dialogs/Vemlo_SaveAsSubPresetWindow.h"

#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "Common/Presets/Vemlo_PresetManager.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Utils/Qorl_Status.h"
#include "Utils/Qorl_Utils.h"

namespace
{
const char* const askForName = "Enter a name for this snapshot";

// Gives null for a null editor, for a null manager and for a manager that is not a
// VemloPresetManager, so callers have one case to test.
VemloPresetManager* presetsOf(QorlEditorInterface* editor)
{
    return editor != nullptr ? dynamic_cast<VemloPresetManager*>(editor->GetPresetManagerInterface()) : nullptr;
}
} // namespace

// ---- SaveAsSubPresetWindowContent ----------------------------------------------------------------

SaveAsSubPresetWindowContent::SaveAsSubPresetWindowContent(QorlEditorInterface* editorInterface, ModuleDescr* module,
                                                           juce::ActionBroadcaster* owner)
    : editor(editorInterface), window(owner), descriptor(module)
{
    prompt = std::make_unique<VemloLabel>("name:", askForName, juce::Justification::centredLeft, 15.0f);
    addAndMakeVisible(*prompt);
    nameEditor = std::make_unique<juce::TextEditor>("name", 0);
    addAndMakeVisible(*nameEditor);
    info = std::make_unique<VemloLabel>("info", juce::String(), juce::Justification::centredLeft, 15.0f);
    addAndMakeVisible(*info);
    nameEditor->setMultiLine(false, true);
    // The empty set of allowed characters means no restriction, so only the length is enforced
    // while typing and save() has to check the characters.
    nameEditor->setInputRestrictions(maximumNameLength, {});
    nameEditor->addListener(this);
    saveButton = std::make_unique<Qorl2dButton>("Save");
    saveButton->addListener(this);
    addAndMakeVisible(*saveButton);
    cancelButton = std::make_unique<Qorl2dButton>("Cancel");
    cancelButton->addListener(this);
    addAndMakeVisible(*cancelButton);

    // Must follow the creation of the prompt, the name field and the main button, all of which it
    // changes.
    SetOverwriteDialog(false);
    logo = juce::ImageCache::getFromMemory(ImagesData::headerlogo_png, ImagesData::headerlogo_pngSize);
}

SaveAsSubPresetWindowContent::~SaveAsSubPresetWindowContent()
{
    nameEditor->removeListener(this);
    saveButton->removeListener(this);
    cancelButton->removeListener(this);
}

juce::String SaveAsSubPresetWindowContent::forbiddenCharacterMessage()
{
    return "The name cannot contain * . \" / \\ [ ] : ; | = ,";
}

// Switches between the two states. The name field is hidden but keeps its text, which the question
// quotes and saveAndClose() reads again: for "Lead" the prompt becomes "Lead already exists.
// Overwrite?".
void SaveAsSubPresetWindowContent::SetOverwriteDialog(bool ask)
{
    overwrite = ask;
    const juce::String buttonName = ask ? "OK" : "Save";
    prompt->setText(ask ? nameEditor->getText() + " already exists. Overwrite?" : juce::String(askForName),
                    juce::dontSendNotification);
    nameEditor->setVisible(!ask);
    // The name is what buttonClicked() tests, while the button text is what the user sees; both
    // have to change together, or a click would run the wrong step.
    saveButton->setName(buttonName);
    saveButton->setButtonText(buttonName);
}

juce::String SaveAsSubPresetWindowContent::getPrompt() const
{
    return prompt->getText();
}

juce::String SaveAsSubPresetWindowContent::getInfo() const
{
    return info->getText();
}

juce::Button& SaveAsSubPresetWindowContent::getSaveButton() const noexcept
{
    return *saveButton;
}

juce::Button& SaveAsSubPresetWindowContent::getCancelButton() const noexcept
{
    return *cancelButton;
}

void SaveAsSubPresetWindowContent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha(0.9f));
    // Images are drawn with the current opacity of the graphics context, so it is set to full for
    // the word-mark, apart from the slightly transparent background.
    g.setOpacity(1.0f);
    g.drawImageAt(logo, 5, 5);
}

void SaveAsSubPresetWindowContent::resized()
{
    const int w = getWidth(), h = getHeight();
    prompt->setBounds(20, 35, 260, 40);
    nameEditor->setBounds(20, 65, 260, 20);
    info->setBounds(20, 95, 260, 20);
    // Both buttons keep 80 pixels from their side edge: at a width of 300, the left one spans x 80
    // to 140 and the right one x 160 to 220.
    saveButton->setBounds(80, h - 30, 60, 20);
    cancelButton->setBounds(w - 140, h - 30, 60, 20);
}

void SaveAsSubPresetWindowContent::buttonClicked(juce::Button* button)
{
    // The main button arrives here as "Save" or "OK" depending on the state. "Cancel" closes the
    // dialog in both states; it does not lead from the question back to name entry.
    const juce::String name = button->getName();
    if (name == "Save")
        save();
    else if (name == "OK")
        saveAndClose();
    else if (name == "Cancel")
        close();
}

void SaveAsSubPresetWindowContent::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // The editor is hidden while the question is asked, so Return never answers it.
    if (!overwrite)
        save();
}

void SaveAsSubPresetWindowContent::save()
{
    const juce::String name = nameEditor->getText();
    if (name.isEmpty())
    {
        info->setText("Snapshot name is empty", juce::dontSendNotification);
        return;
    }
    if (QorlUtils::checkFilenameForForbiddenCharacter(name))
    {
        info->setText(forbiddenCharacterMessage(), juce::dontSendNotification);
        return;
    }
    // Every kind's files share one folder: a file of this name of any kind would be replaced.
    auto* presets = presetsOf(editor);
    // Without a preset manager the test is skipped and saveAndClose() reports the failure.
    if (presets != nullptr && (presets->SubPresetExists(descriptor, name) || presets->subPresetFileExists(name)))
    {
        // Nothing is written yet; the file is replaced only if the user then presses "OK".
        SetOverwriteDialog(true);
        return;
    }
    saveAndClose();
}

void SaveAsSubPresetWindowContent::saveAndClose()
{
    // Reached with a name that save() has already checked, either directly or through the
    // question. A missing manager is turned into an error status, so it shows the same complaint
    // as a failed write.
    auto* presets = presetsOf(editor);
    const int result =
        presets != nullptr ? presets->SaveAsSubPreset(descriptor, nameEditor->getText()) : QorlStatus::nullArgument;
    if (result != QorlStatus::ok)
    {
        // The state is left as it is, so pressing the main button again retries: "Save" repeats
        // the checks, "OK" goes straight to saving.
        info->setText("The snapshot could not be saved", juce::dontSendNotification);
        return;
    }
    close();
}

void SaveAsSubPresetWindowContent::close()
{
    // With no broadcaster there is nobody to tell, and the call does nothing.
    if (window != nullptr)
        window->sendActionMessage(closeMessage);
}

// ---- SaveAsSubPresetWindow -----------------------------------------------------------------------

SaveAsSubPresetWindow::SaveAsSubPresetWindow(QorlEditorInterface* editor, ModuleDescr* descriptor)
    : juce::DialogWindow("Save Snapshot As...", VEMLO_DARK_GREY, true, true)
{
    setAlwaysOnTop(true);
    // The window takes ownership of the content and also serves as its broadcaster; false means
    // that the window does not resize itself to fit the content.
    setContentOwned(new SaveAsSubPresetWindowContent(editor, descriptor, this), false);
}

SaveAsSubPresetWindow::~SaveAsSubPresetWindow()
{
    // The content goes first, while the broadcaster it points to still exists.
    clearContentComponent();
}

SaveAsSubPresetWindowContent& SaveAsSubPresetWindow::getContent() const
{
    return *static_cast<SaveAsSubPresetWindowContent*>(getContentComponent());
}

void SaveAsSubPresetWindow::closeButtonPressed()
{
    // Posts the same message as "Cancel", so closing by the title bar saves nothing.
    sendActionMessage(SaveAsSubPresetWindowContent::closeMessage);
}
