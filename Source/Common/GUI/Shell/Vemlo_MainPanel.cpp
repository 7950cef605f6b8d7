/*
 * Assembles the editor's main areas and runs the sliding page panel. A tab click is turned into a
 * page index by the tab's name and then opens, switches or closes the panel. Opening and closing
 * set the target state at once and start a timer, whose ticks derive the selector's and viewport's
 * bounds from the elapsed time until the slide ends. The page order in the name table, the Page
 * enum and the constructor's array must agree.
 */
#include "Common/GUI/Shell/Vemlo_MainPanel.h"

#include "Common/GUI/Pages/Vemlo_ControlPanel.h"
#include "Common/GUI/Pages/Vemlo_KeyboardPanel.h"
#include "Common/GUI/Pages/Vemlo_MasterFxPanel.h"
#include "Common/GUI/Pages/Vemlo_PresetBrowser.h"
#include "Common/GUI/Pages/Vemlo_VoiceProgramPanel.h"
#include "Common/GUI/Shell/Vemlo_BottomBar.h"
#include "Common/GUI/Shell/Vemlo_ToolBar.h"
#include "Common/GUI/Vemlo_TopPanel.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "GUI/Widgets/Qorl_PanelSelector.h"

namespace
{
constexpr int toolBarHeight = 36, gridTop = 36, gridHeight = 574, bottomBarTop = 610, bottomBarHeight = 34;
constexpr int pageWidth = 990, pageX = 8;
// The viewport's lower edge lies this far below the selector's top, under its shadow strip.
constexpr int closedViewportHeight = 590;
} // namespace

int VemloMainPanel::pageOf(const juce::String& tabName)
{
    // Compares with the same table that named the tabs, so the result is also the index for the
    // page selector.
    for (int page = 0; page < numPages; ++page)
        if (tabName == VemloBottomBar::tabName(page))
            return page;
    return -1;
}

VemloMainPanel::VemloMainPanel(QorlEditorInterface* editorInterface) : editor(editorInterface)
{
    toolBar = std::make_unique<VemloToolBar>(editor);
    toolBar->setBounds(0, 0, panelWidth, toolBarHeight);
    addAndMakeVisible(*toolBar);

    viewport = std::make_unique<juce::Viewport>("TOP");
    viewport->setScrollBarThickness(7);
    viewport->setScrollBarsShown(true, false);
    viewport->setBounds(0, gridTop, panelWidth, gridHeight);
    // A raw pointer, because the viewport takes ownership: the `true` passed to setViewedComponent
    // makes it delete the grid.
    moduleGrid = new VemloTopPanel(editor, this);
    moduleGrid->setBounds(0, gridTop, panelWidth, gridHeight);
    viewport->setViewedComponent(moduleGrid, true);
    addAndMakeVisible(*viewport);

    bottomBar = std::make_unique<VemloBottomBar>(editor, this);
    bottomBar->setBounds(0, bottomBarTop, panelWidth, bottomBarHeight);
    addAndMakeVisible(*bottomBar);

    pageSelector = std::make_unique<PanelSelector>(pageWidth, pageHeight);
    // Starts with no height at the bottom bar's top edge, the closed position from which a slide
    // grows upwards.
    pageSelector->setBounds(0, bottomBarTop, 0, 0);
    addAndMakeVisible(*pageSelector);

    // Built in this order, handed over by page index.
    auto* soundsPage = new VemloPresetBrowser(editor);
    auto* settingsPage = new VemloVoiceProgramPanel(editor);
    auto* controlPage = new VemloControlPanel(editor);
    auto* keyboardPage = new VemloKeyboardPanel(editor);
    auto* effectsPage = new VemloMasterFxPanel(editor);
    // The array order, not the order of construction, decides which tab opens a page, so it must
    // follow the Page enum.
    QorlPanel* pages[numPages] = { soundsPage, keyboardPage, settingsPage, effectsPage, controlPage };
    for (int page = 0; page < numPages; ++page)
        pageSelector->addPanel(pages[page], bottomBar->getTab(page));
}

