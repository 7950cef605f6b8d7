// The Sounds page's tag buttons against the real preset library: in filter mode they show and edit
// the preset manager's tag filter and the filtered list follows; in characteristics mode they show
// and edit the current preset's tags and follow every new current preset; the faint yellow
// underlay marks that mode; a held button's text moves by a pixel.

#include "Common/GUI/Pages/Vemlo_FilterColumn.h"
#include "Common/GUI/Pages/Vemlo_FilterSelectorButton.h"
#include "Common/GUI/Pages/Vemlo_PresetFilterSelector.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Gui/LibraryRig.h"

#include <gtest/gtest.h>

namespace
{
class FilterSelector : public ::testing::Test
{
protected:
    FilterSelector()
    {
        // The files must exist before initialize() reads the library. The presets are then listed
        // in the order written here, so loadPreset(2) below means Odd and loadPreset(3) means Pad.
        rig.writePreset("Factory", "Bass One", { "Bass", "Hard" });
        rig.writePreset("Factory", "Lead", { "Lead" });
        rig.writePreset("Factory", "Odd", { "Weird" });
        rig.writePreset("Factory", "Pad", { "Pad", "Soft", "1980" });
        rig.manager.initialize();
        // The width is that of three columns 86 wide at steps of 90: 2 * 90 + 86 = 266.
        selector.setBounds(193, 6, 266, 185);
        selector.Initialize();
    }

    FilterSelectorButton& button(const juce::String& tag)
    {
        for (int c = 0; c < selector.getNumColumns(); ++c)
            for (int i = 0; i < selector.getColumn(c)->getNumItems(); ++i)
                if (selector.getColumn(c)->getItem(i)->getName() == tag)
                    return *selector.getColumn(c)->getItem(i);
        // ADD_FAILURE marks the test as failed but does not stop it, and a reference has to be
        // returned, so the first button stands in.
        ADD_FAILURE() << "no button " << tag;
        return *selector.getColumn(0)->getItem(0);
    }
    /** The tags of the lit buttons, column by column. */
    juce::String lit()
    {
        juce::StringArray tags;
        for (int c = 0; c < selector.getNumColumns(); ++c)
            for (int i = 0; i < selector.getColumn(c)->getNumItems(); ++i)
                if (selector.getColumn(c)->getItem(i)->getToggleState())
                    tags.add(selector.getColumn(c)->getItem(i)->getName());
        // The order is that of the buttons on screen, not the order in which tags were chosen or
        // stored.
        return tags.joinIntoString(",");
    }
    void click(const juce::String& tag)
    {
        // triggerClick only posts the click; the pump that follows lets the message loop deliver
        // it before the caller checks anything.
        button(tag).triggerClick();
        gui::pump(20);
    }

    // The rig is declared before the selector because the selector takes the manager's address;
    // members are destroyed in reverse, so the manager also outlives it.
    gui::LibraryRig rig;
    VemloPresetFilterSelector selector { &rig.manager };
};
} // namespace

TEST_F(FilterSelector, BuildsThreeColumnsOfSevenTags)
{
    // This is an ASSERT because the loop dereferences each column.
    ASSERT_EQ(selector.getNumColumns(), 3);
    const char* titles[] = { "Class", "Type", "Style" };
    const char* firsts[] = { "Bass", "High", "1970" };
    for (int c = 0; c < 3; ++c)
    {
        SCOPED_TRACE(c);
        auto* column = selector.getColumn(c);
        EXPECT_EQ(column->getTitle(), titles[c]);
        EXPECT_EQ(column->getNumItems(), 7);
        EXPECT_EQ(column->getItem(0)->getName(), firsts[c]);
        EXPECT_EQ(column->getBounds(), juce::Rectangle<int>(90 * c, 0, 86, 185));
        // The last button starts at 25 + 138 = 163 and ends at 181, inside the column's height of
        // 185.
        EXPECT_EQ(column->getItem(6)->getBounds(), juce::Rectangle<int>(0, 25 + 23 * 6, 86, 18));
    }
    EXPECT_EQ(selector.getColumn(2)->getItem(6)->getName(), "My Sounds");
}

TEST_F(FilterSelector, FilterModeShowsAndEditsTheTagFilterAndTheListFollows)
{
    rig.manager.addSearchFilter("Soft");
    // The filter was changed on the manager directly, so the test asks the selector to read it
    // again.
    selector.updateDisplay();
    EXPECT_EQ(lit(), "Soft") << "the buttons show the filter";
    rig.manager.removeSearchFilter("Soft");
    selector.updateDisplay();
    EXPECT_EQ(lit(), "");

    click("Bass");
    EXPECT_EQ(rig.manager.getFilterList()->joinIntoString(","), "Bass");
    EXPECT_EQ(rig.filteredNames().joinIntoString(","), "Bass One");
    // A second click on a lit tag takes it out of the filter, and an empty filter lets every
    // preset through.
    click("Bass");
    EXPECT_EQ(rig.manager.getFilterList()->size(), 0);
    EXPECT_EQ(rig.filteredNames().joinIntoString(","), "Bass One,Lead,Odd,Pad");
}

