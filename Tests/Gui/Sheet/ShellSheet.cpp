// The editor shell's sheets: the tool bar over the bottom bar, each page in the page panel, the
// dialogs, painted for a person to look at.

#include "Gui/Sheet/ShellSheet.h"

#include "Common/GUI/Dialogs/Vemlo_AddBankWindow.h"
#include "Common/GUI/Dialogs/Vemlo_CreditWindow.h"
#include "Common/GUI/Dialogs/Vemlo_DeleteBankWindow.h"
#include "Common/GUI/Dialogs/Vemlo_DeletePresetConfirmWindow.h"
#include "Common/GUI/Dialogs/Vemlo_SaveAsWindow.h"
#include "Common/GUI/Pages/Vemlo_ControlPanel.h"
#include "Common/GUI/Pages/Vemlo_KeyboardPanel.h"
#include "Common/GUI/Pages/Vemlo_VoiceProgramPanel.h"
#include "Common/GUI/Shell/Vemlo_BottomBar.h"
#include "Common/GUI/Shell/Vemlo_ToolBar.h"
#include "GUI/Widgets/Qorl_DialogRunner.h"
#include "GUI/Widgets/Qorl_MeterComponent.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "GUI/Widgets/Qorl_PanelSelector.h"
#include "Common/GUI/Shell/Vemlo_MainPanel.h"
#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Gui/LibraryRig.h"
#include "Gui/PresetEditorRig.h"
#include "Gui/Sheet/BrowserSheet.h"
#include "Gui/Sheet/SheetPage.h"
#include "Engine/ScopedSupportHome.h"
#include "Standalone/Vemlo_AudioProcessor.h"

#include <functional>

namespace
{
/** A black backdrop of the editor's width holding `children` at their bounds. */
juce::Image onBlack(int height, std::initializer_list<juce::Component*> children)
{
    juce::Component backdrop;
    backdrop.setSize(1006, height);
    for (auto* child : children)
        backdrop.addAndMakeVisible(child);
    juce::Image image(juce::Image::ARGB, 1006, height, true);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::black);
    backdrop.paintEntireComponent(g, false);
    backdrop.removeAllChildren();
    return image;
}

juce::Image paintBars(gui::PresetEditorRig& rig)
{
    VemloToolBar toolBar(rig.editor.get());
    toolBar.setBounds(0, 0, 1006, 36);
    toolBar.getMeter(0).setValue(0.72f);
    toolBar.getMeter(1).setValue(0.45f);
    VemloBottomBar bottomBar(rig.editor.get(), nullptr);
    bottomBar.setBounds(0, 46, 1006, 34);
    bottomBar.getTab(2)->setOpacity(1.0f);
    bottomBar.getTab(2)->setToggleState(true, juce::dontSendNotification);
    return onBlack(80, { &toolBar, &bottomBar });
}

/** `page` in a page selector (header and page), 990 x 231, on black. */
juce::Image paintPage(gui::PresetEditorRig& rig, QorlPanel* page)
{
    rig.editor->update();
    PanelSelector selector(990, 212);
    selector.setBounds(8, 0, 990, 231);
    selector.addPanel(page, nullptr);
    selector.SelectPanel(0, false);
    return onBlack(231, { &selector });
}

/** The window as the desktop would show it: its title bar over its content. */
juce::Image paintWindow(juce::DialogWindow& window, int width, int height)
{
    window.setSize(width, height);
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    window.paintEntireComponent(g, false);
    return image;
}

/** The real processor as the main window makes it, over a support folder that holds the factory
    wavetables as a player's does. */
struct FactoryProcessor
{
    ScopedSupportHome home;
    gui::WavetableFolder tables { factoryWavetables() };
    std::unique_ptr<VemloAudioProcessor> processor { static_cast<VemloAudioProcessor*>(createPluginFilter()) };
};

