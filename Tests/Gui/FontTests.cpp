// The role fonts: each role's height and horizontal scale, all from the embedded bold face, which
// a copy keeps even after its style is changed; the embedded faces' metrics and kerning.

#include "Common/GUI/Fonts/Vemlo_FontManager.h"
#include "Gui/GuiRig.h"

#include <gtest/gtest.h>

namespace
{
using RoleGetter = juce::Font (QorlFontManager::*)();

// The getter is a pointer to a member of the base manager, so calling it still dispatches to the
// installed manager's own version of a virtual getter.
struct Role
{
    const char* name;
    RoleGetter getter;
    float height;
    float scale;
};

const Role roles[] = {
    { "label", &QorlFontManager::GetLabelFont, 12.0f, 1.15f },
    { "popup display", &QorlFontManager::GetPopupDisplayFont, 14.0f, 1.15f },
    { "popup menu", &QorlFontManager::GetPopupMenuFont, 14.0f, 1.0f },
    { "tab menu", &QorlFontManager::GetTabMenuFont, 20.0f, 1.0f },
    { "envelope", &QorlFontManager::GetEnvelopeFont, 15.0f, 1.0f },
    { "2-D button", &QorlFontManager::Get2DButtonFont, 12.0f, 1.15f },
    { "text button", &QorlFontManager::GetTextButtonFont, 12.0f, 1.15f },
    { "list box", &QorlFontManager::GetListBoxFont, 11.0f, 1.0f },
    { "combo box", &QorlFontManager::getComboBoxFont, 10.0f, 1.15f },
    { "spotlight", &QorlFontManager::GetSpotlightFont, 11.0f, 1.15f },
    { "filter selector", &QorlFontManager::GetFilterSelectorFont, 10.0f, 1.0f },
};
} // namespace

TEST(Fonts, EveryRoleHasItsHeightAndScaleInTheBoldFace)
{
    gui::ScopedLook scope;
    // The look has to be in place before any font is asked for, and must stay alive as long as the
    // manager reference taken from it is used.
    QorlFontManager& fonts = QorlLookAndFeel::getDefaultFontManager();
    ASSERT_EQ(&fonts, scope.look.getFontManager()) << "widgets reach the installed look's manager";
    // Typefaces are compared by pointer, so a role fails even if it uses a second copy of the same
    // face.
    const auto face = fonts.GetFont(VemloFontManager::roleTypeface).getTypefacePtr();
    for (const auto& role : roles)
    {
        SCOPED_TRACE(role.name);
        const juce::Font font = (fonts.*role.getter)();
        EXPECT_EQ(font.getHeight(), role.height);
        EXPECT_FLOAT_EQ(font.getHorizontalScale(), role.scale);
        EXPECT_EQ(font.getTypefacePtr(), face);
        EXPECT_EQ(font.getTypefaceName(), "Vemlo Sans Bold");
    }
}

TEST(Fonts, ACopyWithAnotherStyleOrHeightKeepsTheEmbeddedFace)
{
    gui::ScopedLook scope;
    QorlFontManager& fonts = *scope.look.getFontManager();
    const auto face = fonts.GetFont(VemloFontManager::roleTypeface).getTypefacePtr();

    juce::Font label = fonts.GetLabelFont();
    // The style calls return changed copies and leave the label as it was, while setHeight below
    // alters the label itself. In neither case may the font go looking for a face by style, which
    // could end at a system font.
    EXPECT_EQ(label.boldened().getTypefacePtr(), face);
    EXPECT_EQ(label.withStyle(juce::Font::italic).getTypefacePtr(), face);
    label.setHeight(30.0f);
    EXPECT_EQ(label.getTypefacePtr(), face);
    EXPECT_EQ(fonts.GetLabelFont().getHeight(), 12.0f) << "a caller's change stays in its copy";
}

