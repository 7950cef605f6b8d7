#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The base of the editor's pages: a component with a second construction step and a switch for
    its controls' value bubbles. Message thread only. */
class QorlPanel : public juce::Component
{
public:
    ~QorlPanel() override = default;

    /** Runs once the page and its siblings exist; nothing by default. */
    virtual void postConstruct() {}
    /** Whether the page's controls show their value bubbles, and which component hosts them (null:
        the desktop). Nothing by default; a page with such controls passes it on to them. */
    virtual void setPopupDisplayEnabled(bool enabled, juce::Component* host) {}
};
