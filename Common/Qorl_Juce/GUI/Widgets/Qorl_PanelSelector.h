#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class QorlBottomTabButton;
class QorlPanel;

/** Holds the editor's pages and shows one at a time below a 19-pixel header strip (a shadow over
    whatever lies behind, then a black band edged by a lit line). Each page is paired with its tab,
    which lives in the bottom bar; the selector sets the tab's highlight (opacity and toggle state)
    when it switches pages with `updateTabs`, and the current tab's opacity on request. It knows
    nothing of sliding: the main panel moves and sizes it.

    Owns its pages (deleted with it), not the tabs. Not opaque; its own area takes no clicks, its page
    does. Message thread only. */
class PanelSelector : public juce::Component, public juce::ActionBroadcaster
{
public:
    static constexpr int headerHeight = 19;

    /** The size every page gets (the editor's pages: 990 x 212). */
    PanelSelector(int pageWidth, int pageHeight);
    ~PanelSelector() override;

    /** Takes ownership of `page` (unless it holds it already), places it at (0, 19) with the page
        size, and pairs it with `tab` (unless that tab is paired already). The page is not shown. */
    void addPanel(QorlPanel* page, QorlBottomTabButton* tab);

    /** Shows page `index` in place of the current one (an index without a page shows none). With
        `updateTabs` the old tab goes dark and off and the new one lit and on, without notification. */
    void SelectPanel(int index, bool updateTabs);

    /** The current tab's opacity (nothing while no page is current). */
    void setButtonOpacity(float opacity);

    /** Passed on to every page, in page order. */
    void setPopupDisplayEnabled(bool enabled, juce::Component* host);

    /** -1 until a page is selected. */
    int getCurrentPanelIndex() const noexcept { return currentIndex; }
    int getNumPanels() const noexcept { return pages.size(); }
    QorlPanel* getPanel(int index) const noexcept { return pages[index]; }
    QorlBottomTabButton* getTab(int index) const noexcept { return tabs[index]; }

    void paint(juce::Graphics& g) override;

private:
    static void lightTab(QorlBottomTabButton* tab, bool on);

    juce::OwnedArray<QorlPanel> pages;
    juce::Array<QorlBottomTabButton*> tabs;
    int currentIndex = -1;
    int pageWidth, pageHeight;
    juce::Image shadow, strip;

    JUCE_DECLARE_NON_COPYABLE(PanelSelector)
};
