/*
 * Lays out the strip's controls at fixed positions and passes their events to the editor and the
 * preset manager. Button clicks meet in one handler, which knows the learn switch and the preset
 * button by address and the others by component name. News comes back by two paths: preset manager
 * messages renew the preset button's text, and a timer copies output levels to the meters. The
 * code tests the editor and its services for null before calling them. Dialogs report their
 * closing by action messages, which delete them here.
 */
#include "Common/GUI/Shell/Vemlo_ToolBar.h"

#include "Common/GUI/Dialogs/Vemlo_CreditWindow.h"
#include "Common/GUI/Dialogs/Vemlo_SaveAsWindow.h"
#include "Common/GUI/Images/Vemlo_ShellImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_LogoButton.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "GUI/Widgets/Qorl_DialogRunner.h"
#include "GUI/Widgets/Qorl_MenuRunner.h"
#include "GUI/Widgets/Qorl_MeterComponent.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Presets/Qorl_Preset.h"
#include "Presets/Qorl_PresetManagerInterface.h"
#include "Synthesizer/Qorl_SynthesizerInterface.h"

namespace
{
const char* const learnText = "MIDI Learn";
constexpr int saveAsWidth = 300, saveAsHeight = 210;
constexpr int creditsWidth = 551, creditsHeight = 300;

// The name serves as the visible text and as the key that buttonClicked compares, so changing a
// label here also changes which action it finds.
std::unique_ptr<Qorl2dButton> makeTextButton(const juce::String& name)
{
    auto button = std::make_unique<Qorl2dButton>(name);
    button->setButtonText(name);
    button->setFontSize(9.0f);
    return button;
}
} // namespace

// `synthesizer` is initialised from the member `editor`, which works because `editor` is declared
// first in the class.
VemloToolBar::VemloToolBar(QorlEditorInterface* editorInterface)
    : editor(editorInterface), synthesizer(editor != nullptr ? editor->getSynthesizerInterface() : nullptr)
{
    // Sets the bounds and shows the child in one step; ownership stays with the unique_ptr
    // members.
    auto place = [this](juce::Component& child, int x, int y, int w, int h)
    {
        child.setBounds(x, y, w, h);
        addAndMakeVisible(child);
    };
    auto* presets = editor != nullptr ? editor->GetPresetManagerInterface() : nullptr;

    logo = std::make_unique<VemloLogoButton>("logo");
    place(*logo, 7, 7, 38, 15); // the word-mark keeps its own size
    logo->addListener(this);

    newButton = makeTextButton("New");
    place(*newButton, 167, 7, 38, 22);
    saveButton = makeTextButton("Save");
    place(*saveButton, 210, 7, 39, 22);
    saveAsButton = makeTextButton("Save As");
    place(*saveAsButton, 254, 7, 54, 22);
    for (auto* button : { newButton.get(), saveButton.get(), saveAsButton.get() })
        button->addListener(this);

    presetButton = std::make_unique<QorlPresetButton>("preset");
    // Read once here, since the listener registered below hears of later changes only.
    const QorlPreset* current = presets != nullptr ? presets->getCurrentPreset() : nullptr;
    presetButton->setButtonText(current != nullptr ? current->getDisplayName() : juce::String());
    place(*presetButton, 372, 7, 204, 22);
    presetButton->addListener(this);

    channelBox = std::make_unique<QorlComboBox>("midi channel", false);
    place(*channelBox, 731, 7, 45, 22);
    channelBox->setEditableText(false);
    channelBox->setJustificationType(juce::Justification::centred);
    // A combo box reserves id 0 for "nothing selected", so every id is one above its channel
    // value: "All" is 1 and channel 16 is 17.
    channelBox->addItem("All", 1);
    for (int channel = 1; channel <= 16; ++channel)
        channelBox->addItem(juce::String(channel), channel + 1);
    channelBox->addListener(this);
    // The asynchronous notification reaches comboBoxChanged after the constructor has returned,
    // and that is what sets the editor to all channels. The listener must be in place for it.
    channelBox->setSelectedId(1, juce::sendNotificationAsync);

    learnSwitch = std::make_unique<Qorl2dToggleButton>(learnText);
    learnSwitch->setButtonText(learnText);
    place(*learnSwitch, 781, 7, 85, 22);
    // Takes over the editor's present state without a notification, so building the bar does not
    // switch MIDI learn.
    learnSwitch->setToggleState(editor != nullptr && editor->isMidiLearnActive(), juce::dontSendNotification);
    learnSwitch->setOnOffColors(juce::Colours::white, VEMLO_YELLOW);
    learnSwitch->addListener(this);

    masterKnob = std::make_unique<VemloKnob>("Master", editor, masterVolumeParameter, 1, false);
    masterKnob->setTopleft(915, 6);
    addAndMakeVisible(*masterKnob);

    leftMeter = std::make_unique<MeterComponent>(1, 0);
    place(*leftMeter, 948, 10, 50, 8);
    leftMeter->setValue(0.0f);
    rightMeter = std::make_unique<MeterComponent>(1, 0);
    place(*rightMeter, 948, 20, 50, 8);
    rightMeter->setValue(0.0f);

    // Ticks come through the message loop, so none can run before the constructor has finished.
    startTimer(levelPollMs);
    if (presets != nullptr)
        presets->addPresetManagerListener(this);
    channelCaption = juce::ImageCache::getFromMemory(ImagesData::midich_png, ImagesData::midich_pngSize);
    masterCaption = juce::ImageCache::getFromMemory(ImagesData::master_png, ImagesData::master_pngSize);
}

