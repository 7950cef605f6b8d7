// The editor as a player uses it, in the application's main window on a real X display, with the
// processor playing through JACK: the mouse and keys go in through the window's peer, menus and dialogs open on the
// desktop and are answered there, and the checks read what the window shows and what the
// synthesizer renders. The library is a few presets in two banks made by the test; each test opens
// a fresh session on it.

#include "Common/GUI/Dialogs/Vemlo_SaveAsWindow.h"
#include "Common/GUI/Pages/Vemlo_PresetBrowser.h"
#include "Common/GUI/Pages/Vemlo_PresetFilterSelector.h"
#include "Common/GUI/Pages/Vemlo_PresetInfo.h"
#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"
#include "Common/GUI/Shell/Vemlo_BottomBar.h"
#include "Common/GUI/Shell/Vemlo_ToolBar.h"
#include "Common/GUI/Vemlo_TopPanel.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "Common/GUI/Widgets/Vemlo_ModKnob.h"
#include "Common/GUI/Widgets/Vemlo_TextArrowButton.h"
#include "EditorEndToEnd/EditorSession.h"
#include "EditorEndToEnd/Find.h"
#include "EditorEndToEnd/PeerInput.h"
#include "EditorEndToEnd/Steps.h"
#include "Folders/Qorl_FolderManager.h"
#include "GUI/Lists/Qorl_PresetListBox.h"
#include "GUI/Widgets/Qorl_ConnectionSource.h"
#include "GUI/Widgets/Qorl_ConnectionTarget.h"
#include "GUI/Widgets/Qorl_MidiLearnToggleButton.h"
#include "GUI/Widgets/Qorl_ModuleEnableButton.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "GUI/Widgets/Qorl_PanelButtons.h"
#include "GUI/Widgets/Qorl_PanelSelector.h"
#include "GUI/Widgets/Qorl_Spotlight.h"
#include "GUI/Widgets/Qorl_WaveformComponent.h"
#include "GUI/Widgets/Qorl_WaveformSelector.h"
#include "GUI/Widgets/Qorl_WaveformSelectorViewportComponent.h"
#include "Parameters/ParameterManagerBase.h"
#include "Presets/Qorl_Preset.h"
#include "Synthesizer/MidiMessageProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// These indexes are one numbering shared by the parameter manager's setParameter, the processor's
// GetParameterInFilter, the knobs' getParameterIndex and the MIDI learn lookup, so one constant
// serves to write a value, read it back and find its control.
constexpr int vcaLevel = 177, cutoff = 127, firstWave = 28;
constexpr int filterCutoffController = 74;

struct LibraryPreset
{
    const char* name;
    const char* bank;
    const char* tag;
    // Both are handed to setParameter as they stand and are compared unscaled with the knobs
    // later: Soft Pad's 0.2 and 0.3 are expected back within 0.01. The levels lie far apart so
    // that two presets can be told from each other by ear.
    float level, cutoffValue;
};
// The first preset (by name) is the one a session starts with.
const LibraryPreset library[] = {
    { "Bright Saw", "Factory", "Lead", 1.0f, 0.9f },
    { "Deep Bass", "User", "Bass", 0.6f, 0.15f },
    { "Soft Pad", "Factory", "Pad", 0.2f, 0.3f },
};

