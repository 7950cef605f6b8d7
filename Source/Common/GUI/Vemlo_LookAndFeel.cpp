#include "Common/GUI/Vemlo_LookAndFeel.h"

#include "Common/GUI/Fonts/Vemlo_FontManager.h"

VemloLookAndFeel::VemloLookAndFeel()
{
    createFontManager();
    // JUCE remembers which face answered each family name; a look-up made before this look existed
    // may have answered the embedded families with a system face.
    juce::Typeface::clearTypefaceCache();
}

void VemloLookAndFeel::createFontManager()
{
    std::unique_ptr<QorlFontManager> replacement = std::make_unique<VemloFontManager>();
    std::swap(fontManager, replacement);
}
