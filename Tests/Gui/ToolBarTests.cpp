// The tool bar over the real engine and preset manager (New, Save, Save As, the preset menu and its
// name, the MIDI channel and learn switch, the credits window, the meters fed from the rendered
// sound) and the bottom bar (its tabs' listener, the keyboard sources).

#include "Common/GUI/Dialogs/Vemlo_CreditWindow.h"
#include "Common/GUI/Dialogs/Vemlo_SaveAsWindow.h"
#include "Common/GUI/Shell/Vemlo_BottomBar.h"
#include "Common/GUI/Shell/Vemlo_ToolBar.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "Editor/Qorl_GUIConnectionManager.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "GUI/Widgets/Qorl_ConnectionSource.h"
#include "GUI/Widgets/Qorl_DialogRunner.h"
#include "GUI/Widgets/Qorl_MenuRunner.h"
#include "GUI/Widgets/Qorl_MeterComponent.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Gui/PresetEditorRig.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Presets/Qorl_Preset.h"
#include "Synthesizer/MidiMessageProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// A menu row as the tool bar tests compare it. The enabled flag matters here because the row of
// the current preset is ticked and cannot be chosen.
struct MenuItem
{
    int id;
    juce::String text;
    bool enabled, ticked;
    bool operator==(const MenuItem& other) const
    {
        return id == other.id && text == other.text && enabled == other.enabled && ticked == other.ticked;
    }
};

// Prints a row when a comparison fails, naming only what departs from a plain enabled row, such as
// "3 Beta disabled ticked".
std::ostream& operator<<(std::ostream& out, const MenuItem& item)
{
    return out << item.id << " " << item.text << (item.enabled ? "" : " disabled") << (item.ticked ? " ticked" : "");
}

// Reads the rows in display order. A separator's text is empty, so "-" is put in its place to make
// it recognisable in the expected lists.
std::vector<MenuItem> itemsOf(const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back({ item.itemID, item.isSeparator ? "-" : item.text, item.isEnabled, item.isTicked });
    }
    return items;
}

// JUCE leaves a separator with id 0 and enabled, so the expected row must say the same.
const MenuItem separator { 0, "-", true, false };

class ToolBar : public ::testing::Test
{
protected:
    ToolBar()
    {
        // A small library: two presets in "User", one in "Bank2"; "User/Beta" current.
        EXPECT_EQ(rig.presets.createBank("Bank2"), 0);
        // Saving under a name also makes that preset current, so Beta has to be saved last. EXPECT
        // is used because GoogleTest's ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_EQ(rig.presets.saveAsCurrentPreset("Gamma", "Bank2"), 0);
        EXPECT_EQ(rig.presets.saveAsCurrentPreset("Alpha", "User"), 0);
        EXPECT_EQ(rig.presets.saveAsCurrentPreset("Beta", "User"), 0);
        // Built once the library is complete, so it starts out showing Beta without needing a
        // message.
        bar = std::make_unique<VemloToolBar>(rig.editor.get());
        bar->setBounds(0, 0, 1006, 36);
        // Adding the bar as a child does not hand over ownership; the fixture's unique_ptr keeps
        // it.
        rig.editor->addAndMakeVisible(*bar);
    }
    juce::String currentName()
    {
        const QorlPreset* current = rig.presets.getCurrentPreset();
        return current != nullptr ? current->name : juce::String("(none)");
    }
    // triggerClick only posts the click, so the handler runs during the pump and its effects can
    // be checked once this returns.
    void click(juce::Button& button)
    {
        button.triggerClick();
        gui::pump(10);
    }
    // Dereferences the result, so the name must be one the bar knows.
    juce::Button& button(const char* name) { return *bar->getButton(name); }
    /** Clicks `clicked` and runs `inside` from within the dialog it opens; a dialog still open two
        seconds later is closed through its close button, so a failing test cannot hang. */
    void withDialog(juce::Button& clicked, std::function<void()> inside)
    {
        // Queued before the click because buttonClicked does not return while a dialog runs in
        // place; the dialog's own message loop then picks this up. The callers' lambdas capture
        // locals by reference, which is sound because the call has been delivered by the time
        // withDialog returns.
        juce::MessageManager::callAsync(inside);
        // The two-second callback can come due in a later test, when this bar is gone. The safe
        // pointer then reads null and the callback does nothing.
        juce::Component::SafePointer<VemloToolBar> safe(bar.get());
        juce::Timer::callAfterDelay(2000,
                                    [safe]
                                    {
                                        if (safe == nullptr)
                                            return;
                                        // The helper is not told which dialog the click opens, so
                                        // it tries both kinds. Closing goes through the same way
                                        // out as a user's click on the close button.
                                        if (auto* window = safe->getSaveAsWindow())
                                            window->closeButtonPressed();
                                        if (auto* window = safe->getCreditWindow())
                                            window->closeButtonPressed();
                                    });
        // Calls the handler directly, so a dialog opens and finishes inside this line instead of
        // in a later pump.
        bar->buttonClicked(&clicked);
        gui::pump(10); // when nothing opened, `inside` runs now
    }
    /** Where a dialog stands and how large it is, as "x y w h" in the editor. */
    static std::string placeOf(juce::Component& window)
    {
        return window.getBounds().toString().toStdString();
    }

