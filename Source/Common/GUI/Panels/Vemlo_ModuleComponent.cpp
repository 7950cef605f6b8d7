/*
 * Gives module panels their shared behaviour: an optional sub-preset button with its menu, and one
 * place to fade or enable the registered controls. A click looks up the module's descriptor,
 * builds the menu from the preset manager's names and hands the chosen id to subPresetMenuChosen.
 * That method works through the manager or opens the save-as window, and the manager's messages
 * lead back to updateSubPreset, which renews the button text. Dragging on the panel moves the
 * surrounding viewport when scrolling is allowed.
 */
#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"

#include "Common/GUI/Dialogs/Vemlo_SaveAsSubPresetWindow.h"
#include "Common/GUI/Panels/Vemlo_ViewPortListener.h"
#include "Common/GUI/Widgets/Vemlo_TextArrowButton.h"
#include "Common/Presets/Vemlo_PresetManager.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_Component.h"
#include "GUI/Widgets/Qorl_MenuRunner.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Synthesizer/Qorl_SynthesizerInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

// One number carries both the action and the list position, so load and delete ids must not
// overlap. A long list pushes the delete ids up: if loading began at 10 and deleting at 100, 95
// names would move the first delete id to 105.
int VemloModuleComponent::firstDeleteItemFor(int numberOfNames)
{
    return juce::jmax(firstDeleteItem, firstLoadItem + numberOfNames);
}

VemloModuleComponent::VemloModuleComponent(QorlEditorInterface* editorInterface, juce::String panelName,
                                           juce::String panelTitle, int uniqueModuleId, bool withSubPresets)
    : moduleId(uniqueModuleId), editor(editorInterface), name(std::move(panelName)), title(std::move(panelTitle)),
      hasSubPresets(withSubPresets)
{
    // Without an editor or synthesizer no identifier is looked up, so later methods test it for
    // null.
    if (editor != nullptr)
        if (auto* synthesizer = editor->getSynthesizerInterface())
            moduleIdentifier = synthesizer->getModuleIdentifier(moduleId);
    if (!hasSubPresets)
        return;
    subPresetButton = std::make_unique<TextArrowButton>("subpreset");
    subPresetButton->alignment = TextArrowButton::right;
    subPresetButton->showArrow = true;
    subPresetButton->addListener(this);
    addAndMakeVisible(*subPresetButton);
    if (auto* presets = editor != nullptr ? editor->GetPresetManagerInterface() : nullptr)
        presets->addPresetManagerListener(this);
}

VemloModuleComponent::~VemloModuleComponent()
{
    // The window reports to this panel, so it goes before the rest is taken down.
    subPresetWindow.reset();
    if (hasSubPresets && editor != nullptr)
        if (auto* presets = editor->GetPresetManagerInterface())
            presets->removePresetManagerListener(this);
    if (subPresetButton != nullptr)
        subPresetButton->removeListener(this);
}

VemloPresetManager* VemloModuleComponent::getPresetManager() const
{
    return editor != nullptr ? dynamic_cast<VemloPresetManager*>(editor->GetPresetManagerInterface()) : nullptr;
}

// Null when the manager or the identifier is missing, so callers must check. The lookup depends on
// slotNumber, which has to be set before the result is meaningful.
ModuleDescr* VemloModuleComponent::getModuleDescriptor() const
{
    auto* presets = getPresetManager();
    return presets != nullptr && moduleIdentifier != nullptr
               ? presets->getModuleDescr(slotNumber, moduleIdentifier->uniqueModuleId)
               : nullptr;
}

// The constructor is not given the slot number that the descriptor lookup needs, so the button
// gets its first text here.
void VemloModuleComponent::Initialize()
{
    updateSubPreset();
}

void VemloModuleComponent::updateSubPreset()
{
    // The button exists exactly when hasSubPresets is true, so past this test it can be used
    // without a null check.
    if (!hasSubPresets)
        return;
    const ModuleDescr* descriptor = getModuleDescriptor();
    if (descriptor == nullptr)
        return;
    subPresetButton->setText(descriptor->usesSubPreset ? descriptor->subPresetName : juce::String());
    subPresetButton->repaint();
}

// The list holds plain pointers and does not own them, so a registered control must live as long
// as fades and enablement changes can reach it. Null and repeated entries are dropped.
void VemloModuleComponent::addFadingComponent(QorlComponent* component)
{
    if (component != nullptr)
        fadingComponents.addIfNotAlreadyThere(component);
}

// The state is stored as well as passed on, because subclasses read it later, as the analog
// oscillator does in its width rule. The sub-preset button is faded by setOpacity but not touched
// here.
void VemloModuleComponent::setEnablement(bool enabled)
{
    enablement = enabled;
    for (auto* component : fadingComponents)
        component->setEnablement(enabled);
}

void VemloModuleComponent::setOpacity(float opacity)
{
    if (subPresetButton != nullptr)
        subPresetButton->setOpacity(opacity);
    for (auto* component : fadingComponents)
        component->setOpacity(opacity);
}

