#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Qorl2dButton;
class QorlComboBox;
class QorlPresetManagerInterface;
class VemloLabel;

/** The content of the "Save as..." dialog: a name (the current preset's name with "_2" to begin
    with, at most 32 characters) and a bank (the first of the list to begin with). Save, or Return
    in the name field, checks the name (not empty, none of the forbidden characters, no preset of
    that name in any bank) and that there is a bank, then saves the current sound there as a new
    preset through the preset manager and asks to close; a check that fails, or a save the manager
    refuses or cannot write, shows why in the message line and keeps the dialog open.

    Every way out posts "close save as window" through its window (the broadcaster it is given);
    the dialog never closes itself. Owned by its window; the preset manager must outlive it.
    Message thread only. */
class SaveAsContentCompent : public juce::Component,
                             public juce::ComboBox::Listener,
                             public juce::Button::Listener,
                             public juce::TextEditor::Listener
{
public:
    static constexpr const char* closeMessage = "close save as window";
    static constexpr int maximumNameLength = 32;

    SaveAsContentCompent(QorlPresetManagerInterface* presets, juce::ActionBroadcaster* window);
    ~SaveAsContentCompent() override;

    /** Fills the bank box from the preset manager's bank list and selects the first, silently. */
    void updateBankComboBox();

    /** The message line's texts. */
    static juce::String emptyNameMessage();
    static juce::String forbiddenCharacterMessage();
    static juce::String existingNameMessage();
    static juce::String noBankMessage();
    static juce::String notSavedMessage();

    juce::TextEditor& getNameEditor() const noexcept { return *nameEditor; }
    QorlComboBox& getBankBox() const noexcept { return *bankBox; }
    juce::String getMessage() const;
    VemloLabel& getMessageLine() const noexcept { return *message; }
    juce::Button& getSaveButton() const noexcept;
    juce::Button& getCancelButton() const noexcept;

    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox*) override {}
    void textEditorTextChanged(juce::TextEditor&) override {}
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override {}
    void textEditorFocusLost(juce::TextEditor&) override {}

    void paint(juce::Graphics& g) override;

private:
    void save();
    void close();
    void complain(const juce::String& text);

    QorlPresetManagerInterface* presets;
    juce::ActionBroadcaster* window;
    std::unique_ptr<VemloLabel> nameLabel;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<VemloLabel> bankLabel;
    std::unique_ptr<QorlComboBox> bankBox;
    std::unique_ptr<VemloLabel> message;
    std::unique_ptr<Qorl2dButton> saveButton;
    std::unique_ptr<Qorl2dButton> cancelButton;
    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE(SaveAsContentCompent)
};

/** The modal "Save as..." window, always on top, in the dark grey; its close button (Escape presses
    it while the window has the focus) posts "close save as window" like every other way out. Its
    opener registers as its action listener, runs it through QorlDialogRunner and deletes it on
    that message. Message thread only. */
class SaveAsWindow : public juce::DialogWindow, public juce::ActionBroadcaster
{
public:
    explicit SaveAsWindow(QorlPresetManagerInterface* presets);
    ~SaveAsWindow() override;

    SaveAsContentCompent& getContent() const;

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE(SaveAsWindow)
};
