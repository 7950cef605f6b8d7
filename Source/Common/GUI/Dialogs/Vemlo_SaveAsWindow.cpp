/*
 * Builds and runs a small modal form that stores the current sound as a new preset. The
 * constructor creates the widgets and registers the content as their listener, so Save and the
 * Return key both end in save(). That method tests the input in a fixed order and either shows one
 * complaint or calls the preset manager. Success, Cancel and the title bar's close button all post
 * the same message through the window, whose listener must take the window down. The window owns
 * the content, and the content keeps only a plain pointer back to it.
 */
#include "Common/GUI/Dialogs/Vemlo_SaveAsWindow.h"

#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "GUI/Widgets/Qorl_DialogRunner.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Presets/Qorl_Preset.h"
#include "Presets/Qorl_PresetManagerInterface.h"
#include "Utils/Qorl_Status.h"
#include "Utils/Qorl_Utils.h"

namespace
{
// The parent only refers to the label, while the returned pointer owns it, so the caller must keep
// that pointer as long as the label should be shown.
std::unique_ptr<VemloLabel> makeLabel(juce::Component& parent, const juce::String& name, const juce::String& text,
                                      juce::Rectangle<int> bounds)
{
    auto label = std::make_unique<VemloLabel>(name, text, juce::Justification::centredLeft, 12.0f);
    label->setBounds(bounds);
    parent.addAndMakeVisible(*label);
    return label;
}

// The name serves as both caption and component name. buttonClicked() tells the buttons apart by
// that component name, so a new name here needs a matching branch there.
std::unique_ptr<Qorl2dButton> makeButton(juce::Component& parent, juce::Button::Listener& listener,
                                         const juce::String& name, juce::Rectangle<int> bounds)
{
    auto button = std::make_unique<Qorl2dButton>(name);
    button->setButtonText(name);
    button->setBounds(bounds);
    button->addListener(&listener);
    parent.addAndMakeVisible(*button);
    return button;
}
} // namespace

SaveAsContentCompent::SaveAsContentCompent(QorlPresetManagerInterface* presetManager, juce::ActionBroadcaster* owner)
    : presets(presetManager), window(owner),
      logo(juce::ImageCache::getFromMemory(ImagesData::headerlogo_png, ImagesData::headerlogo_pngSize))
{
    // Each label is added before its field because their bounds overlap: this one spans x 20 to
    // 120 and the editor starts at 65. Later children lie in front, so the field gets the drawing
    // and the clicks.
    nameLabel = makeLabel(*this, "name:", "name:", { 20, 55, 100, 20 });

    nameEditor = std::make_unique<juce::TextEditor>("name");
    nameEditor->setBounds(65, 55, 180, 20);
    // TextEditor::setFont applies to text added afterwards, so it must come before the setText()
    // below.
    nameEditor->setFont(QorlLookAndFeel::getDefaultFontManager().GetSpotlightFont());
    nameEditor->setMultiLine(false);
    // Only the length is restricted while typing. Forbidden characters can be entered and are
    // caught in save().
    nameEditor->setInputRestrictions(maximumNameLength, {});
    nameEditor->addListener(this);
    addAndMakeVisible(*nameEditor);
    QorlPreset* current = presets != nullptr ? presets->getCurrentPreset() : nullptr;
    nameEditor->setText(current != nullptr ? current->name + "_2" : juce::String(), true);

    bankLabel = makeLabel(*this, "bank:", "bank:", { 20, 82, 100, 20 });

    bankBox = std::make_unique<QorlComboBox>("bank", false);
    bankBox->setBounds(65, 85, 100, 20);
    bankBox->addListener(this);
    addAndMakeVisible(*bankBox);
    updateBankComboBox();

    // As wide as the dialog allows: the longer messages would otherwise end in an ellipsis.
    message = makeLabel(*this, "message", {}, { 20, 115, 260, 15 });
    saveButton = makeButton(*this, *this, "Save", { 70, 140, 70, 20 });
    cancelButton = makeButton(*this, *this, "Cancel", { 160, 140, 70, 20 });
}

SaveAsContentCompent::~SaveAsContentCompent()
{
    // Listeners are detached while every widget still exists, before the members are destroyed.
    nameEditor->removeListener(this);
    bankBox->removeListener(this);
    saveButton->removeListener(this);
    cancelButton->removeListener(this);
}