/** The factory wavetables and the library, written once into the support folder of this run. */
void makeLibrary()
{
    const juce::File wavetables = FolderManager::getInstance()->wavetablesFolder;
    wavetables.createDirectory();
    for (const auto& entry :
         juce::RangedDirectoryIterator(juce::File(VEMLO_SOURCE_DIR).getChildFile("Resources/Wavetables"), false, "*.wdf"))
        entry.getFile().copyFileTo(wavetables.getChildFile(entry.getFile().getFileName()));

    // createPluginFilter hands over ownership. This processor has no window or audio device, and
    // it is destroyed when the function returns, before the first test opens its session on the
    // files it saved.
    std::unique_ptr<VemloAudioProcessor> processor(static_cast<VemloAudioProcessor*>(createPluginFilter()));
    auto& presets = *processor->getPresetManager();
    presets.createBank("Factory");
    for (const auto& preset : library)
    {
        // The order matters: a new preset first, then its parameters and tag, and the save last,
        // so that what is saved is the finished sound.
        presets.createNewPreset();
        processor->getParameterManager()->setParameter(vcaLevel, preset.level);
        processor->getParameterManager()->setParameter(cutoff, preset.cutoffValue);
        // Runs the message loop for 20 ms so that anything the two parameter changes posted to the
        // message thread is handled before the tag is added and the preset saved.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        presets.addSearchFilterInCurrentPreset(preset.tag);
        // A result of 0 counts as success. On another result ASSERT_EQ leaves makeLibrary at once,
        // so the presets after the failing one are not written.
        ASSERT_EQ(presets.saveAsCurrentPreset(preset.name, preset.bank), 0) << preset.name;
    }
}

/** A step that waits `ms` milliseconds. */
std::function<bool()> after(int ms)
{
    // The deadline is on the heap because the lambda lives in a std::function: copies of it share
    // one deadline, and a lambda that is not mutable can still write through the pointer. Zero
    // means that the wait has not begun.
    auto until = std::make_shared<juce::uint32>(0);
    return [until, ms]
    {
        const auto now = juce::Time::getMillisecondCounter();
        // The clock starts at the first poll, not when the step is built. With after(300) first
        // polled at 5000 the deadline becomes 5300, and polls from then on return true. A used
        // step does not start again, so each wait needs its own call to after().
        if (*until == 0)
            *until = now + (juce::uint32)ms;
        return now >= *until;
    };
}
// The fixture gives each test its own window and processor. A test first queues its actions in a
// Steps object, and nothing queued happens until play() runs them. The lambdas often hold the
// test's locals by reference, so those locals must outlive play(), and components that appear
// during the run must be looked up inside the lambdas.
class EditorEndToEnd : public ::testing::Test
{
protected:
    // googletest calls this once, before it constructs the first fixture, so the library is on
    // disk by the time a session loads it.
    static void SetUpTestSuite() { makeLibrary(); }

    EditorEndToEnd() : session(std::make_unique<e2e::EditorSession>()) {}
    ~EditorEndToEnd() override
    {
        // playAndMeasure leaves its last note held, on this same channel. The message is queued
        // while the window still exists, and the session's destructor runs the message loop for 20
        // ms before closing the window, which gives the audio callback time to collect it.
        session->midiInput().addMessageToQueue(stamped(juce::MidiMessage::allNotesOff(1)));
        session.reset();
    }

    void play(e2e::Steps& steps, int limitMs = 120000)
    {
        // A failed run is reported with EXPECT, so the test goes on to the checks after play().
        // Those must cope with a run that stopped halfway, for example by asserting that a pointer
        // is not null before using it.
        const bool ran = steps.run(limitMs);
        EXPECT_TRUE(ran) << steps.getFailure();
    }

    // ---- What the player reaches ----------------------------------------------------------------
    VemloMainPanel& main() { return session->mainPanel(); }
    QorlBottomTabButton& tab(int page) { return *main().getBottomBar().getTab(page); }
    VemloToolBar& toolBar() { return main().getToolBar(); }
    VemloPresetBrowser& sounds()
    {
        // The cast is to a reference, so a panel of another type throws std::bad_cast here instead
        // of giving a null pointer.
        return dynamic_cast<VemloPresetBrowser&>(*main().getPageSelector().getPanel(VemloMainPanel::sounds));
    }
    ModuleSlot& slot(int number) { return *main().getModuleGrid().getSlot(number); }
    // A slot can hold several panels and this is the one on show now. Fetch it again after the
    // slot's kind has changed, because an earlier reference still names the former panel.
    VemloModuleComponent& shownPanel(int number) { return *slot(number).getShownPanel(); }
    VemloKnob* knobOf(int parameter)
    {
        // Searches the tree afresh on each call and skips knobs that are hidden, such as those of
        // a panel not on show. The result is null when no showing knob has the parameter.
        return e2e::findFirst<VemloKnob>(main(), [parameter](VemloKnob& k)
                                         { return k.isShowing() && k.getParameterIndex() == parameter; });
    }