VemloMainPanel::~VemloMainPanel()
{
    // First, so that no tick can use the selector or the viewport after they are gone.
    stopTimer();
    // The pages and bars first: their controls leave the editor's registries while the grid and
    // the drag container still stand.
    pageSelector.reset();
    bottomBar.reset();
    viewport.reset();
    // Resetting the viewport has already deleted the grid; this drops the dangling pointer.
    moduleGrid = nullptr;
    toolBar.reset();
}

void VemloMainPanel::postConstruct()
{
    moduleGrid->postConstruct();
    pageSelector->setPopupDisplayEnabled(true, this);
}

void VemloMainPanel::buttonClicked(juce::Button* tab)
{
    // A click during a slide is dropped, not queued, so a running slide keeps its direction.
    if (animating || tab == nullptr)
        return;
    const int page = pageOf(tab->getName());
    if (page == -1)
        return;
    // The selected page's tab toggles the panel. Closing passes -1, so no page is selected anew
    // and the current one stays in place while it slides down.
    if (page == pageSelector->getCurrentPanelIndex())
        setBottomPanelExpanded(!open, open ? -1 : page);
    else if (open)
    {
        // The panel is already up, so the page changes without a slide.
        pageSelector->SelectPanel(page, true);
        if (editor != nullptr)
            editor->setOpenPanel(page);
    }
    else
        setBottomPanelExpanded(true, page);
}

void VemloMainPanel::setBottomPanelExpanded(bool shouldBeOpen, int page)
{
    // Without this, a repeated request would restart the clock and play the slide again from its
    // beginning.
    if (shouldBeOpen == open)
        return;
    // Holds the target from the slide's start, not its end; timerCallback reads it for the
    // direction.
    open = shouldBeOpen;
    scrollingAllowed = shouldBeOpen;
    if (page != -1)
    {
        pageSelector->SelectPanel(page, false);
        if (editor != nullptr)
            editor->setOpenPanel(page);
    }
    // The editor's open panel is -1 while no page is open.
    if (!shouldBeOpen && editor != nullptr)
        editor->setOpenPanel(-1);
    slideStart = juce::Time::getCurrentTime();
    startTimer(slideTickMs);
    animating = true;
}

void VemloMainPanel::placeSlide(float x)
{
    // The selector gains the height that the viewport loses. At x 0.5, 106 pixels are covered: the
    // selector's top is at 504 and the viewport is 484 high.
    const int covered = juce::roundToInt((float)pageHeight * x);
    pageSelector->setBounds(pageX, bottomBarTop - covered, pageWidth, covered);
    viewport->setSize(panelWidth, closedViewportHeight - covered);
}

void VemloMainPanel::timerCallback()
{
    // Placed by the clock: late ticks catch up, and the last one lands on the end.
    const auto elapsed = juce::jlimit<juce::int64>(
        0, slideDurationMs, (juce::Time::getCurrentTime() - slideStart).inMilliseconds());
    // 125 ms into a slide gives 0.25 when opening and, after the reversal, 0.75 when closing. The
    // limits keep x within 0 to 1 even if the system clock is set back.
    float x = (float)elapsed / (float)slideDurationMs;
    if (!open)
        x = 1.0f - x;
    pageSelector->setButtonOpacity(x);
    placeSlide(x);
    // The limit makes x exactly 1 or 0 here, so the end position has already been placed; clicks
    // are accepted again from now on.
    if (elapsed >= slideDurationMs)
    {
        stopTimer();
        animating = false;
        pageSelector->setButtonOpacity(open ? 1.0f : 0.0f);
    }
}

void VemloMainPanel::MoveViewPort(int deltaY)
{
    // A positive delta lowers the view position: from 100, a delta of 30 gives 70. With the panel
    // open the viewport is 378 high over a grid of 574, which leaves 196 hidden, one more than the
    // limit.
    const int y = juce::jlimit(0, maximumScroll, viewport->getViewPositionY() - deltaY);
    viewport->setViewPosition(viewport->getViewPositionX(), y);
}

void VemloMainPanel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
}
