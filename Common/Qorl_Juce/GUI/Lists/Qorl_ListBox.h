#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The widget library's framed list box: the framework's list box with no background and a thin
    frame of faint white lines with rounded corners. Its owner calls updateContent() once it is set
    up (the replaced paint does not fill the rows in on its own). Message thread only. */
class QorlListBox : public juce::ListBox
{
public:
    /** Row height 13, a transparent background; the model is lent. */
    QorlListBox(const juce::String& name, juce::ListBoxModel* model);

    void paint(juce::Graphics& g) override;

private:
    juce::Image cornerImages[4];

    JUCE_DECLARE_NON_COPYABLE(QorlListBox)
};