void SaveAsContentCompent::updateBankComboBox()
{
    // Emptying the box first lets a refill reuse the ids from 1 without duplicates.
    bankBox->clear(juce::dontSendNotification);
    if (presets == nullptr)
        return;
    // Ids start at 1 because a ComboBox keeps 0 for "nothing selected": three banks get 1, 2 and
    // 3.
    if (const juce::StringArray* banks = presets->getBankList())
        for (int i = 0; i < banks->size(); ++i)
            bankBox->addItem((*banks)[i], i + 1);
    // With an empty list no item has id 1, so the box stays blank and save() answers with
    // noBankMessage().
    bankBox->setSelectedId(1, juce::dontSendNotification);
}

juce::String SaveAsContentCompent::emptyNameMessage()
{
    return "Please enter a name for your preset";
}

juce::String SaveAsContentCompent::forbiddenCharacterMessage()
{
    // This list is written by hand, apart from the test in QorlUtils, so a change to either must
    // be carried to the other.
    return "The name cannot contain * . \" / \\ [ ] : ; | = ,";
}

juce::String SaveAsContentCompent::existingNameMessage()
{
    return "The preset already exists, choose another name";
}

juce::String SaveAsContentCompent::noBankMessage()
{
    return "There is no bank: create one on the Sounds page";
}

juce::String SaveAsContentCompent::notSavedMessage()
{
    return "The preset could not be saved";
}

juce::String SaveAsContentCompent::getMessage() const
{
    return message->getText();
}

juce::Button& SaveAsContentCompent::getSaveButton() const noexcept
{
    return *saveButton;
}

juce::Button& SaveAsContentCompent::getCancelButton() const noexcept
{
    return *cancelButton;
}

void SaveAsContentCompent::buttonClicked(juce::Button* button)
{
    // A null button gives an empty name, which matches neither branch.
    const juce::String name = button != nullptr ? button->getName() : juce::String();
    if (name == "Save")
        save();
    else if (name == "Cancel")
        close();
}

void SaveAsContentCompent::textEditorReturnKeyPressed(juce::TextEditor&)
{
    save();
}

void SaveAsContentCompent::complain(const juce::String& text)
{
    message->setText(text, juce::dontSendNotification);
}

// The first failing check returns, so one complaint shows at a time, and it stays until another
// replaces it. The input tests come before any call to the manager.
void SaveAsContentCompent::save()
{
    const juce::String name = nameEditor->getText();
    const juce::String bank = bankBox->getText();
    if (name.isEmpty())
        return complain(emptyNameMessage());
    if (QorlUtils::checkFilenameForForbiddenCharacter(name))
        return complain(forbiddenCharacterMessage());
    // This guards both manager calls below, so without a manager a valid name ends here and not at
    // the bank check.
    if (presets == nullptr)
        return complain(notSavedMessage());
    if (presets->doesPresetAlreadyExists(name))
        return complain(existingNameMessage());
    if (bank.isEmpty())
        return complain(noBankMessage());
    // The manager writes the file safely and refuses a name or bank that could leave its folder.
    if (presets->saveAsCurrentPreset(name, bank) != QorlStatus::ok)
        return complain(notSavedMessage());
    // Reached only when the manager reports ok. Any other status leaves the dialog open with the
    // typed name intact.
    close();
}

// ActionBroadcaster delivers its messages asynchronously, so a listener that deletes the window
// does so after the button or key callback has returned.
void SaveAsContentCompent::close()
{
    if (window != nullptr)
        window->sendActionMessage(closeMessage);
}

void SaveAsContentCompent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha(0.9f));
    // Images are drawn at the context's current opacity, so it is set to full before the logo.
    g.setOpacity(1.0f);
    g.drawImageAt(logo, 20, 17);
}

// ---- SaveAsWindow ----------------------------------------------------------------------------------

SaveAsWindow::SaveAsWindow(QorlPresetManagerInterface* presets)
    : juce::DialogWindow("Save as...", VEMLO_DARK_GREY, true, QorlDialogRunner::dialogsOnDesktop())
{
    setAlwaysOnTop(true);
    // The window deletes the content it is given here. The false keeps the window from resizing
    // itself to the content, which sets no size of its own.
    setContentOwned(new SaveAsContentCompent(presets, this), false);
}

SaveAsWindow::~SaveAsWindow()
{
    // The content goes while the whole window still exists. Left to the base destructors, it would
    // outlive the ActionBroadcaster part it points to, since that base is destroyed before
    // DialogWindow.
    clearContentComponent();
}

SaveAsContentCompent& SaveAsWindow::getContent() const
{
    // The unchecked cast holds because the constructor installs exactly this type. It must not be
    // called once the destructor has cleared the content.
    return *static_cast<SaveAsContentCompent*>(getContentComponent());
}

void SaveAsWindow::closeButtonPressed()
{
    sendActionMessage(SaveAsContentCompent::closeMessage);
}