    /** Steps that open `page` by its tab and wait for the slide's end. */
    void openPage(e2e::Steps& steps, int page)
    {
        // Use this only while the page is closed, since a click on the tab of an open page closes
        // it, as the grid test does. Waiting for the animation as well as for isOpen() matters
        // because later clicks work out their screen positions from where the components are at
        // that moment.
        steps.then("click the tab of page " + juce::String(page), [this, page] { input.click(tab(page)); })
            .waitFor("the page panel to stand open", [this] { return main().isOpen() && !main().isAnimating(); });
    }
    /** Clicks the preset list's row of `name`. */
    void clickRow(const juce::String& name)
    {
        // Relies on the list box showing the filtered list in the same order, so that a row number
        // means the same in both. If no row has the name nothing is clicked, and it is the
        // caller's following wait that fails.
        auto& list = sounds().getPresetList();
        for (int row = 0; row < session->presets().getFilteredListSize(); ++row)
            if (session->presets().getPresetinFilteredList(row)->name == name)
                input.click(list, list.getRowPosition(row, true).getCentre());
    }
    juce::StringArray listed()
    {
        // Names come in list order. Comparing the result with a one-element StringArray therefore
        // checks the count as well as the name, which is how the tests express that a single
        // preset is listed.
        juce::StringArray names;
        for (int row = 0; row < session->presets().getFilteredListSize(); ++row)
            names.add(session->presets().getPresetinFilteredList(row)->name);
        return names;
    }
    juce::String currentName()
    {
        const QorlPreset* current = session->presets().getCurrentPreset();
        return current != nullptr ? current->name : juce::String();
    }
    // Reads the value from the processor, not from a knob, so a test can check the sound and its
    // display separately.
    float parameter(int index) { return session->getProcessor().GetParameterInFilter(index); }

