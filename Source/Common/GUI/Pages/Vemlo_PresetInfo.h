#pragma once

#include "Presets/Qorl_PresetManagerListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Qorl2dToggleButton;
class QorlBrowserDelPresetButton;
class QorlPreset;
class QorlPresetManagerInterface;
class VemloLabel;

/** The box at the right of the Sounds page that describes the current preset: its name (with "*"
    while modified), author, bank, note and program-change address. The author and the note are
    edited in place and go straight into the current preset (stored with it when it is saved; the
    edit itself neither saves nor marks it). Below the box stand the "characteristics" toggle and
    the "Delete" button, whose clicks go to the listener the owner passes in.

    Follows the current preset: takes it again at construction and on every code 2. Registered with
    the preset manager (lent, outlives it) for its whole life. Owned by the Sounds page. Message
    thread only. */
class VemloPresetInfo : public juce::Component, public PresetManagerListener, public juce::TextEditor::Listener
{
public:
    static constexpr int maximumAuthorLength = 64;
    static constexpr int maximumNoteLength = 100;

    /** `listener` (lent) hears the toggle's and the delete button's clicks. */
    VemloPresetInfo(QorlPresetManagerInterface* presets, juce::Button::Listener* listener);
    ~VemloPresetInfo() override;

    /** Shows the held preset: every field empty without one, the bank empty and "Save Preset to
        Allow PC" for a sound that is not in the library. */
    void update();

    QorlPreset* getShownPreset() const noexcept { return currentPreset; }
    VemloLabel& getNameLabel() const noexcept { return *nameLabel; }
    VemloLabel& getBankLabel() const noexcept { return *bankLabel; }
    VemloLabel& getProgramChangeLabel() const noexcept { return *programChangeLabel; }
    juce::TextEditor& getAuthorEditor() const noexcept { return *authorEditor; }
    juce::TextEditor& getNoteEditor() const noexcept { return *noteEditor; }
    Qorl2dToggleButton& getCharacteristicsToggle() const noexcept { return *characteristicsToggle; }
    QorlBrowserDelPresetButton& getDeleteButton() const noexcept { return *deleteButton; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    /** Code 2: the current preset is taken again and shown. */
    void presetManagerMessage(int code, int argument) override;
    /** The author or the note editor's whole text becomes the held preset's author or note. */
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override {}
    void textEditorEscapeKeyPressed(juce::TextEditor&) override {}
    void textEditorFocusLost(juce::TextEditor&) override {}

private:
    QorlPresetManagerInterface* presets;
    QorlPreset* currentPreset = nullptr;
    std::unique_ptr<VemloLabel> nameLabel;
    std::unique_ptr<VemloLabel> authorCaption;
    std::unique_ptr<juce::TextEditor> authorEditor;
    std::unique_ptr<VemloLabel> bankCaption;
    std::unique_ptr<VemloLabel> bankLabel;
    std::unique_ptr<VemloLabel> noteCaption;
    std::unique_ptr<juce::TextEditor> noteEditor;
    std::unique_ptr<VemloLabel> programChangeCaption;
    std::unique_ptr<VemloLabel> programChangeLabel;
    std::unique_ptr<Qorl2dToggleButton> characteristicsToggle;
    std::unique_ptr<QorlBrowserDelPresetButton> deleteButton;

    JUCE_DECLARE_NON_COPYABLE(VemloPresetInfo)
};
