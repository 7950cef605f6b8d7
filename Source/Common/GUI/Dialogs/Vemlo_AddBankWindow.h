#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Qorl2dButton;
class QorlPresetManagerInterface;
class VemloLabel;

/** The content of the "Create bank" dialog: asks for the name of a new bank (a preset folder) and
    creates it. An empty name, a name with a character no file name may hold, and a name the preset
    manager refuses (an existing bank among them) are complained about in the info label and keep
    the dialog open. A created bank posts "update bank folder", then the close message; Cancel posts
    only the close message. The dialog never closes itself.

    Owned by its window; the preset manager (lent) outlives it. Message thread only. */
class addBankContentComponent : public juce::Component, public juce::Button::Listener, public juce::TextEditor::Listener
{
public:
    static constexpr const char* closeMessage = "close create bank window";
    static constexpr const char* updateMessage = "update bank folder";
    static constexpr int maximumNameLength = 32;

    /** `window` (lent) is the broadcaster of every message. */
    addBankContentComponent(QorlPresetManagerInterface* presets, juce::ActionBroadcaster* window);
    ~addBankContentComponent() override;

    /** The complaint about a name holding a forbidden character, with one or (`afterReturn`) two
        blanks after its first words. */
    static juce::String forbiddenCharacterMessage(bool afterReturn);

    juce::TextEditor& getNameEditor() const noexcept { return *nameEditor; }
    /** The last complaint, empty until there is one. */
    juce::String getInfo() const;
    juce::Button& getCreateButton() const noexcept;
    juce::Button& getCancelButton() const noexcept;

    void paint(juce::Graphics& g) override;
    void buttonClicked(juce::Button* button) override;
    /** Return in the name field runs the checks of "Create". */
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorTextChanged(juce::TextEditor&) override {}
    void textEditorEscapeKeyPressed(juce::TextEditor&) override {}
    void textEditorFocusLost(juce::TextEditor&) override {}

private:
    void create(bool afterReturn);

    QorlPresetManagerInterface* presets;
    juce::ActionBroadcaster* window;
    std::unique_ptr<VemloLabel> prompt;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<VemloLabel> info;
    std::unique_ptr<Qorl2dButton> createButton;
    std::unique_ptr<Qorl2dButton> cancelButton;
    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE(addBankContentComponent)
};

/** The modal "Create bank" window: always on top, on the desktop, dark grey; Escape presses its
    close button, which posts the close message like every other way out. Its opener listens to it,
    centres and runs it, and deletes it on the close message. */
class addBankWindow : public juce::DialogWindow, public juce::ActionBroadcaster
{
public:
    explicit addBankWindow(QorlPresetManagerInterface* presets);
    ~addBankWindow() override;

    addBankContentComponent& getContent() const;
    void closeButtonPressed() override;
    /** Presses the close button (the framework's dialog would hide itself instead). */
    bool escapeKeyPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE(addBankWindow)
};
