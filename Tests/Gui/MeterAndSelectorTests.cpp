// The level meter (limits, hold, decay, segments, what it lights) and the page selector (pages
// shown one at a time, the tabs' highlight, the header, the pages it owns).

#include "GUI/Widgets/Qorl_MeterComponent.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "GUI/Widgets/Qorl_Panel.h"
#include "GUI/Widgets/Qorl_PanelSelector.h"
#include "Gui/GuiRig.h"
#include "Gui/Pixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
/** The meter after `level`, then `ticks` timer ticks. */
struct Meter
{
    explicit Meter(int segments = 0, int style = 1) : meter(style, segments) { meter.setSize(50, 8); }
    void ticks(int count)
    {
        // Calls the timer's callback directly, so tests count exact ticks instead of waiting for
        // the clock.
        for (int i = 0; i < count; ++i)
            meter.timerCallback();
    }

    // Declared before the meter, so the look is in place when the meter is built and outlives it.
    gui::ScopedLook look;
    MeterComponent meter;
};

/** Columns of row 4 lit at full strength (the dim copy shows at 0.2). */
int litColumns(const juce::Image& image)
{
    int lit = 0;
    // Keeps the last lit column instead of counting lit ones, so the gaps between the image's
    // cells don't shorten the result. With nothing lit it is 0.
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt(x, 4).getFloatAlpha() > 0.9f)
            lit = x + 1;
    return lit;
}
} // namespace

TEST(MeterComponent, LimitsLevelsToZeroAndOne)
{
    const struct
    {
        float given, shown;
    } cases[] = { { -0.5f, 0.0f }, { 0.0f, 0.0f }, { 0.4f, 0.4f }, { 1.0f, 1.0f }, { 1.7f, 1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        // Each level needs a new meter at rest: on a used one, a lower level would leave the
        // earlier peak on show.
        Meter m;
        m.meter.setValue(c.given);
        EXPECT_EQ(m.meter.getShownLevel(), c.shown);
        EXPECT_EQ(m.meter.getTargetLevel(), c.shown);
    }
}

TEST(MeterComponent, HoldsAPeakForFourTicksThenDecaysOntoTheNewLevel)
{
    Meter m;
    // The rise to 0.8 shows at once and loads the hold; the fall to 0.2 only moves the target, so
    // the counter still reads 4.
    m.meter.setValue(0.8f);
    m.meter.setValue(0.2f);
    EXPECT_EQ(m.meter.getHoldCounter(), 4);
    for (int tick = 0; tick < 4; ++tick)
    {
        m.ticks(1);
        EXPECT_EQ(m.meter.getShownLevel(), 0.8f) << "held, tick " << tick;
    }

    // Then 29.3 % of the distance a tick, until within 0.01, where it lands exactly on the level.
    float expected = 0.8f;
    int decays = 0;
    // Exact comparison works because the last decay step lands on the level itself. The limit of
    // 100 ends the loop if it never does.
    while (m.meter.getShownLevel() != 0.2f && decays < 100)
    {
        m.ticks(1);
        ++decays;
        // The remaining distance shrinks to 0.707 of itself: 0.6 becomes 0.424 on the first tick,
        // which shows 0.624.
        expected = 0.2f + (expected - 0.2f) * 0.707f;
        // Left out on the landing tick, where the meter jumps to the level while this formula
        // still keeps a small distance.
        if (expected - 0.2f > 0.01f)
            EXPECT_NEAR(m.meter.getShownLevel(), expected, 1e-5f);
    }
    // After 11 ticks the distance is 0.0132, still too far; after 12 it is 0.0094.
    EXPECT_EQ(decays, 12) << "0.6 x 0.707^12 is the first distance within 0.01";
    m.ticks(3);
    EXPECT_EQ(m.meter.getShownLevel(), 0.2f) << "at rest";
}

TEST(MeterComponent, FollowsASlowFallFromTheHeldPeakAndARiseReloadsTheHold)
{
    Meter m;
    m.meter.setValue(0.8f);
    float level = 0.8f;
    for (int tick = 0; tick < 4; ++tick)
    {
        level -= 0.01f;
        // The new level is set before each tick, down to 0.76 by the fourth. If a lower level
        // reloaded the hold, the counter would never run out during a steady fall.
        m.meter.setValue(level);
        m.ticks(1);
        EXPECT_EQ(m.meter.getShownLevel(), 0.8f) << "a lower level does not restart the hold or move the peak";
    }
    level -= 0.01f;
    m.meter.setValue(level);
    m.ticks(1);
    // The level is now 0.75 and the shown peak still 0.8, so the first decay gives 0.75 + 0.05 x
    // 0.707 = 0.785.
    EXPECT_NEAR(m.meter.getShownLevel(), level + (0.8f - level) * 0.707f, 1e-5f) << "from the peak";

    m.meter.setValue(0.9f);
    EXPECT_EQ(m.meter.getShownLevel(), 0.9f) << "a rise shows at once";
    EXPECT_EQ(m.meter.getHoldCounter(), 4);
}

TEST(MeterComponent, LightsItsWidthByLevelOrByWholeSegmentsOverADimCopy)
{
    const struct
    {
        int segments;
        float level;
        // Out of 50 pixels. Without segments it is level x width: 0.6 gives 30. With segments only
        // full ones count: 4 x 0.6 = 2.4 lights two of 12.5 pixels, 4 x 0.24 = 0.96 lights none,
        // and 5 x 0.99 = 4.95 lights four of 10.
        int litWidth;
    } cases[] = {
        { 0, 0.6f, 30 }, { 4, 0.6f, 25 }, { 4, 0.24f, 0 }, { 0, 1.0f, 50 }, { 5, 0.99f, 40 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.segments) + " segments at " + juce::String(c.level));
        Meter m(c.segments);
        m.meter.setValue(c.level);
        EXPECT_EQ(m.meter.getLitWidth(), c.litWidth);
        const auto image = gui::snapshot(m.meter);
        // The image's cells are two pixels with a one-pixel gap: the last lit column lies within
        // two pixels of the lit width.
        EXPECT_LE(litColumns(image), c.litWidth);
        EXPECT_GE(litColumns(image), c.litWidth - 2);
        // Column 48 lies beyond every partly lit width in the table, which reaches 40 at most, so
        // it shows full strength only when the whole meter is lit.
        EXPECT_NEAR(image.getPixelAt(48, 4).getFloatAlpha(), c.litWidth == 50 ? 1.0f : 0.2f, 0.01f)
            << "the rest shows dim";
    }
}

