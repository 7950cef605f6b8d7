// The whole editor over the real audio processor: the main panel's layout, the page panel's slide
// (timed by the clock, tab clicks ignored while it runs), switching and closing pages, the open
// page told to the processor, and the grid's drag scrolling while the page panel is open.

#include "Common/GUI/Shell/Vemlo_BottomBar.h"
#include "Common/GUI/Shell/Vemlo_MainPanel.h"
#include "Common/GUI/Shell/Vemlo_ToolBar.h"
#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Vemlo_TopPanel.h"
#include "Common/GUI/Pages/Vemlo_VoiceProgramPanel.h"
#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "GUI/Widgets/Qorl_PanelSelector.h"
#include "Gui/GuiRig.h"
#include "Gui/WidgetMouse.h"
#include "Shell/ProcessorRig.h"

#include <gtest/gtest.h>

namespace
{
class MainPanel : public ::testing::Test
{
protected:
    MainPanel()
        : editor(dynamic_cast<VemloAudioProcessorEditor*>(rig.processor->createEditor())),
          panel(*editor->getMainPanel())
    {
    }

    QorlBottomTabButton& tab(int page) { return *panel.getBottomBar().getTab(page); }
    void click(int page) { panel.buttonClicked(&tab(page)); }
    /** Plays the rest of a running slide at once, as its last tick would. */
    void finishSlide()
    {
        panel.setSlideStartTime(juce::Time::getCurrentTime() - juce::RelativeTime::milliseconds(600));
        panel.timerCallback();
    }
    juce::Rectangle<int> selectorBounds() { return panel.getPageSelector().getBounds(); }
    int currentPage() { return panel.getPageSelector().getCurrentPanelIndex(); }
    int openPage() { return rig.processor->getOpenPanel(); }
    int viewY() { return panel.getViewport().getViewPositionY(); }

    VemloAudioProcessorEditor::ScopedContent wholeEditor { VemloAudioProcessorEditor::Content::mainPanel };
    ProcessorRig rig;
    std::unique_ptr<VemloAudioProcessorEditor> editor;
    VemloMainPanel& panel;
};
} // namespace

TEST_F(MainPanel, StandsInTheEditorWithItsBarsGridAndClosedPagePanel)
{
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 1006, 644));
    EXPECT_EQ(panel.getToolBar().getBounds(), juce::Rectangle<int>(0, 0, 1006, 36));
    EXPECT_EQ(panel.getViewport().getBounds(), juce::Rectangle<int>(0, 36, 1006, 574));
    EXPECT_EQ(panel.getViewport().getName(), "TOP");
    EXPECT_EQ(panel.getViewport().getViewedComponent(), &panel.getModuleGrid());
    EXPECT_EQ(panel.getModuleGrid().getHeight(), 574);
    EXPECT_EQ(panel.getBottomBar().getBounds(), juce::Rectangle<int>(0, 610, 1006, 34));
    EXPECT_EQ(selectorBounds(), juce::Rectangle<int>(0, 610, 0, 0));
    EXPECT_EQ(currentPage(), -1);
    EXPECT_FALSE(panel.isOpen());
    EXPECT_FALSE(panel.scrollingAllowed);
    ASSERT_EQ(panel.getPageSelector().getNumPanels(), 5);
    EXPECT_NE(dynamic_cast<VemloVoiceProgramPanel*>(panel.getPageSelector().getPanel(2)), nullptr);
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ(panel.getPageSelector().getTab(page), &tab(page));
    EXPECT_EQ(VemloMainPanel::pageOf("Effects"), 3);
    EXPECT_EQ(VemloMainPanel::pageOf("Other"), -1);
}