    // ---- The player's keyboard and MIDI ---------------------------------------------------------
    /** A key to the window in front: an open menu or dialog, else the editor's window. */
    void key(const juce::KeyPress& press)
    {
        // The front window is looked up for each key press, so keys follow a menu or dialog as it
        // opens or closes. A modal component that has no peer cannot take keys, and the editor
        // gets them instead.
        juce::Component* front = e2e::frontModal();
        e2e::PeerInput::key(front != nullptr && front->getPeer() != nullptr ? *front : session->getEditor(), press);
    }
    void down(int times)
    {
        for (int i = 0; i < times; ++i)
            key(juce::KeyPress(juce::KeyPress::downKey));
    }
    /** Steps that click into the field `field()` names, wait for its keyboard focus, select its
        text and type `text` over it. */
    void typeInto(e2e::Steps& steps, const juce::String& what, std::function<juce::TextEditor&()> field,
                  const juce::String& text)
    {
        // The field comes as a function because it may not exist yet when the steps are queued:
        // the Save As dialog opens only during the run. The wait for focus is needed because the
        // keys are delivered to whichever component has focus in the field's window.
        steps.then("click into " + what, [this, field] { input.click(field()); })
            .waitFor(what + " to take the keys", [field] { return field().hasKeyboardFocus(false); })
            .then("type \"" + text + "\" into " + what,
                  [field, text]
                  {
                      // commandModifier is Ctrl on Linux, so this is Ctrl+A. The first character
                      // typed then replaces the selected text, and "Solo One" takes the place of
                      // "Solo/1" instead of being added to it.
                      e2e::PeerInput::key(field(), juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
                      e2e::PeerInput::type(field(), text);
                  });
    }
    static juce::MidiMessage stamped(juce::MidiMessage message)
    {
        // JUCE's MIDI collector expects time stamps in seconds on this clock, so a counter at
        // 12500 ms becomes 12.5. The message is taken by value: the caller's copy stays unstamped,
        // and a message sent again gets a new time.
        message.setTimeStamp(juce::Time::getMillisecondCounterHiRes() * 0.001);
        return message;
    }
    void midi(const juce::MidiMessage& message) { session->midiInput().addMessageToQueue(stamped(message)); }
    /** A step that sends `message` and then waits until `arrived` holds, sending it again every
        half second meanwhile, as a player moving a knob sends it again: JUCE's MIDI collector drops
        what waited longer than 32 blocks, which happens when a loaded machine stalls the audio
        callback. The first send never depends on `arrived` (a note still sounding from before). */
    void sendUntil(e2e::Steps& steps, const juce::String& what, const juce::MidiMessage& message,
                   std::function<bool()> arrived)
    {
        auto nextSend = std::make_shared<juce::uint32>(0);
        steps.waitFor(what,
                      [this, nextSend, message, arrived]
                      {
                          // Zero in nextSend means nothing has been sent yet, so the first poll
                          // skips this test and goes on to send.
                          if (*nextSend != 0 && arrived())
                              return true;
                          const auto now = juce::Time::getMillisecondCounter();
                          // If the first poll comes at 5000, the message is sent and nextSend
                          // becomes 5500. Polls in between only look at `arrived`, and the first
                          // one at or after 5500 sends again.
                          if (now >= *nextSend)
                          {
                              midi(message);
                              *nextSend = now + 500;
                          }
                          return false;
                      });
    }
    /** Steps that press a key afresh, let it sound for 300 ms and keep the mean output level of the
        next 300 ms in `level`: the same moments of the same note for every sound compared. */
    void playAndMeasure(e2e::Steps& steps, const juce::String& what, float& level)
    {
        // The running sum and count are shared for the same reason as the deadline in after().
        // `level` is held by reference and written during the run, so the caller's variable must
        // still exist then.
        auto sum = std::make_shared<double>(0.0);
        auto count = std::make_shared<int>(0);
        // The key may still be down from the previous measurement, since nothing here releases it
        // at the end. Releasing it first makes the next note start afresh with the new sound.
        steps.then("release the key for " + what, [this] { midi(juce::MidiMessage::noteOff(1, 57)); });
        sendUntil(steps, "press it: " + what + " to sound", juce::MidiMessage::noteOn(1, 57, (juce::uint8)110),
                  [this] { return session->outputLevel() > 0.0f; });
        steps.waitFor(what + " to settle", after(300))
            .waitFor("the level of " + what,
                     [this, sum, count, &level, until = after(300)]
                     {
                         *sum += session->outputLevel();
                         // Counting comes before the deadline test, so at least one reading is in
                         // the sum and the division below cannot be by zero. Readings of 0.3, 0.5
                         // and 0.4 give 1.2 / 3 = 0.4.
                         ++*count;
                         if (!until())
                             return false;
                         level = (float)(*sum / *count);
                         return true;
                     });
    }

    // Remembers which window took a mouse press until the button is released, so a press and its
    // release must go through the same object.
    e2e::PeerInput input;
    // Held by pointer so that a test can close the session and open another to imitate a restart.
    // References taken from the old session are invalid after that.
    std::unique_ptr<e2e::EditorSession> session;
};

} // namespace

