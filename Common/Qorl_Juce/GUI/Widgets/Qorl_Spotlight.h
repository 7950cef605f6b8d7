#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QorlDeleteButton;
class SpotlightListener;

/** The preset browser's free-text search field: a transparent one-line editor on the field's
    painted background, and a small clear button at its right end while it holds text. Every edit
    (each keystroke, deletion or paste) and the clear button report the whole text to the
    listeners, once the message loop delivers the editor's change; setText reports nothing.

    Owned by its page; the listeners are lent and must leave before they go. Message thread only. */
class Spotlight : public juce::Component, public juce::TextEditor::Listener, public juce::Button::Listener
{
public:
    Spotlight();
    ~Spotlight() override;

    /** Shows `text` without telling any listener; the clear button follows. */
    void setText(juce::String text);
    juce::String getText() const;
    /** Adds a listener unless it is there already. */
    void addListener(SpotlightListener* listener);
    /** Removes its first registration. */
    void removeListener(SpotlightListener* listener);

    juce::TextEditor& getTextEditor() const noexcept { return *textEditor; }
    /** The clear button while there is text, else null. */
    QorlDeleteButton* getClearButton() const noexcept { return clearButton.get(); }

    void paint(juce::Graphics& g) override;
    void resized() override;

    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override {}
    void textEditorEscapeKeyPressed(juce::TextEditor&) override {}
    void textEditorFocusLost(juce::TextEditor&) override {}
    void buttonClicked(juce::Button* button) override;

private:
    void clearButtonFollowsText();

    std::unique_ptr<juce::TextEditor> textEditor;
    juce::Array<SpotlightListener*> listeners;
    std::unique_ptr<QorlDeleteButton> clearButton;
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE(Spotlight)
};