TEST_F(MainPanel, ATabOpensThePanelInASlideThatIgnoresClicksAndEndsOnItsPlace)
{
    click(VemloMainPanel::keyboard);
    EXPECT_TRUE(panel.isOpen());
    EXPECT_TRUE(panel.isAnimating());
    EXPECT_TRUE(panel.scrollingAllowed);
    EXPECT_EQ(currentPage(), VemloMainPanel::keyboard);
    EXPECT_EQ(openPage(), VemloMainPanel::keyboard);
    EXPECT_EQ(tab(1).getOpacity(), 0.0f) << "the slide fades the tab in";

    tab(2).setToggleState(true, juce::dontSendNotification); // the click flips its own tab
    click(VemloMainPanel::settings);
    EXPECT_EQ(currentPage(), VemloMainPanel::keyboard) << "ignored while sliding";
    EXPECT_EQ(openPage(), VemloMainPanel::keyboard);

    // Halfway by the clock: the selector grows up from the bottom bar, the viewport ends 16 pixels
    // below its top.
    panel.setSlideStartTime(juce::Time::getCurrentTime() - juce::RelativeTime::milliseconds(250));
    panel.timerCallback();
    const auto half = selectorBounds();
    EXPECT_NEAR(half.getHeight(), 106, 3);
    EXPECT_EQ(half.getX(), 8);
    EXPECT_EQ(half.getWidth(), 990);
    EXPECT_EQ(half.getBottom(), 610);
    EXPECT_EQ(panel.getViewport().getBottom(), half.getY() + 16);
    EXPECT_NEAR(tab(1).getOpacity(), 0.5f, 0.02f);

    finishSlide();
    EXPECT_FALSE(panel.isAnimating());
    EXPECT_EQ(selectorBounds(), juce::Rectangle<int>(8, 398, 990, 212));
    EXPECT_EQ(panel.getViewport().getBounds(), juce::Rectangle<int>(0, 36, 1006, 378));
    EXPECT_EQ(tab(1).getOpacity(), 1.0f);

    // Open: another tab switches at once and moves the highlight, tab states included.
    click(VemloMainPanel::control);
    EXPECT_FALSE(panel.isAnimating());
    EXPECT_EQ(currentPage(), VemloMainPanel::control);
    EXPECT_EQ(openPage(), VemloMainPanel::control);
    EXPECT_TRUE(tab(4).getToggleState());
    EXPECT_EQ(tab(4).getOpacity(), 1.0f);
    EXPECT_FALSE(tab(1).getToggleState());
    EXPECT_EQ(tab(1).getOpacity(), 0.0f);

    // The open page's tab closes the panel; it reopens on the page shown last.
    click(VemloMainPanel::control);
    EXPECT_FALSE(panel.isOpen());
    EXPECT_FALSE(panel.scrollingAllowed);
    EXPECT_EQ(openPage(), -1);
    finishSlide();
    EXPECT_EQ(selectorBounds(), juce::Rectangle<int>(8, 610, 990, 0));
    EXPECT_EQ(panel.getViewport().getHeight(), 590) << "its lower part under the bottom bar";
    EXPECT_EQ(tab(4).getOpacity(), 0.0f);
    click(VemloMainPanel::control);
    finishSlide();
    EXPECT_EQ(currentPage(), VemloMainPanel::control);
    EXPECT_EQ(openPage(), VemloMainPanel::control);
    EXPECT_EQ(panel.getPageSelector().getPanel(4)->getParentComponent(), &panel.getPageSelector());
}

TEST_F(MainPanel, TheSlideRunsOnItsOwnTimerInHalfASecond)
{
    click(VemloMainPanel::sounds);
    ASSERT_TRUE(gui::pumpUntil([&] { return !panel.isAnimating(); }, 2000));
    EXPECT_EQ(selectorBounds(), juce::Rectangle<int>(8, 398, 990, 212));
    click(VemloMainPanel::sounds);
    ASSERT_TRUE(gui::pumpUntil([&] { return !panel.isAnimating(); }, 2000));
    EXPECT_EQ(selectorBounds().getHeight(), 0);
}

TEST_F(MainPanel, TheGridScrollsByDragOnlyWhileThePageIsOpenAndWithinItsRange)
{
    VemloModuleComponent* oscillator = panel.getModuleGrid().getSlot(1)->getShownPanel();
    ASSERT_NE(oscillator, nullptr);
    gui::Mouse(*oscillator).dragFrom(150, 80, 150, 20);
    EXPECT_EQ(viewY(), 0) << "closed: no scrolling";

    click(VemloMainPanel::effects);
    finishSlide();
    // One step: the panel moves with the grid, so later positions would count from its new place.
    gui::Mouse(*oscillator).dragFrom(150, 80, 150, 20, 1); // the grid follows the pointer up
    EXPECT_EQ(viewY(), 60);
    const struct
    {
        int delta, y;
    } moves[] = { { -1000, 195 }, { 30, 165 }, { 1000, 0 }, { -10, 10 } };
    for (const auto& m : moves)
    {
        panel.MoveViewPort(m.delta);
        EXPECT_EQ(viewY(), m.y) << m.delta;
        EXPECT_EQ(panel.getViewport().getViewPositionX(), 0);
    }
}

TEST_F(MainPanel, ThePagesShowTheirBubblesInTheMainPanel)
{
    click(VemloMainPanel::settings);
    finishSlide();
    auto& page = dynamic_cast<VemloVoiceProgramPanel&>(*panel.getPageSelector().getPanel(VemloMainPanel::settings));
    gui::Mouse mouse(page.getMasterTuneKnob());
    mouse.press(12, 12);
    ASSERT_NE(page.getMasterTuneKnob().getPopupDisplay(), nullptr);
    EXPECT_EQ(page.getMasterTuneKnob().getPopupDisplay()->getParentComponent(), &panel);
    mouse.release(12, 12);
}