TEST_F(EditorEndToEnd, APresetRowOfTheSoundsPageLoadsWhatThePlayerSeesAndHears)
{
    // Without a running device the output level would stay at zero, and the waits for a sounding
    // note would use up the time limit before failing.
    ASSERT_TRUE(session->isPlaying()) << "the JACK device plays the processor";
    EXPECT_EQ(currentName(), "Bright Saw");
    float loud = 0.0f, quiet = 0.0f;
    e2e::Steps steps;
    openPage(steps, VemloMainPanel::sounds);
    playAndMeasure(steps, "the first preset", loud);
    steps.then("click the row of Soft Pad", [this] { clickRow("Soft Pad"); })
        .waitFor("Soft Pad to be the current preset", [this] { return currentName() == "Soft Pad"; });
    playAndMeasure(steps, "Soft Pad", quiet);
    play(steps);
    EXPECT_GT(loud, 0.01f);
    // The presets' levels are 1.0 and 0.2, so a factor of 0.7 leaves a wide margin for variation
    // between readings. With `loud` at 0.5, `quiet` must stay below 0.35.
    EXPECT_LT(quiet, 0.7f * loud) << "the amplifier's lower level is heard";
    EXPECT_GT(quiet, 0.0f);
    EXPECT_EQ(toolBar().getPresetButton().getButtonText(), "Soft Pad");
    EXPECT_EQ(sounds().getPresetInfo().getNameLabel().getText(), "Soft Pad");
    ASSERT_NE(knobOf(vcaLevel), nullptr);
    EXPECT_NEAR(knobOf(vcaLevel)->getValue(), 0.2, 0.01) << "the amplifier's knob shows the preset's level";
    EXPECT_NEAR(knobOf(cutoff)->getValue(), 0.3, 0.01);
}

TEST_F(EditorEndToEnd, SearchTagsAndThePresetMenuNarrowAndChooseTheSound)
{
    e2e::Steps steps;
    openPage(steps, VemloMainPanel::sounds);
    // The return type has to be spelled out: without it the lambda would return a TextEditor by
    // value, which cannot be copied. The lower-case text also checks that the search ignores case.
    typeInto(steps, "the search field", [this]() -> juce::TextEditor& { return sounds().getSearchField().getTextEditor(); },
             "bass");
    steps.waitFor("only Deep Bass listed", [this] { return listed() == juce::StringArray("Deep Bass"); })
        .then("clear the search",
              [this]
              {
                  if (auto* clear = e2e::findFirst<juce::Button>(sounds().getSearchField(),
                                                                 [](juce::Button& b) { return b.isShowing(); }))
                      input.click(*clear);
              })
        .waitFor("every preset listed", [this] { return listed().size() == 3; })
        .then("click the tag Pad", [this] { input.click(*e2e::findButton(sounds().getFilterSelector(), "Pad")); })
        .waitFor("only Soft Pad listed", [this] { return listed() == juce::StringArray("Soft Pad"); })
        .then("click it again", [this] { input.click(*e2e::findButton(sounds().getFilterSelector(), "Pad")); })
        .waitFor("every preset listed again", [this] { return listed().size() == 3; })
        .then("open the preset menu", [this] { input.click(toolBar().getPresetButton()); })
        .waitFor("the menu", [] { return e2e::frontModal() != nullptr; })
        .then("choose Deep Bass", [this]
              {
                  down(2); // past the current name to the first row not disabled: Bright Saw is current
                  key(juce::KeyPress(juce::KeyPress::returnKey));
              })
        .waitFor("Deep Bass to load", [this] { return currentName() == "Deep Bass"; });
    play(steps);
    EXPECT_EQ(toolBar().getPresetButton().getButtonText(), "Deep Bass");
}

