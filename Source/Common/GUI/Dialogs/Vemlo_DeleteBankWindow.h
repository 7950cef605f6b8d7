#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Qorl2dButton;
class QorlPresetManagerInterface;
class VemloLabel;

/** The content of the "Delete Bank" dialog: lists the banks given to it, one a line, and deletes
    them with their presets on "OK", then posts "update bank folder", "update preset folder" and the
    close message, in this order; "Cancel" posts only the close message and deletes nothing. The
    dialog never closes itself.

    Owned by its window; the preset manager (lent) outlives it. Message thread only. */
class deleteBankContentComponent : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr const char* closeMessage = "close delete bank window";
    static constexpr const char* updateBanksMessage = "update bank folder";
    static constexpr const char* updatePresetsMessage = "update preset folder";

    /** `window` (lent) is the broadcaster of every message; `names` are the banks to delete. */
    deleteBankContentComponent(QorlPresetManagerInterface* presets, juce::ActionBroadcaster* window,
                               juce::StringArray names);
    ~deleteBankContentComponent() override;

    /** The outer window height for `numberOfBanks` listed banks. */
    static int windowHeightFor(int numberOfBanks) noexcept { return 160 + 15 * numberOfBanks; }

    juce::String getListText() const;
    juce::Button& getOkButton() const noexcept;
    juce::Button& getCancelButton() const noexcept;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    QorlPresetManagerInterface* presets;
    juce::ActionBroadcaster* window;
    juce::StringArray bankNames;
    std::unique_ptr<VemloLabel> prompt;
    std::unique_ptr<VemloLabel> list;
    std::unique_ptr<Qorl2dButton> okButton;
    std::unique_ptr<Qorl2dButton> cancelButton;
    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE(deleteBankContentComponent)
};

/** The modal "Delete Bank" window, as the other dialogs of the editor: always on top, on the
    desktop, dark grey, Escape presses its close button, which posts the close message; its opener
    deletes it on that message. */
class deleteBankWindow : public juce::DialogWindow, public juce::ActionBroadcaster
{
public:
    deleteBankWindow(QorlPresetManagerInterface* presets, juce::StringArray names);
    ~deleteBankWindow() override;

    deleteBankContentComponent& getContent() const;
    void closeButtonPressed() override;
    /** Presses the close button (the framework's dialog would hide itself instead). */
    bool escapeKeyPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE(deleteBankWindow)
};
