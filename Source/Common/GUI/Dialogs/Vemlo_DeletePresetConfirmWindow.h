#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Qorl2dButton;
class QorlEditorInterface;
class VemloLabel;

/** The content of the "Delete Preset" dialog: asks whether the preset that was current when it
    opened is to be deleted (by its stored name, without the modified mark) and, on "OK", deletes
    that preset, found by its id, bank and name, even when another one became current meanwhile (a
    program change); a preset already gone is not deleted again and nothing else is. Every way out
    posts the close message; the dialog never closes itself.

    Owned by its window; the editor (lent) outlives it. Message thread only. */
class DeletePresetConfirmWindowContent : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr const char* closeMessage = "close delete preset window";

    /** Takes the current preset's identity now. `window` (lent) is the broadcaster of every
        message. */
    DeletePresetConfirmWindowContent(QorlEditorInterface* editor, juce::ActionBroadcaster* window);
    ~DeletePresetConfirmWindowContent() override;

    juce::String getQuestion() const;
    juce::Button& getOkButton() const noexcept;
    juce::Button& getCancelButton() const noexcept;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    QorlEditorInterface* editor;
    juce::ActionBroadcaster* window;
    juce::Image logo;
    std::unique_ptr<VemloLabel> question;
    std::unique_ptr<Qorl2dButton> okButton;
    std::unique_ptr<Qorl2dButton> cancelButton;
    // The preset named in the question.
    bool hasPreset = false;
    juce::Uuid presetUid;
    juce::String presetBank, presetName;

    JUCE_DECLARE_NON_COPYABLE(DeletePresetConfirmWindowContent)
};

/** The modal "Delete Preset" window, as the other dialogs of the editor: always on top, on the
    desktop, dark grey, Escape presses its close button, which posts the close message; its opener
    deletes it on that message. */
class DeletePresetConfirmWindow : public juce::DialogWindow, public juce::ActionBroadcaster
{
public:
    explicit DeletePresetConfirmWindow(QorlEditorInterface* editor);
    ~DeletePresetConfirmWindow() override;

    DeletePresetConfirmWindowContent& getContent() const;
    void closeButtonPressed() override;
    /** Presses the close button (the framework's dialog would hide itself instead). */
    bool escapeKeyPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE(DeletePresetConfirmWindow)
};