TEST_F(EditorEndToEnd, SaveAsRefusesABadNameSavesAFreshOneAndItSurvivesARestart)
{
    // Null while the steps are being queued and filled in by the wait for the dialog. The lambdas
    // capture the variable by reference and so see the later value. It must not be used once the
    // dialog has closed.
    SaveAsContentCompent* dialog = nullptr;
    e2e::Steps steps;
    openPage(steps, VemloMainPanel::sounds);
    steps.then("press New", [this] { input.click(*toolBar().getButton("New")); })
        .waitFor("a new sound", [this] { return session->presets().isCurrentPresetUnsaved(); })
        .then("press Save", [this] { input.click(*toolBar().getButton("Save")); })
        .waitFor("the Save As dialog",
                 [&]
                 {
                     auto* window = toolBar().getSaveAsWindow();
                     dialog = window != nullptr && window->isShowing() ? &window->getContent() : nullptr;
                     return dialog != nullptr;
                 })
        .then("check its name", [&] { EXPECT_EQ(dialog->getNameEditor().getText(), "untitled_2"); });
    const auto nameField = [&]() -> juce::TextEditor& { return dialog->getNameEditor(); };
    typeInto(steps, "the name field", nameField, "Solo/1");
    steps.then("press Return", [&] { e2e::PeerInput::key(dialog->getNameEditor(), juce::KeyPress(juce::KeyPress::returnKey)); })
        .waitFor("the refusal", [&] { return dialog->getMessage() == SaveAsContentCompent::forbiddenCharacterMessage(); });
    typeInto(steps, "the name field", nameField, "Solo One");
    // Confirms that the typed name has fully replaced the refused one before Save is clicked. The
    // dialog is still the same one, as the refusal leaves it open.
    steps.waitFor("the fresh name in the field", [&] { return dialog->getNameEditor().getText() == "Solo One"; })
        .then("press Save", [&] { input.click(dialog->getSaveButton()); })
        .waitFor("the dialog to close", [this] { return toolBar().getSaveAsWindow() == nullptr; });
    play(steps);
    EXPECT_EQ(currentName(), "Solo One");
    ASSERT_NE(session->presets().getCurrentPreset(), nullptr);
    // The test never touches the dialog's choice of bank, so the preset is expected in the first
    // bank of the list.
    EXPECT_EQ(session->presets().getCurrentPreset()->bank, (*session->presets().getBankList())[0]);
    EXPECT_TRUE(listed().contains("Solo One")) << "in the list";
    bool inMenu = false;
    const juce::PopupMenu menu = toolBar().buildPresetMenu();
    // The menu is built but not opened, and the iterator visits its top level only. Restricting
    // the match to ids from 2 up keeps an entry with a lower id from counting just because its
    // text is the current name.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        inMenu = inMenu || (it.getItem().itemID >= 2 && it.getItem().text == "Solo One");
    EXPECT_TRUE(inMenu) << "and in the preset menu";

    // The reset must come first. Assigning the new session directly would construct it while the
    // old window and its audio device were still open. The saved preset stays in the support
    // folder for later tests; the search test, which counts three presets, is declared earlier and
    // by default runs earlier.
    session.reset();
    session = std::make_unique<e2e::EditorSession>();
    EXPECT_TRUE(session->presets().doesPresetAlreadyExists("Solo One")) << "after a restart";
    EXPECT_TRUE(listed().contains("Solo One"));
}

TEST_F(EditorEndToEnd, TheOscillatorsNameMenuSwapsItsKindAndTheNoiseSwitchTurnsTheSlotOnAndOff)
{
    constexpr int oscillator1 = 1, noise = 5;
    ASSERT_EQ(slot(oscillator1).getCurrentIndex(), 0) << "analog to begin with";
    // The first click on the switch is expected to turn the noise on, so the slot has to begin
    // off.
    ASSERT_FALSE(session->presets().getSlotEnablement(noise));
    e2e::Steps steps;
    steps.then("open the oscillator's name menu", [this] { input.click(*slot(oscillator1).getNameButton()); })
        .waitFor("the menu", [] { return e2e::frontModal() != nullptr; })
        .then("choose the wavetable oscillator", [this]
              {
                  down(2);
                  key(juce::KeyPress(juce::KeyPress::returnKey));
              })
        .waitFor("the wavetable panel", [this] { return slot(oscillator1).getCurrentIndex() == 1; })
        .then("switch the noise on", [this] { input.click(*slot(noise).getOnOffButton()); })
        .waitFor("the noise slot on", [this] { return session->presets().getSlotEnablement(noise); })
        .then("and off", [this] { input.click(*slot(noise).getOnOffButton()); })
        .waitFor("the noise slot off", [this] { return !session->presets().getSlotEnablement(noise); });
    play(steps);
    EXPECT_EQ(session->presets().getSelectedModuleinSlot(oscillator1), 1);
    EXPECT_EQ(shownPanel(oscillator1).getTitle(), slot(oscillator1).getPanel(1)->getTitle());
}