TEST(MeterComponent, OfAnotherStyleDrawsNothingButStillFollowsLevels)
{
    Meter m(0, 2);
    m.meter.setValue(0.7f);
    EXPECT_FALSE(gui::pixels::hasInk(gui::snapshot(m.meter)));
    m.meter.setValue(0.1f);
    // Four ticks use up the hold and the fifth makes the first decay step, from 0.7 to 0.524.
    m.ticks(5);
    EXPECT_NEAR(m.meter.getShownLevel(), 0.1f + 0.6f * 0.707f, 1e-5f);
}

namespace
{
/** A page that records the value-bubble switches it is given and its deletion. */
struct RecordingPage : QorlPanel
{
    RecordingPage(std::vector<std::string>& sharedLog, std::string pageName) : log(sharedLog), name(std::move(pageName))
    {
    }
    // Writes to the shared log while being destroyed, so the log must outlive every page.
    ~RecordingPage() override { log.push_back(name + " deleted"); }
    void setPopupDisplayEnabled(bool enabled, juce::Component* host) override
    {
        log.push_back(name + (enabled ? " bubbles on" : " bubbles off") + (host != nullptr ? " hosted" : ""));
    }
    std::vector<std::string>& log;
    std::string name;
};

struct Selector
{
    Selector()
    {
        for (int i = 0; i < 3; ++i)
        {
            tabs.add(new QorlBottomTabButton("Tab " + juce::String(i)));
            pages.push_back(new RecordingPage(log, "page " + std::to_string(i)));
            // The selector takes ownership of the page but not of the tab, which stays with
            // `tabs`. The pointers in `pages` are therefore valid only as long as the selector
            // lives.
            selector->addPanel(pages.back(), tabs[i]);
        }
        selector->setSize(990, 212);
    }
    std::vector<QorlPanel*> shownPages() const
    {
        std::vector<QorlPanel*> shown;
        // A child that isn't a page is kept as a null entry, so it makes the comparison with the
        // expected pages fail instead of going unnoticed.
        for (auto* child : selector->getChildren())
            shown.push_back(dynamic_cast<QorlPanel*>(child));
        return shown;
    }
    // Asks for opacity and toggle state together, as `dark` does. The two aren't opposites: a
    // half-faded tab, or one whose state and opacity disagree, is neither.
    bool lit(int tab) const { return tabs[tab]->getOpacity() == 1.0f && tabs[tab]->getToggleState(); }
    bool dark(int tab) const { return tabs[tab]->getOpacity() == 0.0f && !tabs[tab]->getToggleState(); }

    gui::ScopedLook look;
    // The log and the tabs come before the selector, so they are destroyed after it: the pages it
    // deletes still write to the log. Its initialiser also makes the selector ready before the
    // constructor body adds pages.
    std::vector<std::string> log;
    juce::OwnedArray<QorlBottomTabButton> tabs;
    std::vector<QorlPanel*> pages;
    std::unique_ptr<PanelSelector> selector = std::make_unique<PanelSelector>(990, 212);
};
} // namespace