VemloToolBar::~VemloToolBar()
{
    // Both sources of callbacks, the timer and the preset manager, are cut off before any child is
    // deleted, because their handlers use the meters and the preset button.
    stopTimer();
    if (auto* presets = editor != nullptr ? editor->GetPresetManagerInterface() : nullptr)
        presets->removePresetManagerListener(this);
    // Open dialogs go first, while this object, their action listener, is still whole.
    saveAsWindow.reset();
    creditWindow.reset();
}

juce::Button* VemloToolBar::getButton(const juce::String& name) const
{
    // The casts give the list one element type, as the buttons are of different classes. The
    // preset button and the learn switch are not searched.
    for (juce::Button* button : { static_cast<juce::Button*>(logo.get()), static_cast<juce::Button*>(newButton.get()),
                                  static_cast<juce::Button*>(saveButton.get()),
                                  static_cast<juce::Button*>(saveAsButton.get()) })
        if (button->getName() == name)
            return button;
    return nullptr;
}

void VemloToolBar::buttonClicked(juce::Button* button)
{
    if (button == nullptr || editor == nullptr)
        return;
    // The button has already flipped its toggle state when the click arrives, so the new state is
    // passed on as it is.
    if (button == learnSwitch.get())
    {
        editor->setMidiLearn(button->getToggleState());
        button->repaint();
        return;
    }
    if (button == presetButton.get())
        return showPresetMenu();

    // From here on the component name selects the action; "New" and "Save" do nothing without a
    // preset manager.
    auto* presets = editor->GetPresetManagerInterface();
    const juce::String name = button->getName();
    if (name == "New" && presets != nullptr)
        presets->createNewPreset();
    else if (name == "Save" && presets != nullptr)
    {
        // A preset that was never saved has nothing to overwrite, so the user is sent to the Save
        // As dialog.
        if (presets->isCurrentPresetUnsaved())
            openSaveAsWindow();
        else
            presets->saveCurrentPreset();
    }
    else if (name == "Save As" && saveAsWindow == nullptr)
        openSaveAsWindow();
    else if (name == "logo")
        openCreditWindow();
}

void VemloToolBar::openSaveAsWindow()
{
    // Allows one dialog at a time. "Save" relies on this check, since it calls here without
    // testing for an open window itself.
    if (saveAsWindow != nullptr)
        return;
    saveAsWindow = std::make_unique<SaveAsWindow>(editor != nullptr ? editor->GetPresetManagerInterface() : nullptr);
    saveAsWindow->addActionListener(this);
    // The close message deletes the window, which ends the run.
    QorlDialogRunner::run(*saveAsWindow, *this, saveAsWidth, saveAsHeight);
}

void VemloToolBar::closeSaveAsWindow()
{
    saveAsWindow.reset();
}

