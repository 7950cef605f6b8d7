/*
 * Shows one preset's texts in a box and writes two of them, author and note, back into the preset
 * while they are typed. Data comes in through update(), which copies the held preset's fields into
 * labels and editors, and goes out through textEditorTextChanged(). Both work on currentPreset, a
 * borrowed pointer that is renewed only in the constructor and on the currentPresetChanged
 * message. The constructor has to create every child before its first update(), which writes to
 * them unconditionally.
 */
#include "Common/GUI/Pages/Vemlo_PresetInfo.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "GUI/Widgets/Qorl_BrowserButtons.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Presets/Qorl_Preset.h"
#include "Presets/Qorl_PresetManagerInterface.h"

namespace
{
// Works on its own copy of the shared font, so a changed height stays local. A height of 0, as for
// the name label, keeps the font's own height; 12 replaces it.
juce::Font spotlightFont(float height)
{
    juce::Font font = QorlLookAndFeel::getDefaultFontManager().GetSpotlightFont();
    if (height > 0.0f)
        font.setHeight(height);
    return font;
}

/** A left-aligned caption in the spotlight font (at `height`, or its own for 0). */
std::unique_ptr<VemloLabel> infoLabel(const juce::String& text, float height)
{
    auto label = std::make_unique<VemloLabel>(text, text, juce::Justification::centredLeft, 10.0f);
    label->setFont(spotlightFont(height));
    return label;
}

/** The same in a fixed colour. */
std::unique_ptr<VemloLabel> infoLabel(const juce::String& text, float height, juce::Colour colour)
{
    auto label = infoLabel(text, height);
    label->setTextColour(colour, true);
    return label;
}

std::unique_ptr<juce::TextEditor> infoEditor(const juce::String& name, int maximumLength)
{
    auto editor = std::make_unique<juce::TextEditor>(name, 0);
    // JUCE applies this font only to text inserted afterwards, so it has to be set before update()
    // fills the editor.
    editor->setFont(spotlightFont(12.0f));
    editor->setInputRestrictions(maximumLength);
    editor->setColour(juce::TextEditor::backgroundColourId, juce::Colour(65, 65, 65));
    // Clears the frame in both states; without the focused one, a border would appear as soon as
    // the user clicks into the field.
    for (const int id : { juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId,
                          juce::TextEditor::shadowColourId })
        editor->setColour(id, juce::Colours::transparentBlack);
    return editor;
}
} // namespace

// `presetManager` must not be null, as it is used without a test. `listener` may be null; the
// toggle and the delete button then get no listener here.
VemloPresetInfo::VemloPresetInfo(QorlPresetManagerInterface* presetManager, juce::Button::Listener* listener)
    : presets(presetManager)
{
    nameLabel = infoLabel({}, 0.0f, VEMLO_YELLOW);
    authorCaption = infoLabel("Author:", 12.0f, juce::Colours::white);
    authorEditor = infoEditor("Author", maximumAuthorLength);
    bankCaption = infoLabel("Bank:", 12.0f, juce::Colours::white);
    bankLabel = infoLabel({}, 12.0f);
    noteCaption = infoLabel("Note:", 12.0f, juce::Colours::white);
    noteEditor = infoEditor("Note", maximumNoteLength);
    noteEditor->setMultiLine(true, true);
    noteEditor->setScrollbarsShown(true);
    noteEditor->setReturnKeyStartsNewLine(true);
    programChangeCaption = infoLabel("PC:", 12.0f, juce::Colours::white);
    programChangeLabel = infoLabel({}, 12.0f);
    characteristicsToggle = std::make_unique<Qorl2dToggleButton>("characteristics");
    deleteButton = std::make_unique<QorlBrowserDelPresetButton>("Delete");

    // Borrowed pointers, used for adding only; the unique_ptr members stay the owners. Later
    // children lie in front, so the PC label, from x 54, covers part of the PC caption, which
    // spans x 4 to 174.
    juce::Component* children[] = {
        nameLabel.get(),          authorCaption.get(),         authorEditor.get(), bankCaption.get(),
        bankLabel.get(),          noteCaption.get(),           noteEditor.get(),   programChangeCaption.get(),
        programChangeLabel.get(), characteristicsToggle.get(), deleteButton.get()
    };
    for (juce::Component* child : children)
        addAndMakeVisible(*child);
    authorEditor->addListener(this);
    noteEditor->addListener(this);
    if (listener != nullptr)
    {
        characteristicsToggle->addListener(listener);
        deleteButton->addListener(listener);
    }

    // Takes the preset that is already current, so the box has content before the first message
    // arrives.
    currentPreset = presets->getCurrentPreset();
    update();
    presets->addPresetManagerListener(this);
}