    gui::PresetEditorRig rig;
    QorlDialogRunner::ScopedInPlace dialogsInPlace;
    // Declared last and so destroyed first, while the editor it is a child of still exists.
    std::unique_ptr<VemloToolBar> bar;
};
} // namespace

TEST_F(ToolBar, ShowsTheCurrentPresetAndFollowsOnlyItsChanges)
{
    EXPECT_EQ(bar->getPresetButton().getButtonText(), "Beta");
    // The first call changes the value and the second tells the preset manager that the player did
    // it. The manager marks the preset as modified, and the bar shows that as a star after the
    // name.
    rig.editor->SetParameterFromEditor(VemloToolBar::masterVolumeParameter, 0.3f); // the player's change
    rig.presets.parameterChangedByPlayer(VemloToolBar::masterVolumeParameter, 0.3f);
    EXPECT_EQ(bar->getPresetButton().getButtonText(), "Beta*");

    bar->presetManagerMessage(PresetManagerListener::filteredListChanged, 0);
    // Renaming the object directly announces nothing, so the old text stays until the bar reads
    // the name again. That makes it visible which message codes cause a reread:
    // subPresetMarkChanged leaves "Beta*", currentPresetChanged brings "Renamed*".
    rig.presets.getCurrentPreset()->name = "Renamed";
    bar->presetManagerMessage(PresetManagerListener::subPresetMarkChanged, 3);
    EXPECT_EQ(bar->getPresetButton().getButtonText(), "Beta*") << "other codes leave the text";
    bar->presetManagerMessage(PresetManagerListener::currentPresetChanged, 0);
    EXPECT_EQ(bar->getPresetButton().getButtonText(), "Renamed*");
}

