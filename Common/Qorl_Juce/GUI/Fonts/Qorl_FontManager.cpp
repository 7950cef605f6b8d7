/*
 * Keeps the loaded faces as a list of fonts, filled through addFont and searched by index or by
 * family name.
 */
#include "GUI/Fonts/Qorl_FontManager.h"

juce::Font QorlFontManager::GetFilterSelectorFont()
{
    return juce::Font(12.0f);
}

juce::Font QorlFontManager::GetFont(int index) const
{
    if (index < 0 || index >= fonts.size())
        return {};
    return fonts.getReference(index);
}

juce::Typeface::Ptr QorlFontManager::findTypeface(const juce::String& familyName) const
{
    // The first match wins when several loaded faces share a family name.
    for (const auto& font : fonts)
        if (font.getTypefaceName() == familyName)
            return font.getTypefacePtr();
    return nullptr;
}

void QorlFontManager::addFont(juce::Typeface::Ptr typeface)
{
    fonts.add(juce::Font(typeface));
}
