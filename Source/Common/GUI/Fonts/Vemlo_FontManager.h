#pragma once

#include "GUI/Fonts/Qorl_FontManager.h"

/** The instrument's font manager: seven embedded typefaces and the role fonts, every role from
    typeface 6 (Vemlo Sans Bold) at its own height and horizontal scale.

    The free face we ship has a regular and a bold cut only; the table's light, regular, medium and
    the other lighter entries all load the regular cut, the two bold entries the bold cut. The streams
    are decoded once per process and shared by every manager, so a typeface found through any look
    and feel is the same object (JUCE caches typeface look-ups by name). Message thread only. */
class VemloFontManager : public QorlFontManager
{
public:
    static constexpr int numTypefaces = 7;
    /** The entry every role font is made from. */
    static constexpr int roleTypeface = 6;

    /** Builds the base and initialises it. */
    VemloFontManager();

    void Initialise() override;

    juce::Font GetLabelFont() override { return roleFont(12.0f, true); }
    juce::Font GetPopupDisplayFont() override { return roleFont(14.0f, true); }
    juce::Font GetPopupMenuFont() override { return roleFont(14.0f, false); }
    juce::Font GetTabMenuFont() override { return roleFont(20.0f, false); }
    juce::Font GetEnvelopeFont() override { return roleFont(15.0f, false); }
    juce::Font Get2DButtonFont() override { return roleFont(12.0f, true); }
    juce::Font GetTextButtonFont() override { return roleFont(12.0f, true); }
    juce::Font GetListBoxFont() override { return roleFont(11.0f, false); }
    juce::Font getComboBoxFont() override { return roleFont(10.0f, true); }
    juce::Font GetSpotlightFont() override { return roleFont(11.0f, true); }
    juce::Font GetFilterSelectorFont() override { return roleFont(10.0f, false); }
    /** Entry 1 (regular) or entry 6 (bold). */
    juce::Typeface::Ptr getDefaultTypeface(bool bold) const override { return typefaces[bold ? roleTypeface : 1]; }

    /** The stream of entry 0..6, and its length in bytes. */
    static const char* const fonts_data[numTypefaces];
    static const int fonts_size[numTypefaces];

private:
    /** Typeface 6 at `height`; `widened` sets the horizontal scale 1.15, else it stays 1. */
    juce::Font roleFont(float height, bool widened) const;

    juce::Typeface::Ptr typefaces[numTypefaces];
};