TEST_F(ToolBar, ThePresetMenuListsTheFilteredPresetsWithTheCurrentOneDisabledAndTicked)
{
    // Id 1 is a heading for the current preset. The filtered list follows the separator with ids
    // of 2 plus the position: Alpha 2, Beta 3, Gamma 4. Gamma comes last although it was saved
    // first.
    EXPECT_EQ(itemsOf(bar->buildPresetMenu()),
              std::vector<MenuItem>({ { 1, "Beta", true, false },
                                      separator,
                                      { 2, "Alpha", true, false },
                                      { 3, "Beta", false, true },
                                      { 4, "Gamma", true, false } }));

    // Case does not matter to the filter: "alp" finds Alpha. The heading still names Beta after
    // the list has dropped it.
    rig.presets.setSpotlightText("alp", true); // the current preset is no longer in the list
    EXPECT_EQ(itemsOf(bar->buildPresetMenu()),
              std::vector<MenuItem>({ { 1, "Beta", true, false }, separator, { 2, "Alpha", true, false } }));
    // With nothing to list, the heading and the separator remain.
    rig.presets.setSpotlightText("nothing matches", true);
    EXPECT_EQ(itemsOf(bar->buildPresetMenu()), std::vector<MenuItem>({ { 1, "Beta", true, false }, separator }));
    // The filter is cleared because the ids answered below count the rows of the full list.
    rig.presets.setSpotlightText({}, true);

    // The menu as the player answers it, through its button.
    for (const int answer : { 0, 1 })
    {
        // 0 is what a JUCE menu returns when it is dismissed, and 1 is the heading. The chooser
        // lives for one pass of the loop, and click pumps within that time.
        QorlMenuRunner::ScopedChooser chooser([answer](const juce::PopupMenu&, juce::Component&) { return answer; });
        click(bar->getPresetButton());
        EXPECT_EQ(currentName(), "Beta") << "answer " << answer << " loads nothing";
    }
    // 4 is 2 plus position 2, the third listed preset. Gamma is in the other bank, so the choice
    // is not tied to the current one.
    QorlMenuRunner::ScopedChooser chooser([](const juce::PopupMenu&, juce::Component&) { return 4; });
    click(bar->getPresetButton());
    EXPECT_EQ(currentName(), "Gamma");
    EXPECT_EQ(bar->getPresetButton().getButtonText(), "Gamma");
}

TEST_F(ToolBar, SaveOpensSaveAsForANewSoundAndOtherwiseSavesInPlace)
{
    // A saved preset, changed: Save writes it where it is.
    rig.presets.parameterChangedByPlayer(VemloToolBar::masterVolumeParameter, 0.3f);
    // Stops here if the preset is not marked as changed, since the check after Save would then
    // prove nothing.
    ASSERT_TRUE(rig.presets.getCurrentPreset()->modified);
    bool opened = false;
    // With no dialog to run in, the lambda is delivered by the pump at the end of withDialog,
    // after the saving is done.
    withDialog(button("Save"), [&] { opened = bar->getSaveAsWindow() != nullptr; });
    EXPECT_FALSE(opened);
    EXPECT_FALSE(rig.presets.getCurrentPreset()->modified);

    // New: an unsaved "untitled"; Save then asks for a name, centred on the editor, modal.
    click(button("New"));
    // The state that decides what Save does next: an unsaved preset has no place to be written to,
    // so a name is asked for.
    EXPECT_TRUE(rig.presets.isCurrentPresetUnsaved());
    EXPECT_EQ(bar->getPresetButton().getButtonText(), "untitled");
    // These are filled in while the window exists, because it is deleted before withDialog
    // returns. An empty place and a false modal also make the test fail if no window opened.
    std::string place;
    bool modal = false, secondWindow = false;
    withDialog(button("Save"),
               [&]
               {
                   auto* window = bar->getSaveAsWindow();
                   if (window == nullptr)
                       return;
                   modal = window->isCurrentlyModal();
                   place = placeOf(*window);
                   auto& content = window->getContent();
                   EXPECT_EQ(content.getNameEditor().getText(), "untitled_2");
                   auto* first = window;
                   // Asks for a second window from within the first one's message loop. The bar
                   // has to keep the window it has, which the pointer comparison shows.
                   bar->buttonClicked(&button("Save As"));
                   secondWindow = bar->getSaveAsWindow() != first;
                   content.getNameEditor().setText("Fresh", false);
                   // "Fresh" is a free name, so this saves and closes without a question. The
                   // window and its content must not be used after the lambda ends.
                   content.buttonClicked(&content.getSaveButton());
               });
    EXPECT_TRUE(modal);
    // Half of what is left of an editor 1006 wide and 644 high: (1006 - 300) / 2 = 353 and (644 -
    // 210) / 2 = 217.
    EXPECT_EQ(place, "353 217 300 210") << "centred on the editor";
    EXPECT_FALSE(secondWindow) << "one window at a time";
    EXPECT_EQ(bar->getSaveAsWindow(), nullptr) << "its way out deleted it";
    EXPECT_EQ(bar->getPresetButton().getButtonText(), "Fresh");
    EXPECT_FALSE(rig.presets.isCurrentPresetUnsaved());

    // Save As opens its window even though the current preset is already saved.
    withDialog(button("Save As"),
               [&]
               {
                   if (auto* window = bar->getSaveAsWindow())
                       window->closeButtonPressed();
               });
    EXPECT_EQ(bar->getSaveAsWindow(), nullptr);
    // Gamma, Alpha and Beta from the fixture plus the new Fresh.
    EXPECT_EQ(rig.presets.getPresetList()->size(), 4) << "closing saves nothing";
}

