/*
 * Lists the banks it was given and, once confirmed, deletes them through the preset manager. The
 * content keeps its own copy of the names, so the banks shown are the ones deleted, whatever is
 * selected elsewhere in the meantime. Results leave only as action messages posted through the
 * window, which the listener receives after the click handler has returned.
 */
#include "Common/GUI/Dialogs/Vemlo_DeleteBankWindow.h"

#include "Common/GUI/Dialogs/Vemlo_DialogLook.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "GUI/Widgets/Qorl_DialogRunner.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Presets/Qorl_PresetManagerInterface.h"

deleteBankContentComponent::deleteBankContentComponent(QorlPresetManagerInterface* presetManager,
                                                       juce::ActionBroadcaster* broadcaster, juce::StringArray names)
    : presets(presetManager), window(broadcaster), bankNames(std::move(names))
{
    prompt = std::make_unique<VemloLabel>(
        "name:", "The following Bank(s) and their presets will be deleted:", juce::Justification::centredLeft, 10.0f);
    prompt->setBounds(20, 55, 350, 17);
    prompt->setFont(VemloDialogLook::labelFont(15.0f));
    addAndMakeVisible(*prompt);

    juce::String text;
    // Reads the member, since the names parameter has been moved from. Banks "A" and "B" give the
    // lines "   - A" and "   - B", each ended by a line feed.
    for (const auto& name : bankNames)
        text << "   - " << name << "\n";
    list = std::make_unique<VemloLabel>("list:", text, juce::Justification::topLeft, 10.0f);
    list->setFont(VemloDialogLook::labelFont(15.0f));
    addAndMakeVisible(*list);

    okButton = std::make_unique<Qorl2dButton>("OK");
    cancelButton = std::make_unique<Qorl2dButton>("Cancel");
    // Added after the list, whose box reaches down over their row, so the buttons lie in front of
    // it and receive the clicks.
    for (auto* button : { okButton.get(), cancelButton.get() })
    {
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    logo = VemloDialogLook::logo();
}

// Stands here because the unique_ptr members need the complete label and button types, which the
// header only declares.
deleteBankContentComponent::~deleteBankContentComponent() = default;

juce::String deleteBankContentComponent::getListText() const
{
    return list->getText();
}

juce::Button& deleteBankContentComponent::getOkButton() const noexcept
{
    return *okButton;
}

juce::Button& deleteBankContentComponent::getCancelButton() const noexcept
{
    return *cancelButton;
}

void deleteBankContentComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha(0.9f));
    g.drawImageAt(logo, 20, 17);
}

void deleteBankContentComponent::resized()
{
    const int h = getHeight();
    // The list grows with the window while the buttons keep their distance from the bottom edge:
    // at a content height of 175 they sit at y 145.
    list->setBounds(10, 70, 250, h - 60);
    okButton->setBounds(120, h - 30, 70, 20);
    cancelButton->setBounds(200, h - 30, 70, 20);
}

void deleteBankContentComponent::buttonClicked(juce::Button* button)
{
    if (button->getName() == "OK")
    {
        // Every deletion is requested before the first message is posted, so a listener that
        // reloads banks or presets does so after the whole loop. With no names the loop does
        // nothing and the three messages still go out.
        for (const auto& name : bankNames)
            presets->deleteBank(name);
        window->sendActionMessage(updateBanksMessage);
        window->sendActionMessage(updatePresetsMessage);
        window->sendActionMessage(closeMessage);
    }
    else if (button->getName() == "Cancel")
        window->sendActionMessage(closeMessage);
}

deleteBankWindow::deleteBankWindow(QorlPresetManagerInterface* presets, juce::StringArray names)
    : juce::DialogWindow("Delete Bank", VEMLO_DARK_GREY, true, QorlDialogRunner::dialogsOnDesktop())
{
    setAlwaysOnTop(true);
    setContentOwned(new deleteBankContentComponent(presets, this, std::move(names)), false);
}

deleteBankWindow::~deleteBankWindow()
{
    clearContentComponent();
}

deleteBankContentComponent& deleteBankWindow::getContent() const
{
    return *static_cast<deleteBankContentComponent*>(getContentComponent());
}

void deleteBankWindow::closeButtonPressed()
{
    sendActionMessage(deleteBankContentComponent::closeMessage);
}

bool deleteBankWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}
