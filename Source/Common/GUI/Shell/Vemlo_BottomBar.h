#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ConnectionSource;
class QorlBottomTabButton;
class QorlEditorInterface;
class VemloLabel;

/** The strip along the bottom of the editor (1006 x 34): the five page tabs on the left ("Sounds",
    "Keyboard", "Settings", "Effects", "Control", tab i for page i), whose clicks go to the listener
    given (the main panel), and on the right the keyboard module's modulation sources with their
    captions: "KEYB 1" and "KEYB 2" (the keyboard-follow outputs 0 and 1) and "VELOCITY" (output 3).
    The bar has no state of its own. Owns its children; the editor must outlive it. Message thread
    only. */
class VemloBottomBar : public juce::Component
{
public:
    static constexpr int numTabs = 5;
    static constexpr int keyboardModule = 1;

    VemloBottomBar(QorlEditorInterface* editor, juce::Button::Listener* tabListener);
    ~VemloBottomBar() override;

    /** The tab names, in page order. */
    static const char* tabName(int index);

    QorlBottomTabButton* getTab(int index) const noexcept;
    /** The keyboard source sockets, in the order KEYB 1, KEYB 2, VELOCITY. */
    ConnectionSource& getSource(int index) const noexcept { return *sources[index]; }
    VemloLabel& getCaption(int index) const noexcept { return *captions[index]; }

    void paint(juce::Graphics& g) override;

private:
    static constexpr int numSources = 3;

    QorlEditorInterface* editor;
    std::unique_ptr<QorlBottomTabButton> tabs[numTabs];
    std::unique_ptr<VemloLabel> captions[numSources];
    std::unique_ptr<ConnectionSource> sources[numSources];
    juce::Image separator;

    JUCE_DECLARE_NON_COPYABLE(VemloBottomBar)
};