TEST_F(ToolBar, TheWordMarkOpensTheCreditsUntilTheirCloseMessage)
{
    std::string place;
    bool keptByOtherMessage = false;
    withDialog(button("logo"),
               [&]
               {
                   auto* window = bar->getCreditWindow();
                   if (window == nullptr)
                       return;
                   place = placeOf(*window);
                   // The bar listens to both dialogs through this one callback and has to tell
                   // them apart by the message text, or closing one would remove the other.
                   bar->actionListenerCallback("close save as window"); // not its message
                   keptByOtherMessage = bar->getCreditWindow() == window;
                   window->closeButtonPressed();
               });
    // (1006 - 551) / 2 is 227.5, cut to 227, and (644 - 300) / 2 is 172.
    EXPECT_EQ(place, "227 172 551 300");
    EXPECT_TRUE(keptByOtherMessage);
    EXPECT_EQ(bar->getCreditWindow(), nullptr);
}

TEST_F(ToolBar, SetsTheReceiveChannelAndMidiLearnThroughTheEditor)
{
    auto& midi = *rig.processor.engine.midi;
    gui::pump(20); // the box's first choice arrives on the message loop
    EXPECT_EQ(midi.getMidiReceiveChannel(), 0) << "a new tool bar listens to all channels";
    EXPECT_EQ(bar->getChannelBox().getText(), "All");
    // The channel is the item id less 1, because a JUCE combo box reserves id 0 for no selection:
    // 17 gives channel 16, 2 gives 1, and 1 gives 0 for all channels. "All" is tried last because
    // the box starts on it, and selecting the current item again sends no notification.
    const struct
    {
        int id, channel;
    } cases[] = { { 17, 16 }, { 2, 1 }, { 1, 0 } };
    for (const auto& c : cases)
    {
        // The synchronous notification reaches the engine before the call returns, so no pump is
        // needed.
        bar->getChannelBox().setSelectedId(c.id, juce::sendNotificationSync);
        EXPECT_EQ(midi.getMidiReceiveChannel(), c.channel);
    }

    EXPECT_FALSE(bar->getLearnSwitch().getToggleState()) << "the editor's state";
    // The processor records each switching of MIDI learn. An empty record shows that the bar
    // merely displayed the state when it was built.
    EXPECT_TRUE(rig.processor.learnSwitches.empty()) << "shown without switching it";
    click(bar->getLearnSwitch());
    EXPECT_EQ(rig.processor.learnSwitches, std::vector<bool>({ true }));
    EXPECT_TRUE(midi.isMidiLearnOn());
    click(bar->getLearnSwitch());
    EXPECT_FALSE(midi.isMidiLearnOn());
    EXPECT_EQ(bar->getMasterKnob().getParameterIndex(), 517);
}

