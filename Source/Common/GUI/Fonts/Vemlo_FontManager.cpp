#include "Common/GUI/Fonts/Vemlo_FontManager.h"

#include "Common/GUI/Fonts/Vemlo_FontData.h"

#include <map>

// Entries 0..6 stand for light, regular, a second regular, a plain sans, bold, medium and the bold
// face of the roles. Entries sharing a stream share one decoded typeface.
const char* const VemloFontManager::fonts_data[numTypefaces] = {
    FontData::vemlosansregular, FontData::vemlosansregular, FontData::vemlosansregular, FontData::vemlosansregular,
    FontData::vemlosansbold,    FontData::vemlosansregular, FontData::vemlosansbold,
};

const int VemloFontManager::fonts_size[numTypefaces] = {
    FontData::vemlosansregularSize, FontData::vemlosansregularSize, FontData::vemlosansregularSize,
    FontData::vemlosansregularSize, FontData::vemlosansboldSize,    FontData::vemlosansregularSize,
    FontData::vemlosansboldSize,
};

namespace
{
/** The decoded faces of the embedded streams, each decoded at its first use. Released with JUCE's
    other singletons at shutdown (DeletedAtShutdown), before the leak detectors are torn down. */
class DecodedTypefaces : private juce::DeletedAtShutdown
{
public:
    ~DecodedTypefaces() override { clearSingletonInstance(); }

    juce::Typeface::Ptr get(const char* data, int size)
    {
        auto& face = faces[data];
        if (face == nullptr)
        {
            juce::MemoryInputStream stream(data, static_cast<size_t>(size), false);
            face = new juce::CustomTypeface(stream);
        }
        return face;
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(DecodedTypefaces)

private:
    std::map<const char*, juce::Typeface::Ptr> faces;
};

JUCE_IMPLEMENT_SINGLETON(DecodedTypefaces)
} // namespace

VemloFontManager::VemloFontManager()
{
    Initialise();
}

void VemloFontManager::Initialise()
{
    if (initialised)
        return;
    for (int index = 0; index < numTypefaces; ++index)
    {
        typefaces[index] = DecodedTypefaces::getInstance()->get(fonts_data[index], fonts_size[index]);
        addFont(typefaces[index]);
    }
    initialised = true;
}

juce::Font VemloFontManager::roleFont(float height, bool widened) const
{
    juce::Font font = GetFont(roleTypeface);
    font.setHeight(height);
    if (widened)
        font.setHorizontalScale(1.15f);
    return font;
}