void VemloToolBar::openCreditWindow()
{
    // A second window would replace the first through the unique_ptr and delete it while it is
    // still running.
    if (creditWindow != nullptr)
        return;
    creditWindow = std::make_unique<CreditWindow>(editor);
    creditWindow->addActionListener(this);
    // The close message may have reset `creditWindow` by the time this returns, so nothing after
    // the call may use the window.
    QorlDialogRunner::run(*creditWindow, *this, creditsWidth, creditsHeight);
}

// Both dialogs report here, and the message text alone tells which one to delete; other messages
// are ignored.
void VemloToolBar::actionListenerCallback(const juce::String& message)
{
    if (message == SaveAsContentCompent::closeMessage)
        closeSaveAsWindow();
    else if (message == CreditWindow::closeMessage)
        creditWindow.reset();
}

void VemloToolBar::comboBoxChanged(juce::ComboBox* box)
{
    // Undoes the offset of the item ids: "All" with id 1 gives 0, and id 11 gives channel 10.
    if (box != nullptr && box->getName() == "midi channel" && editor != nullptr)
        editor->setCurrentMidiChannel(box->getSelectedId() - 1);
}

void VemloToolBar::presetManagerMessage(int code, int)
{
    if (code != PresetManagerListener::currentPresetChanged || editor == nullptr)
        return;
    auto* presets = editor->GetPresetManagerInterface();
    // With no current preset the button keeps its previous text.
    if (const QorlPreset* current = presets != nullptr ? presets->getCurrentPreset() : nullptr)
        presetButton->setButtonText(current->getDisplayName());
}

void VemloToolBar::timerCallback()
{
    if (synthesizer == nullptr)
        return;
    // Passed by reference for the synthesizer to fill; the zeros give the meters a defined value
    // if it writes nothing.
    float left = 0.0f, right = 0.0f;
    synthesizer->getMainOutputLevel(left, right);
    leftMeter->setValue(left);
    rightMeter->setValue(right);
}

juce::PopupMenu VemloToolBar::buildPresetMenu() const
{
    juce::PopupMenu menu;
    auto* presets = editor != nullptr ? editor->GetPresetManagerInterface() : nullptr;
    const QorlPreset* current = presets != nullptr ? presets->getCurrentPreset() : nullptr;
    // The menu shows the plain `name`, while the preset button shows getDisplayName().
    menu.addItem(1, current != nullptr ? current->name : juce::String());
    menu.addSeparator();
    if (presets == nullptr)
        return menu;
    // -1 means that the current preset is not in the filtered list; then no row is ticked or
    // disabled.
    const int currentRow = presets->getCurrentPresetNumberinFilterPresetList();
    for (int i = 0; i < presets->getFilteredListSize(); ++i)
    {
        const QorlPreset* preset = presets->getPresetinFilteredList(i);
        const bool isCurrent = currentRow != -1 && i == currentRow;
        // Row i has id i + 2, because 0 is JUCE's answer for a dismissed menu and 1 is the heading
        // row. A null preset still gets an empty row, so that ids and list positions stay in step.
        menu.addItem(i + 2, preset != nullptr ? preset->name : juce::String(), !isCurrent, isCurrent);
    }
    return menu;
}

void VemloToolBar::presetMenuChosen(int result)
{
    auto* presets = editor != nullptr ? editor->GetPresetManagerInterface() : nullptr;
    // Reverses the menu's offset: answer 5 loads row 3 of the filtered list.
    if (result >= 2 && presets != nullptr)
        presets->loadPresetFromFilteredList(result - 2);
}

void VemloToolBar::showPresetMenu()
{
    // The answer is a position in the list as it was when the menu was built, so the filtered list
    // must not change while the menu is up.
    presetMenuChosen(QorlMenuRunner::showAt(buildPresetMenu(), *presetButton));
}

void VemloToolBar::paint(juce::Graphics& g)
{
    // The first caption is a mask filled with this translucent white; the second is drawn in its
    // own colours, for which setOpacity gives the same 0.3.
    g.setColour(juce::Colours::white.withAlpha(0.3f));
    g.drawImageAt(channelCaption, 692, 10, true);
    g.setOpacity(0.3f);
    g.drawImageAt(masterCaption, 878, 16, false);
}