TEST_F(ToolBar, TheMetersShowTheRenderedOutputLevels)
{
    // The timer's work is run by hand, so the meters take the engine's level at a known moment.
    // Nothing has been rendered yet, hence 0.
    bar->timerCallback();
    EXPECT_EQ(bar->getMeter(0).getShownLevel(), 0.0f);
    juce::MidiBuffer events;
    events.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8)110), 0);
    float left[32], right[32];
    // The note starts at the first sample of the first block. Clearing the events afterwards stops
    // it being struck again in later blocks, and without a note-off it stays held for 400 x 32 =
    // 12800 samples.
    for (int block = 0; block < 400; ++block)
    {
        rig.processor.engine.processBlock(events, left, right, 32);
        events.clear();
    }
    float levelLeft = 0.0f, levelRight = 0.0f;
    rig.synth().getMainOutputLevel(levelLeft, levelRight);
    // Rules out silence, in which case the comparisons below would pass with 0 on both sides.
    ASSERT_GT(levelLeft, 0.0f);
    bar->timerCallback();
    // The target is compared, not the shown level, because the target is what the timer has just
    // set. No block is rendered between the two readings, so both see the same level, limited to
    // 1.
    EXPECT_FLOAT_EQ(bar->getMeter(0).getTargetLevel(), juce::jmin(1.0f, levelLeft));
    EXPECT_FLOAT_EQ(bar->getMeter(1).getTargetLevel(), juce::jmin(1.0f, levelRight));
}

namespace
{
// Records the names of clicked tabs in the order the clicks arrive.
struct TabClicks : juce::Button::Listener
{
    void buttonClicked(juce::Button* button) override { names.push_back(button->getName().toStdString()); }
    std::vector<std::string> names;
};
} // namespace

TEST(BottomBar, HandsTabClicksToItsListenerAndOffersTheKeyboardSources)
{
    gui::PresetEditorRig rig;
    // Declared before the bar so that the listener outlives the bar that holds a pointer to it.
    TabClicks clicks;
    VemloBottomBar bar(rig.editor.get(), &clicks);
    bar.setBounds(0, 610, 1006, 34);
    for (int i = 0; i < VemloBottomBar::numTabs; ++i)
    {
        // Tabs stand 90 apart but are 91 wide, so neighbours share one column: the first covers 8
        // to 98 and the second starts at 98.
        EXPECT_EQ(bar.getTab(i)->getBounds(), juce::Rectangle<int>(8 + 90 * i, 0, 91, 30));
        EXPECT_FALSE(bar.getTab(i)->getToggleState());
        bar.getTab(i)->triggerClick();
    }
    // The clicks were only posted in the loop. They arrive here in posting order, which gives the
    // order of the names below.
    gui::pump(20);
    EXPECT_EQ(clicks.names, std::vector<std::string>({ "Sounds", "Keyboard", "Settings", "Effects", "Control" }));

    // The socket number and the output number are not the same thing: the third socket carries
    // output 3, and output 2 is not offered.
    const int outputs[] = { 0, 1, 3 };
    const char* captions[] = { "KEYB 1", "KEYB 2", "VELOCITY" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(bar.getSource(i).getModuleIdentifier()->uniqueModuleId, 1);
        EXPECT_EQ(bar.getSource(i).getOutput(), outputs[i]);
        EXPECT_EQ(bar.getCaption(i).getText(), captions[i]);
    }
    // The last socket ends at 978 + 24 = 1002, which leaves 4 pixels to the right edge of the 1006
    // wide bar.
    EXPECT_EQ(bar.getSource(2).getBounds(), juce::Rectangle<int>(978, 6, 24, 24));
    // Each caption's text keeps clear of its own socket's ring and of the one before it.
    for (int i = 0; i < 3; ++i)
    {
        const auto& caption = bar.getCaption(i);
        // The text's reach is worked out from its measured width around the middle of the label,
        // because the label's bounds can be wider than the words in them.
        const float half = caption.getFont().getStringWidthFloat(caption.getText()) / 2.0f;
        const float centre = (float)caption.getBounds().getCentreX();
        EXPECT_LE(centre + half, (float)bar.getSource(i).getX() - 2.0f) << captions[i];
        // The first caption has no socket to its left to keep clear of.
        if (i > 0)
            EXPECT_GE(centre - half, (float)bar.getSource(i - 1).getRight() + 2.0f) << captions[i];
    }
}