TEST_F(EditorEndToEnd, ACableDrawnFromTheEnvelopeOntoTheCoarseKnobAndDraggedOffAgain)
{
    auto* source = e2e::findFirst<ConnectionSource>(shownPanel(11));
    // The knob is recognised by its three sockets, not by a name or parameter. A change in the
    // number of sockets on this panel's knobs can make the search pick another knob or none.
    VemloModKnob* coarse =
        e2e::findFirst<VemloModKnob>(shownPanel(1), [](VemloModKnob& k) { return k.getNumSockets() == 3; });
    ASSERT_NE(source, nullptr);
    ASSERT_NE(coarse, nullptr);
    ConnectionTarget* socket = nullptr;
    // Stops at the first free socket, since the starting preset may already have cables on this
    // knob. If socket 0 is taken, socket 1 is tried next.
    for (int i = 0; i < coarse->getNumSockets() && socket == nullptr; ++i)
        if (!coarse->getSocket(i).isConnected())
            socket = &coarse->getSocket(i);
    ASSERT_NE(socket, nullptr);
    auto& synth = *session->getProcessor().getSynthesizer();
    // Later checks are relative to this count because the preset may bring cables of its own:
    // starting from 2, the test expects 3 and then 2 again.
    const int cables = synth.getNumUserCables();

    e2e::Steps steps;
    steps.then("drag from the envelope's socket onto the free socket",
               [&] { input.drag(*source, source->getLocalBounds().getCentre(), *socket, socket->getLocalBounds().getCentre()); })
        .waitFor("one more cable", [&] { return synth.getNumUserCables() == cables + 1 && socket->isConnected(); })
        .then("check its colour", [&] { EXPECT_EQ(socket->getCableColour(), source->getColour()); })
        .waitFor("the drag to be over", [this] { return !main().isDragAndDropActive(); })
        .then("drag it off onto the grid's background",
              [&]
              {
                  // The drop point is in the grid's coordinates and must lie clear of any free
                  // socket, otherwise the cable could be moved there instead of removed.
                  auto& grid = main().getModuleGrid();
                  input.drag(*socket, socket->getLocalBounds().getCentre(), grid, { 640, 300 });
              })
        .waitFor("the cable gone", [&] { return synth.getNumUserCables() == cables && !socket->isConnected(); });
    play(steps);
}

TEST_F(EditorEndToEnd, MidiLearnTiesTheCutoffToController74)
{
    auto& midiProcessor = *session->getProcessor().getMidiMessageProcessor();
    e2e::Steps steps;
    steps.then("switch MIDI learn on", [this] { input.click(toolBar().getLearnSwitch()); })
        .waitFor("the cut-off's overlay",
                 [this]
                 {
                     return e2e::findFirst<MidiLearnToggleButton>(main(), [](MidiLearnToggleButton& b)
                                                                  { return b.isShowing() && b.getParameterIndex() == cutoff; });
                 })
        .then("click it",
              [this]
              {
                  // Looked up again at the moment of the click instead of keeping the pointer
                  // found by the wait. The preceding step has established that such an overlay is
                  // showing.
                  input.click(*e2e::findFirst<MidiLearnToggleButton>(
                      main(), [](MidiLearnToggleButton& b) { return b.isShowing() && b.getParameterIndex() == cutoff; }));
              });
    sendUntil(steps, "move controller 74: the assignment", juce::MidiMessage::controllerEvent(1, filterCutoffController, 20),
              [&]
              {
                  // Starts at -1, which is no controller number, so a lookup that leaves it
                  // unchanged cannot be mistaken for an assignment.
                  int controller = -1;
                  midiProcessor.getAttachedCCforParamId(cutoff, controller);
                  return controller == filterCutoffController;
              });
    // Learning is switched off before the next value is sent, so that the second message tests the
    // finished assignment and not the learning of it.
    steps.then("switch MIDI learn off", [this] { input.click(toolBar().getLearnSwitch()); })
        .waitFor("learn off", [&] { return !midiProcessor.isMidiLearnOn(); });
    // 64 / 127 is about 0.504, inside the tolerance of 0.005 around 0.5, while 65 / 127 is about
    // 0.512 and outside it. The value 20 sent for learning would give about 0.157, so it cannot
    // satisfy this check.
    sendUntil(steps, "send 74 = 64: the cut-off at 0.50", juce::MidiMessage::controllerEvent(1, filterCutoffController, 64),
              [this] { return std::abs(parameter(cutoff) - 0.5f) < 0.005f; });
    steps.waitFor("its knob showing it", [this] { return std::abs(knobOf(cutoff)->getValue() - 0.5) < 0.005; });
    play(steps);
}

