#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QorlEditorInterface;
class VemloLabel;

/** The content of the credits window: the word-mark, the version line in grey and the credits in
    white (what the instrument is and the free software and typeface it is built with; no people are
    named). Fixed layout; it has no controls, so it cannot close the window. Owned by its window.
    Message thread only. */
class CreditWindowContent : public juce::Component
{
public:
    static constexpr int versionMajor = 1, versionMinor = 1, versionRevision = 8;

    CreditWindowContent(QorlEditorInterface* editor, juce::ActionBroadcaster* window);
    ~CreditWindowContent() override;

    /** "Version 1.1.8". */
    static juce::String versionText();
    /** The four lines of the credits, joined by line feeds. */
    static juce::String creditsText();

    VemloLabel& getVersionLabel() const noexcept { return *version; }
    VemloLabel& getCaption() const noexcept { return *caption; }
    VemloLabel& getCredits() const noexcept { return *credits; }

    void paint(juce::Graphics& g) override;

private:
    juce::Image logo;
    std::unique_ptr<VemloLabel> version;
    std::unique_ptr<VemloLabel> caption;
    std::unique_ptr<VemloLabel> credits;

    JUCE_DECLARE_NON_COPYABLE(CreditWindowContent)
};

/** The modal credits window, always on top, in the dark grey. Its close button (Escape presses it)
    posts "close credit window"; the window never closes itself: its opener, registered as its action
    listener, deletes it on that message. It neither sizes, places nor shows itself: the opener runs
    it through QorlDialogRunner. Message thread only. */
class CreditWindow : public juce::DialogWindow, public juce::ActionBroadcaster
{
public:
    static constexpr const char* closeMessage = "close credit window";

    explicit CreditWindow(QorlEditorInterface* editor);
    ~CreditWindow() override;

    CreditWindowContent& getContent() const;

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE(CreditWindow)
};
