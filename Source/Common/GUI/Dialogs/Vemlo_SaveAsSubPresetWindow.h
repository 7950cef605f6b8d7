#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ModuleDescr;
class Qorl2dButton;
class QorlEditorInterface;
class VemloLabel;

/** The content of the "Save Snapshot As..." dialog: asks for a name, refuses an empty name or one
    with a character no file name may hold, asks before replacing a sub-preset file of that name
    (of this module's kind or any other: they share one folder), then saves the module's settings
    through the preset manager and asks its opener to close the window.

    Every way out posts "close window" through its window (the broadcaster it is given: the window,
    or whatever stands in for it); the dialog never closes itself. A save
    the preset manager refuses or cannot write keeps the dialog open with a complaint. Owned by its
    window; the editor and the descriptor must outlive it. Message thread only. */
class SaveAsSubPresetWindowContent : public juce::Component,
                                     public juce::Button::Listener,
                                     public juce::TextEditor::Listener
{
public:
    static constexpr const char* closeMessage = "close window";
    static constexpr int maximumNameLength = 32;

    SaveAsSubPresetWindowContent(QorlEditorInterface* editor, ModuleDescr* descriptor, juce::ActionBroadcaster* window);
    ~SaveAsSubPresetWindowContent() override;

    /** The overwrite question (true) or the name prompt (false). There is no way back from the
        question but Cancel. */
    void SetOverwriteDialog(bool overwrite);
    bool isAskingToOverwrite() const noexcept { return overwrite; }

    /** "Enter a name ..." or the overwrite question. */
    juce::String getPrompt() const;
    /** The last complaint about the name; empty until there is one. */
    juce::String getInfo() const;
    juce::TextEditor& getNameEditor() const noexcept { return *nameEditor; }
    /** The button named "Save" (or "OK" while asking), and the one named "Cancel". */
    juce::Button& getSaveButton() const noexcept;
    juce::Button& getCancelButton() const noexcept;

    /** The complaint about a name that contains a forbidden character. */
    static juce::String forbiddenCharacterMessage();

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void textEditorTextChanged(juce::TextEditor&) override {}
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override {}
    void textEditorFocusLost(juce::TextEditor&) override {}

private:
    /** The checks of a Save: complaint, question, or the save itself. */
    void save();
    /** Saves under the editor's text and asks to close; a refused save complains instead. */
    void saveAndClose();
    void close();

    QorlEditorInterface* editor;
    juce::ActionBroadcaster* window;
    std::unique_ptr<VemloLabel> prompt;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<Qorl2dButton> saveButton;
    std::unique_ptr<Qorl2dButton> cancelButton;
    ModuleDescr* descriptor;
    bool overwrite = false;
    std::unique_ptr<VemloLabel> info;
    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE(SaveAsSubPresetWindowContent)
};

/** The modal window of the dialog, always on top, on the desktop, in the dark grey; Escape presses
    its close button, which posts "close window" like every other way out. Its opener registers as
    its action listener, sizes, centres and runs it, and deletes it on that message. */
class SaveAsSubPresetWindow : public juce::DialogWindow, public juce::ActionBroadcaster
{
public:
    SaveAsSubPresetWindow(QorlEditorInterface* editor, ModuleDescr* descriptor);
    ~SaveAsSubPresetWindow() override;

    SaveAsSubPresetWindowContent& getContent() const;

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE(SaveAsSubPresetWindow)
};
