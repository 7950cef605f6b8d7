/*
 * Asks for a bank name and has the preset manager create the bank. "Create" and Return both lead
 * to create(), which either writes a complaint into the info label or posts messages through the
 * window, itself the action broadcaster. JUCE delivers action messages asynchronously, so the
 * click or key handler has returned before a listener deletes the window on the close message. The
 * title-bar button and Escape post that same message, which leaves the opener a single path for
 * tearing down.
 */
#include "Common/GUI/Dialogs/Vemlo_AddBankWindow.h"

#include "Common/GUI/Dialogs/Vemlo_DialogLook.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "GUI/Widgets/Qorl_DialogRunner.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Presets/Qorl_PresetManagerInterface.h"
#include "Utils/Qorl_Utils.h"

addBankContentComponent::addBankContentComponent(QorlPresetManagerInterface* presetManager,
                                                 juce::ActionBroadcaster* broadcaster)
    : presets(presetManager), window(broadcaster)
{
    prompt = std::make_unique<VemloLabel>("name:", "enter the name of the new bank:", juce::Justification::centredLeft,
                                          10.0f);
    prompt->setBounds(20, 45, 250, 20);
    prompt->setFont(VemloDialogLook::labelFont(15.0f));
    prompt->setFontHeight(12.0f);
    addAndMakeVisible(*prompt);

    nameEditor = std::make_unique<juce::TextEditor>("name", 0);
    nameEditor->setBounds(20, 65, 220, 20);
    nameEditor->setMultiLine(false, true);
    // Limits only the length while typing; forbidden characters can still be entered and are
    // turned down later by create().
    nameEditor->setInputRestrictions(maximumNameLength);
    nameEditor->addListener(this);
    nameEditor->setFont(VemloDialogLook::labelFont(15.0f));
    addAndMakeVisible(*nameEditor);

    info = std::make_unique<VemloLabel>("", "", juce::Justification::centredLeft, 10.0f);
    info->setBounds(20, 95, 200, 15);
    info->setFont(VemloDialogLook::labelFont(15.0f));
    addAndMakeVisible(*info);

    // buttonClicked() tells the buttons apart by these names, so a new name here must be matched
    // there.
    createButton = std::make_unique<Qorl2dButton>("Create");
    createButton->setBounds(45, 120, 70, 20);
    cancelButton = std::make_unique<Qorl2dButton>("Cancel");
    cancelButton->setBounds(145, 120, 70, 20);
    for (auto* button : { createButton.get(), cancelButton.get() })
    {
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    logo = VemloDialogLook::logo();
}

addBankContentComponent::~addBankContentComponent()
{
    nameEditor->removeListener(this);
}

juce::String addBankContentComponent::forbiddenCharacterMessage(bool afterReturn)
{
    return juce::String("The name cannot contain") + (afterReturn ? "  " : " ") + "* . \" / \\ [ ] : ; | = ,";
}

juce::String addBankContentComponent::getInfo() const
{
    return info->getText();
}

juce::Button& addBankContentComponent::getCreateButton() const noexcept
{
    return *createButton;
}

juce::Button& addBankContentComponent::getCancelButton() const noexcept
{
    return *cancelButton;
}

void addBankContentComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha(0.9f));
    g.drawImageAt(logo, 20, 17);
}

void addBankContentComponent::buttonClicked(juce::Button* button)
{
    if (button->getName() == "Create")
        create(false);
    else if (button->getName() == "Cancel")
        window->sendActionMessage(closeMessage);
}

void addBankContentComponent::textEditorReturnKeyPressed(juce::TextEditor&)
{
    create(true);
}

// The first failing test decides the message. createBank() is reached only with a non-empty name
// free of forbidden characters, and a result other than 0 counts as a refusal.
void addBankContentComponent::create(bool afterReturn)
{
    const juce::String name = nameEditor->getText();
    if (name.isEmpty())
        info->setText("Bank name is empty", juce::dontSendNotification);
    else if (QorlUtils::checkFilenameForForbiddenCharacter(name))
        info->setText(forbiddenCharacterMessage(afterReturn), juce::dontSendNotification);
    else if (presets->createBank(name) != 0)
    {
        // The preset manager refuses a name that is a bank already, and names no folder may have.
        const bool exists = presets->getBankList() != nullptr && presets->getBankList()->contains(name, true);
        // The lookup ignores case: with "Bass" in the list, a refused "bass" reads "bank already
        // exists". A refused name that is not listed, or a null list, reads "bank name not
        // allowed".
        info->setText(exists ? "bank already exists" : "bank name not allowed", juce::dontSendNotification);
    }
    else
    {
        // Queued ahead of the close message, because the listener may delete this window on the
        // latter.
        window->sendActionMessage(updateMessage);
        window->sendActionMessage(closeMessage);
    }
}

addBankWindow::addBankWindow(QorlPresetManagerInterface* presets)
    : juce::DialogWindow("Create bank", VEMLO_DARK_GREY, true, QorlDialogRunner::dialogsOnDesktop())
{
    setAlwaysOnTop(true);
    setContentOwned(new addBankContentComponent(presets, this), false);
}

addBankWindow::~addBankWindow()
{
    // Deletes the content while this object is still a whole broadcaster. Left to the base class
    // destructor, the content would outlive the ActionBroadcaster that its window pointer refers
    // to.
    clearContentComponent();
}

addBankContentComponent& addBankWindow::getContent() const
{
    return *static_cast<addBankContentComponent*>(getContentComponent());
}

void addBankWindow::closeButtonPressed()
{
    sendActionMessage(addBankContentComponent::closeMessage);
}

bool addBankWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}