TEST(Fonts, TheFrameworksDefaultFontDrawsInTheEmbeddedFaces)
{
    gui::ScopedLook scope;
    QorlFontManager& fonts = *scope.look.getFontManager();
    // A font made without a typeface name is resolved through the default look and feel, so these
    // two lines depend on the scope above.
    EXPECT_EQ(juce::Font(14.0f).getTypefacePtr(), fonts.getDefaultTypeface(false));
    EXPECT_EQ(juce::Font(14.0f, juce::Font::bold).getTypefacePtr(), fonts.getDefaultTypeface(true));
    EXPECT_EQ(fonts.getDefaultTypeface(false)->getName(), "Vemlo Sans");
}

TEST(Fonts, TheManagerLoadsSevenFacesOnce)
{
    VemloFontManager fonts;
    EXPECT_TRUE(fonts.isInitialised());
    EXPECT_EQ(fonts.getNumFonts(), VemloFontManager::numTypefaces);
    // Initialising again must not add the faces a second time, or the indices would no longer
    // match the list.
    fonts.Initialise();
    EXPECT_EQ(fonts.getNumFonts(), VemloFontManager::numTypefaces);
    // Indices start at 0, so the count itself is the first one outside the list.
    EXPECT_EQ(fonts.GetFont(VemloFontManager::numTypefaces).getTypefaceName(), juce::Font().getTypefaceName())
        << "an index outside the list gives a default font";

    VemloFontManager other;
    // Equal pointers from two separate managers show that they share the decoded faces instead of
    // each loading its own.
    EXPECT_EQ(other.GetFont(6).getTypefacePtr(), fonts.GetFont(6).getTypefacePtr()) << "decoded once per process";
    EXPECT_EQ(fonts.GetFont(4).getTypefacePtr(), fonts.GetFont(6).getTypefacePtr()) << "both bold entries";
    EXPECT_EQ(fonts.GetFont(0).getTypefaceName(), "Vemlo Sans");
}

TEST(Fonts, TheBaseFilterSelectorFontIsPlain)
{
    // Gives the test a way to the base class's getter: the qualified name skips the override,
    // which an ordinary call on the same object reaches and which is 10 high instead of 12.
    struct BaseOnly : VemloFontManager
    {
        juce::Font base() { return QorlFontManager::GetFilterSelectorFont(); }
    } fonts;
    EXPECT_EQ(fonts.base().getHeight(), 12.0f);
    EXPECT_NE(fonts.base().getTypefaceName(), "Vemlo Sans Bold");
    EXPECT_EQ(fonts.GetFilterSelectorFont().getHeight(), 10.0f);
}

TEST(Fonts, TheEmbeddedFacesKeepMetricsGlyphsAndKerning)
{
    VemloFontManager fonts;
    for (const int entry : { 1, 6 })
    {
        SCOPED_TRACE("entry " + std::to_string(entry));
        juce::Font font = fonts.GetFont(entry);
        font.setHeight(12.0f);
        // The ascent is a fraction of the font's height, so the 12 set above does not affect it.
        EXPECT_NEAR(font.getTypefacePtr()->getAscent(), 0.81f, 0.01f);
        // Kerning: "AV" sits tighter than its two letters apart; a lost pair table sets them apart.
        EXPECT_LT(font.getStringWidthFloat("AV"), font.getStringWidthFloat("A") + font.getStringWidthFloat("V") - 0.3f);
        // The second text holds UTF-8 bytes outside ASCII, so it has to go through fromUTF8, and
        // it tests that the faces have more than the basic letters.
        for (const char* text : { "Cutoff Frequency", "\xc3\xa9\xc3\xbc\xc3\x9f" })
        {
            juce::Path outline;
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText(font, juce::String::fromUTF8(text), 0.0f, 0.0f);
            // A path stays empty when no glyph has an outline, so this fails if the face can draw
            // nothing of the text.
            glyphs.createPath(outline);
            EXPECT_FALSE(outline.isEmpty()) << text;
        }
    }
    juce::Font label = fonts.GetLabelFont();
    // This width includes the label role's horizontal scale of 1.15; unstretched, the text would
    // be about 90 wide.
    EXPECT_NEAR(label.getStringWidthFloat("Cutoff Frequency"), 103.0f, 3.0f) << "as measured for the bold face";
}