/** The whole editor over the real processor: closed (the grid), then each page open. */
bool writeEditorSheets(const juce::File& folder)
{
    const VemloAudioProcessorEditor::ScopedContent whole(VemloAudioProcessorEditor::Content::mainPanel);
    FactoryProcessor rig;
    std::unique_ptr<juce::AudioProcessorEditor> editor(rig.processor->createEditor());
    auto& panel = *dynamic_cast<VemloAudioProcessorEditor&>(*editor).getMainPanel();
    gui::pump(50);
    bool written = sheet::writePng(gui::snapshot(*editor), folder.getChildFile("editor-grid.png"));
    const char* names[] = { "sounds", "keyboard", "settings", "effects", "control" };
    for (int page = 0; page < VemloMainPanel::numPages; ++page)
    {
        if (!panel.isOpen())
            panel.setBottomPanelExpanded(true, page);
        else
            panel.buttonClicked(panel.getBottomBar().getTab(page));
        // The slide's end at once.
        panel.setSlideStartTime(juce::Time::getCurrentTime() - juce::RelativeTime::seconds(1.0));
        panel.timerCallback();
        gui::pump(20);
        written &= sheet::writePng(gui::snapshot(*editor),
                                   folder.getChildFile(juce::String("editor-page-") + names[page] + ".png"));
    }
    panel.MoveViewPort(-195);
    written &= sheet::writePng(gui::snapshot(*editor), folder.getChildFile("editor-page-control-grid-scrolled.png"));
    return written;
}
} // namespace

bool writeShellSheets(const juce::File& folder)
{
    bool written = writeEditorSheets(folder);
    gui::PresetEditorRig rig;
    rig.presets.createBank("Factory");
    rig.presets.saveAsCurrentPreset("Warm Pad", "Factory");
    rig.presets.saveAsCurrentPreset("Deep Bass", "User");

    written &= sheet::writePng(paintBars(rig), folder.getChildFile("shell-bars.png"));
    written &= sheet::writePng(paintPage(rig, new VemloVoiceProgramPanel(rig.editor.get())), folder.getChildFile("page-settings.png"));
    rig.editor->SetParameterFromEditor(VemloKeyboardPanel::arpeggiatorEnabled, 1.0f); // shown switched on
    gui::pump(30);
    written &= sheet::writePng(paintPage(rig, new VemloKeyboardPanel(rig.editor.get())), folder.getChildFile("page-keyboard.png"));
    {
        auto* control = new VemloControlPanel(rig.editor.get());
        rig.editor->setCurrentOscText("AdsrEnv1/Attack");
        written &= sheet::writePng(paintPage(rig, control), folder.getChildFile("page-control.png"));
    }
    // The dialogs off the desktop: painted here, never shown.
    const QorlDialogRunner::ScopedInPlace dialogsInPlace;
    {
        SaveAsWindow window(&rig.presets);
        window.getContent().getNameEditor().setText("Deep Bass/2", false);
        window.getContent().getSaveButton().triggerClick();
        gui::pump(20);
        written &= sheet::writePng(paintWindow(window, 300, 210), folder.getChildFile("dialog-save-as.png"));
    }
    {
        CreditWindow window(rig.editor.get());
        written &= sheet::writePng(paintWindow(window, 551, 300), folder.getChildFile("dialog-credits.png"));
    }
    // The Sounds page's dialogs at the sizes the page opens them with: a refused bank name, two banks
    // to delete, a preset to delete.
    {
        addBankWindow window(&rig.presets);
        window.getContent().getNameEditor().setText("Factory", false);
        window.getContent().getCreateButton().triggerClick();
        gui::pump(20);
        written &= sheet::writePng(paintWindow(window, 260, 180), folder.getChildFile("dialog-add-bank.png"));
    }
    {
        deleteBankWindow window(&rig.presets, { "Factory", "User" });
        written &= sheet::writePng(paintWindow(window, 400, deleteBankContentComponent::windowHeightFor(2)),
                                   folder.getChildFile("dialog-delete-bank.png"));
    }
    {
        DeletePresetConfirmWindow window(rig.editor.get());
        written &= sheet::writePng(paintWindow(window, 300, 170), folder.getChildFile("dialog-delete-preset.png"));
    }
    return written;
}
