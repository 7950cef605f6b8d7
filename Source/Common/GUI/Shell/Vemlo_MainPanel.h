#pragma once

#include "Common/GUI/Panels/Vemlo_ViewPortListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PanelSelector;
class QorlEditorInterface;
class VemloBottomBar;
class VemloToolBar;
class VemloTopPanel;

/** The root of the editor (1006 x 644): the tool bar on top, the module grid in a vertically
    scrolling viewport, the bottom bar with the page tabs, and the page selector with the five pages
    (Sounds, Keyboard, Settings, Effects, Control) that slides up over the grid's lower part in
    500 ms when a tab opens it and down when the open page's tab is clicked again. While the page
    panel is open a drag on a module panel's background scrolls the grid (MoveViewPort); the grid is
    574 high, so it scrolls only while the viewport is shorter.

    It is also the drag-and-drop container of cable drags, the component dialogs centre on and
    pop-ups attach to (the editor interface's getMainPanel), and the host of the pages' value
    bubbles. Tab clicks are ignored while a slide runs; the slide follows the clock, not the count
    of its 10 ms ticks. Owns its children; the editor must outlive it. Message thread only. */
class VemloMainPanel : public juce::Component,
                       public juce::DragAndDropContainer,
                       public juce::Button::Listener,
                       private juce::Timer,
                       public ViewPortListener
{
public:
    static constexpr int panelWidth = 1006, panelHeight = 644;
    static constexpr int slideTickMs = 10, slideDurationMs = 500;
    static constexpr int pageHeight = 212;
    static constexpr int maximumScroll = 195;
    enum Page
    {
        sounds = 0,
        keyboard = 1,
        settings = 2,
        effects = 3,
        control = 4,
        numPages = 5
    };

    explicit VemloMainPanel(QorlEditorInterface* editor);
    ~VemloMainPanel() override;

    /** The grid's second step, then the pages' value bubbles hosted here. Once, after the editor
        added the panel and took its size. */
    void postConstruct();

    /** Starts a slide that opens the panel (showing `page` unless it is -1) or closes it; nothing
        when it is already open or closed as asked. */
    void setBottomPanelExpanded(bool open, int page);

    /** A page tab: opens, switches or closes (see the class comment); nothing while sliding. */
    void buttonClicked(juce::Button* tab) override;
    /** One slide step, placed by the time since the slide began. */
    void timerCallback() override;
    /** Scrolls the grid's view up by `deltaY` (down for a negative one), within 0..195. */
    void MoveViewPort(int deltaY) override;

    bool isOpen() const noexcept { return open; }
    bool isAnimating() const noexcept { return animating; }
    /** The slide's start, as the clock had it; tests move it back to play a slide's end. */
    void setSlideStartTime(juce::Time start) noexcept { slideStart = start; }

    VemloToolBar& getToolBar() const noexcept { return *toolBar; }
    juce::Viewport& getViewport() const noexcept { return *viewport; }
    VemloTopPanel& getModuleGrid() const noexcept { return *moduleGrid; }
    VemloBottomBar& getBottomBar() const noexcept { return *bottomBar; }
    PanelSelector& getPageSelector() const noexcept { return *pageSelector; }

    void paint(juce::Graphics& g) override;

    /** The page of a tab's component name ("Sounds" 0 ... "Control" 4), -1 for any other. */
    static int pageOf(const juce::String& tabName);

private:
    /** The selector and viewport at the slide's fraction `x` (0 closed, 1 open). */
    void placeSlide(float x);

    QorlEditorInterface* editor;
    std::unique_ptr<VemloToolBar> toolBar;
    std::unique_ptr<juce::Viewport> viewport;
    VemloTopPanel* moduleGrid = nullptr; ///< the viewport's viewed component, deleted by it
    std::unique_ptr<VemloBottomBar> bottomBar;
    std::unique_ptr<PanelSelector> pageSelector;
    bool open = false;
    juce::Time slideStart;
    bool animating = false;

    JUCE_DECLARE_NON_COPYABLE(VemloMainPanel)
};