TEST_F(FilterSelector, CharacteristicsModeShowsAndEditsTheCurrentPresetsTagsAndFollowsIt)
{
    // The filter is set to a tag the current preset lacks, so the two modes light different
    // buttons and cannot be mistaken for each other.
    rig.manager.addSearchFilter("Lead");
    selector.updateDisplay();
    // Columns cover x 0 to 85 and 90 to 175, so x = 88 falls in the gap, where no button paints.
    // Each call takes a new snapshot and so sees the mode of that moment.
    const auto underlay = [&] { return gui::snapshot(selector).getPixelAt(88, 30); }; // between two columns

    ASSERT_EQ(rig.currentName(), "Bass One");
    selector.ToggleMode();
    EXPECT_EQ(selector.getMode(), 1);
    EXPECT_EQ(lit(), "Bass,Hard");
    EXPECT_GT(underlay().getAlpha(), 40) << "the yellow underlay";
    // Yellow has more red than blue, which a grey or white underlay would not.
    EXPECT_GT(underlay().getRed(), underlay().getBlue());

    click("Moving");
    // A newly clicked tag is appended to the preset's list, after the ones it already has.
    EXPECT_EQ(rig.manager.getCurrentPreset()->getFilterList().joinIntoString(","), "Bass,Hard,Moving");
    EXPECT_EQ(rig.manager.getFilterList()->joinIntoString(","), "Lead") << "the filter stays";
    click("Bass");
    EXPECT_EQ(rig.manager.getCurrentPreset()->getFilterList().joinIntoString(","), "Hard,Moving");
    EXPECT_FALSE(rig.manager.getCurrentPreset()->modified) << "nothing saved, nothing marked";

    // No updateDisplay() here: the selector must follow the new current preset by itself.
    rig.manager.loadPreset(3);
    EXPECT_EQ(lit(), "Pad,Soft,1980") << "a new current preset";
    rig.manager.loadPreset(2);
    EXPECT_EQ(lit(), "") << "a tag no button carries lights none";

    // Back in filter mode the "Lead" filter shows again, untouched by the tag edits and the preset
    // changes, and the underlay is gone.
    selector.ToggleMode();
    EXPECT_EQ(lit(), "Lead");
    EXPECT_EQ(underlay().getAlpha(), 0);
}

TEST_F(FilterSelector, WithoutACurrentPresetCharacteristicsModeLightsNothingAndTakesNothing)
{
    // This library is never initialised, so its manager has no current preset.
    gui::LibraryRig empty;
    VemloPresetFilterSelector alone(&empty.manager);
    alone.setBounds(0, 0, 266, 185);
    alone.Initialize();
    alone.setMode(1);
    auto* bass = alone.getColumn(0)->getItem(0);
    bass->triggerClick();
    gui::pump(20);
    // The click must not leave the button lit, as there is no preset to hold the tag.
    EXPECT_FALSE(bass->getToggleState());
    EXPECT_EQ(empty.manager.getCurrentPreset(), nullptr);
}

TEST_F(FilterSelector, AHeldButtonsTextMovesOnePixelAndALitButtonIsFilled)
{
    FilterSelectorButton& pad = button("Pad");
    const auto paint = [&](bool down)
    {
        // The image starts fully transparent, so any alpha found later was painted by the button.
        juce::Image image(juce::Image::ARGB, pad.getWidth(), pad.getHeight(), true);
        juce::Graphics g(image);
        pad.paintButton(g, false, down);
        return image;
    };
    const juce::Image up = paint(false), down = paint(true);
    int same = 0, ink = 0;
    // The margin of two pixels leaves out the button's edge and keeps x + 1 and y + 1 inside the
    // image.
    for (int y = 2; y < pad.getHeight() - 2; ++y)
        for (int x = 2; x < pad.getWidth() - 2; ++x)
            if (up.getPixelAt(x, y).getAlpha() > 100)
            {
                ++ink;
                // Each strong pixel of the resting text must appear unchanged one pixel right and
                // down in the held picture.
                same += down.getPixelAt(x + 1, y + 1) == up.getPixelAt(x, y) ? 1 : 0;
            }
    // Without a minimum of ink, two blank pictures would also match.
    EXPECT_GT(ink, 10);
    EXPECT_EQ(same, ink);

    EXPECT_EQ(up.getPixelAt(pad.getWidth() - 4, pad.getHeight() / 2).getAlpha(), 0) << "off: not filled";
    // The state is set without notification, so only the painting changes and no tag is edited.
    pad.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(paint(false).getPixelAt(pad.getWidth() - 4, pad.getHeight() / 2), juce::Colour(56, 56, 56));
}