TEST(PanelSelector, ShowsOnePageAtATimeAndMovesTheTabHighlightWhenAsked)
{
    Selector s;
    EXPECT_EQ(s.selector->getCurrentPanelIndex(), -1);
    EXPECT_TRUE(s.shownPages().empty()) << "no page is shown by adding it";
    // Pages are placed when added, below the 19-pixel header, even though none is a child of the
    // selector yet.
    EXPECT_EQ(s.pages[2]->getBounds(), juce::Rectangle<int>(0, 19, 990, 212));

    s.selector->SelectPanel(1, true);
    EXPECT_EQ(s.shownPages(), std::vector<QorlPanel*>({ s.pages[1] }));
    EXPECT_TRUE(s.pages[1]->isVisible());
    EXPECT_TRUE(s.lit(1));
    EXPECT_TRUE(s.dark(0) && s.dark(2));

    s.selector->SelectPanel(1, true);
    EXPECT_EQ(s.shownPages(), std::vector<QorlPanel*>({ s.pages[1] })) << "selected again, still shown";
    EXPECT_TRUE(s.lit(1));

    s.selector->SelectPanel(2, true);
    EXPECT_EQ(s.shownPages(), std::vector<QorlPanel*>({ s.pages[2] }));
    EXPECT_TRUE(s.dark(1) && s.lit(2));

    // Without updateTabs the tabs keep what they show; only the current tab's opacity follows.
    s.selector->SelectPanel(0, false);
    EXPECT_EQ(s.shownPages(), std::vector<QorlPanel*>({ s.pages[0] }));
    EXPECT_TRUE(s.lit(2) && s.dark(0));
    s.selector->setButtonOpacity(0.25f);
    EXPECT_EQ(s.tabs[0]->getOpacity(), 0.25f);
    EXPECT_EQ(s.tabs[2]->getOpacity(), 1.0f);

    // The index is kept as given, not limited to the three pages. With neither page nor tab at 7,
    // the opacity call below must find nothing to change, and a later valid selection works as
    // usual.
    s.selector->SelectPanel(7, true);
    EXPECT_TRUE(s.shownPages().empty()) << "an index without a page shows none";
    EXPECT_EQ(s.selector->getCurrentPanelIndex(), 7);
    s.selector->setButtonOpacity(0.5f); // no tab: nothing happens
    s.selector->SelectPanel(1, true);
    EXPECT_TRUE(s.lit(1));
}

TEST(PanelSelector, PassesTheBubbleSwitchToEveryPageAndDeletesItsPages)
{
    Selector s;
    s.selector->addPanel(s.pages[0], s.tabs[0]); // already held: not added twice
    EXPECT_EQ(s.selector->getNumPanels(), 3);
    s.selector->setButtonOpacity(0.5f);
    EXPECT_EQ(s.tabs[0]->getOpacity(), 0.0f) << "no page is current yet";
    s.selector->setPopupDisplayEnabled(true, s.selector.get());
    // Makes one page a child of the selector and leaves two outside it, so the log shows that
    // deletion doesn't depend on a page being shown.
    s.selector->SelectPanel(1, false);
    s.selector.reset();
    // The switch reaches the pages in the order they were added, while deletion runs from last to
    // first. Each page appears once per event, so the repeated addPanel left no second entry.
    EXPECT_EQ(s.log, std::vector<std::string>({ "page 0 bubbles on hosted", "page 1 bubbles on hosted",
                                                "page 2 bubbles on hosted", "page 2 deleted", "page 1 deleted",
                                                "page 0 deleted" }));
}

TEST(PanelSelector, DrawsItsHeaderEvenWithoutAPage)
{
    Selector s;
    const auto image = gui::snapshot(*s.selector);
    // Reads one column near the middle of the header, away from both ends.
    auto alphaAt = [&](int y) { return image.getPixelAt(500, y).getFloatAlpha(); };
    EXPECT_LT(alphaAt(0), 0.2f) << "the shadow starts faint";
    EXPECT_GT(alphaAt(10), alphaAt(2)) << "and thickens";
    for (const int y : { 12, 14, 18 })
        EXPECT_EQ(image.getPixelAt(500, y), juce::Colour(juce::Colours::black)) << y;
    EXPECT_GT(image.getPixelAt(500, 15).getRed(), 40) << "the lit edge over the band";
    EXPECT_EQ(alphaAt(19), 0.0f) << "nothing below the header without a page";
    // Column 995 lies past the 990-pixel picture, where JUCE returns a transparent pixel; a wider
    // header would show ink there.
    EXPECT_EQ(image.getPixelAt(995, 14).getFloatAlpha(), 0.0f) << "990 wide";
}
