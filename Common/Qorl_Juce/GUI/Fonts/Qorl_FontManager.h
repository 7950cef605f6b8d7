#pragma once

#include <juce_graphics/juce_graphics.h>

/** Hands out the editor's fonts by role (label, popup menu, list box...). Abstract: the instrument's
    manager (VemloFontManager) loads the typefaces and fixes each role's height and scale.

    Owned by the look and feel (QorlLookAndFeel), which every widget reaches as the default look and
    feel. Message thread only. Fonts are returned by value: a caller may change its copy freely. */
class QorlFontManager
{
public:
    QorlFontManager() = default;
    virtual ~QorlFontManager() = default;

    /** Loads the typefaces once; a second call does nothing. */
    virtual void Initialise() = 0;

    virtual juce::Font GetLabelFont() = 0;
    virtual juce::Font GetPopupDisplayFont() = 0;
    virtual juce::Font GetPopupMenuFont() = 0;
    virtual juce::Font GetTabMenuFont() = 0;
    virtual juce::Font GetEnvelopeFont() = 0;
    virtual juce::Font Get2DButtonFont() = 0;
    virtual juce::Font GetTextButtonFont() = 0;
    virtual juce::Font GetListBoxFont() = 0;
    virtual juce::Font getComboBoxFont() = 0;
    virtual juce::Font GetSpotlightFont() = 0;
    /** Height 12 in the framework's default typeface; the instrument answers its own. */
    virtual juce::Font GetFilterSelectorFont();

    /** A copy of loaded font `index`; a default font outside the list. */
    juce::Font GetFont(int index) const;
    int getNumFonts() const noexcept { return fonts.size(); }
    bool isInitialised() const noexcept { return initialised; }

    /** The loaded typeface named `familyName`, or null. The look and feel answers JUCE's typeface
        look-ups with it, so a copy of a role font whose style was changed stays on its face. */
    juce::Typeface::Ptr findTypeface(const juce::String& familyName) const;
    /** The face that stands in for the framework's default sans-serif font, regular or bold; null
        when the manager has none (the framework then looks up a system face). */
    virtual juce::Typeface::Ptr getDefaultTypeface(bool bold) const { return nullptr; }

protected:
    /** Appends a loaded face and a font made from it (default height, scale 1). */
    void addFont(juce::Typeface::Ptr typeface);

    bool initialised = false;

private:
    juce::Array<juce::Font> fonts;

    JUCE_DECLARE_NON_COPYABLE(QorlFontManager)
};