void VemloModuleComponent::presetManagerMessage(int code, int argument)
{
    const int ownId = moduleIdentifier != nullptr ? moduleIdentifier->uniqueModuleId : moduleId;
    // Only a mark change names a module in its argument that can rule this panel out. Any other
    // code refreshes the text whatever the argument is.
    if (code == PresetManagerListener::subPresetMarkChanged && argument != ownId)
        return;
    updateSubPreset();
}

juce::PopupMenu VemloModuleComponent::buildSubPresetMenu(ModuleDescr& descriptor)
{
    juce::StringArray names;
    auto* presets = getPresetManager();
    if (presets != nullptr)
        presets->getSubPresetNames(moduleIdentifier, names);
    // An index of -1 matches no row, so no name is ticked.
    const int current = presets != nullptr && moduleIdentifier != nullptr
                            ? presets->getModuleSubPresetIndex(slotNumber, moduleIdentifier->uniqueModuleId)
                            : -1;

    juce::PopupMenu menu;
    if (descriptor.usesSubPreset)
        menu.addItem(saveItem, "Save " + descriptor.subPresetName);
    menu.addItem(saveAsItem, "Save As...");
    juce::PopupMenu deletion;
    // Both lists use the same index i, so subtracting the first id of a range gives back the
    // position in names.
    const int firstDelete = firstDeleteItemFor(names.size());
    for (int i = 0; i < names.size(); ++i)
        deletion.addItem(firstDelete + i, names[i]);
    menu.addSubMenu("Delete", deletion);
    menu.addSeparator();
    for (int i = 0; i < names.size(); ++i)
        menu.addItem(firstLoadItem + i, names[i], true, i == current);
    return menu;
}

void VemloModuleComponent::subPresetMenuChosen(ModuleDescr& descriptor, int itemId)
{
    auto* presets = getPresetManager();
    // An id of 0 means the menu was closed without a choice.
    if (itemId <= 0 || presets == nullptr)
        return;
    juce::StringArray names;
    presets->getSubPresetNames(moduleIdentifier, names);
    // The boundary is worked out again from the number of names, so it matches the menu only while
    // the list has the same length as when the menu was built. Delete ids also lie above
    // firstLoadItem, which is why the delete range has to be tested before the load range.
    const int firstDelete = firstDeleteItemFor(names.size());
    // The manager announces every change with code 8, which refreshes the button.
    if (itemId == saveAsItem)
        openSubPresetWindow(descriptor);
    else if (itemId == saveItem)
        presets->SaveCurrentSubPreset(&descriptor);
    else if (itemId >= firstDelete)
        presets->deleteSubPreset(&descriptor, itemId - firstDelete);
    else if (itemId >= firstLoadItem)
        presets->LoadSubPreset(&descriptor, itemId - firstLoadItem);
}

void VemloModuleComponent::buttonClicked(juce::Button* button)
{
    if (button == nullptr || button != subPresetButton.get())
        return;
    ModuleDescr* descriptor = getModuleDescriptor();
    if (descriptor == nullptr)
        return;
    const int chosen = QorlMenuRunner::showAt(buildSubPresetMenu(*descriptor), *subPresetButton);
    subPresetMenuChosen(*descriptor, chosen);
}

void VemloModuleComponent::openSubPresetWindow(ModuleDescr& descriptor)
{
    // Only one save-as window can be open per panel.
    if (subPresetWindow != nullptr)
        return;
    subPresetWindow = std::make_unique<SaveAsSubPresetWindow>(editor, &descriptor);
    subPresetWindow->addActionListener(this);
    // The main panel fills the editor: centring on the editor centres on it.
    juce::Component* around = findParentComponentOfClass<juce::AudioProcessorEditor>();
    // If no plugin editor is found above this panel, the window is centred on the top-level
    // component instead.
    subPresetWindow->centreAroundComponent(around != nullptr ? around : getTopLevelComponent(), 300, 180);
    subPresetWindow->setVisible(true);
    // The window's close message deletes it (actionListenerCallback), which ends this loop.
    subPresetWindow->runModalLoop();
}

void VemloModuleComponent::actionListenerCallback(const juce::String& message)
{
    if (message == SaveAsSubPresetWindowContent::closeMessage && subPresetWindow != nullptr)
        subPresetWindow.reset();
}

void VemloModuleComponent::resized()
{
    // The button keeps a 5 pixel gap at the right edge: in a panel 260 wide it spans x 155 to 255.
    if (subPresetButton != nullptr)
        subPresetButton->setBounds(getWidth() - 105, 0, 100, 21);
}

void VemloModuleComponent::mouseDown(const juce::MouseEvent& event)
{
    yAtMouseDown = event.y;
}

void VemloModuleComponent::mouseUp(const juce::MouseEvent&) {}

void VemloModuleComponent::mouseDrag(const juce::MouseEvent& event)
{
    // The distance is always taken from the press point, not from the previous drag event: a press
    // at y 40 dragged to 55 passes 15.
    if (viewPortListener != nullptr && viewPortListener->scrollingAllowed)
        viewPortListener->MoveViewPort(event.y - yAtMouseDown);
}