TEST_F(EditorEndToEnd, TheGridScrollsByABackgroundDragOnlyWhileTheEffectsPageIsOpen)
{
    auto& panel = shownPanel(1);
    // The drag has to start on the panel itself, because a knob or button under the pointer would
    // take the mouse. A result of (-1, -1) means that no such point was found, which the next line
    // rules out.
    const auto grip = e2e::backgroundPoint(panel);
    ASSERT_GE(grip.x, 0);
    auto viewY = [this] { return main().getViewport().getViewPositionY(); };
    e2e::Steps steps;
    steps.then("drag the closed grid", [&] { input.drag(panel, grip, panel, grip - juce::Point<int>(0, 60)); })
        .then("check it stayed", [&] { EXPECT_EQ(viewY(), 0); });
    openPage(steps, VemloMainPanel::effects);
    // The same upward movement of 60 pixels as before, now with the page open. drag() works out
    // its screen positions before the pointer moves, so the panel sliding along under it does not
    // alter the path.
    steps.then("drag the grid up", [&] { input.drag(panel, grip, panel, grip - juce::Point<int>(0, 60), 6); })
        .waitFor("the grid scrolled", [&] { return viewY() > 0; })
        .then("close the page", [this] { input.click(tab(VemloMainPanel::effects)); })
        .waitFor("the page panel closed", [this] { return !main().isOpen() && !main().isAnimating(); });
    play(steps);
    EXPECT_EQ(main().getPageSelector().getHeight(), 0);
}

TEST_F(EditorEndToEnd, TheWavetablePickerSetsTheWaveThePlayerClicks)
{
    // Must come before the search below, which looks in the panel on show: the waveform display
    // belongs to the wavetable oscillator's panel.
    session->presets().setSelectedModuleinSlot(1, 1); // oscillator 1 as the wavetable oscillator
    auto* display = e2e::findFirst<WaveformComponent>(shownPanel(1));
    ASSERT_NE(display, nullptr);
    constexpr int chosen = 3;
    e2e::Steps steps;
    steps.then("open the picker of wave 1", [&] { input.click(display->getWaveButton(0)); })
        .waitFor("the picker", [&] { return display->getSelector() != nullptr && display->getSelector()->isShowing(); })
        .then("click a wavetable",
              [&]
              {
                  // The picker is created by the click that opens it and is gone after closing, so
                  // it is fetched here and not kept. The cell's number is also the index of the
                  // wave it sets.
                  auto& grid = display->getSelector()->getGrid();
                  input.click(grid, grid.getCellArea(chosen).getCentre());
              })
        .waitFor("the wave chosen", [&] { return display->getCurrentIndex(0) == chosen; })
        .then("click beside the picker", [this] { input.click(main().getToolBar(), { 620, 18 }); })
        .waitFor("the picker closed", [&] { return display->getSelector() == nullptr; });
    play(steps);
    // Wave 3 is stored as 3 / 8191, about 0.000366. Neighbouring waves are about 0.000122 apart,
    // so the tolerance of 0.000001 tells them apart clearly.
    EXPECT_NEAR(parameter(firstWave), (float)chosen / 8191.0f, 1e-6f);
}