// The controls still exist here, since the members are destroyed after this body, so the editors
// can be reached to drop their listener.
VemloPresetInfo::~VemloPresetInfo()
{
    presets->removePresetManagerListener(this);
    authorEditor->removeListener(this);
    noteEditor->removeListener(this);
}

void VemloPresetInfo::update()
{
    // Filling the editors tells no listener, so showing a preset never writes into it.
    if (currentPreset == nullptr)
    {
        // Removes the previous preset's texts; the return below then keeps the null pointer away
        // from the field reads.
        for (auto* label : { nameLabel.get(), bankLabel.get(), programChangeLabel.get() })
            label->setText({}, juce::dontSendNotification);
        authorEditor->setText({}, false);
        noteEditor->setText({}, false);
        return;
    }
    // The manager answers for its own current preset, so this fits the other fields only while
    // currentPreset is that same preset.
    const bool unsaved = presets->isCurrentPresetUnsaved();
    nameLabel->setText(currentPreset->getDisplayName(), juce::dontSendNotification);
    authorEditor->setText(currentPreset->author, false);
    bankLabel->setText(unsaved ? juce::String() : currentPreset->bank, juce::dontSendNotification);
    noteEditor->setText(currentPreset->note, false);
    // Both numbers appear as stored, with nothing added: programBank 2 and programNumber 17 read
    // "Bank 2 - Program 17".
    programChangeLabel->setText(unsaved ? juce::String("Save Preset to Allow PC")
                                        : "Bank " + juce::String(currentPreset->programBank) + " - Program " +
                                              juce::String(currentPreset->programNumber),
                                juce::dontSendNotification);
}

// The pointer has to be renewed before update(), which would otherwise show the old preset again.
void VemloPresetInfo::presetManagerMessage(int code, int)
{
    if (code != PresetManagerListener::currentPresetChanged)
        return;
    currentPreset = presets->getCurrentPreset();
    update();
}

void VemloPresetInfo::textEditorTextChanged(juce::TextEditor& editor)
{
    // The editors stay usable without a preset; text typed then is stored nowhere.
    if (currentPreset == nullptr)
        return;
    if (&editor == authorEditor.get())
        currentPreset->author = editor.getText();
    else if (&editor == noteEditor.get())
        currentPreset->note = editor.getText();
}

void VemloPresetInfo::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight(), half = w / 2;
    g.setColour(juce::Colour(56, 56, 56));
    g.fillRoundedRectangle(0.0f, 0.0f, (float)w, (float)(h - 32), 4.0f);
    // The tab that joins the box's right half to the characteristics toggle below it.
    g.fillRoundedRectangle((float)half, (float)(h - 8), (float)half, 8.0f, 4.0f);
    // Starts 4 pixels above the box's lower edge at h - 32, which is the corner radius, so the
    // rounded corner vanishes at the join. It ends 2 pixels inside the tab.
    g.fillRect(half, h - 36, half, 30);
}

// Only the name's width and the bottom row follow the component's size. At a width of 208 the tab
// begins at x 104, so the toggle, from 110 to 202, lies on it.
void VemloPresetInfo::resized()
{
    const int w = getWidth(), h = getHeight();
    nameLabel->setBounds(4, 0, w - 10, 20);
    authorCaption->setBounds(4, 26, 50, 17);
    authorEditor->setBounds(54, 24, 120, 19);
    bankCaption->setBounds(4, 43, 50, 17);
    bankLabel->setBounds(54, 43, 120, 17);
    noteCaption->setBounds(4, 60, 50, 17);
    noteEditor->setBounds(54, 60, 147, 64);
    programChangeCaption->setBounds(4, 128, 170, 17);
    programChangeLabel->setBounds(54, 128, 170, 17);
    characteristicsToggle->setBounds(110, h - 26, 92, 20);
    deleteButton->setBounds(0, h - 26, 98, 20);
}
