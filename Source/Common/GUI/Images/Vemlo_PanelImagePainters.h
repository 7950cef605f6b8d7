#pragma once

#include "Common/GUI/Images/Vemlo_ImageSet.h"
#include "Common/GUI/Images/Vemlo_PanelImagesData.h"

// The images of the module panels and their widgets (names in Vemlo_PanelImagesData.h), by family.
// Each family appends its rows; appendPanelImageRows appends them all, in this order, to the table.

/** The knob filmstrips (Vemlo_KnobImages.cpp). */
void appendKnobImageRows(std::vector<VemloImageRow>& rows);
/** The pixel words (Vemlo_PixelWordImages.cpp). */
void appendPixelWordImageRows(std::vector<VemloImageRow>& rows);
/** The slot's background and switch, the toggle skins, the preset field, the browser's plus
    (Vemlo_PanelSkinImages.cpp). */
void appendPanelSkinImageRows(std::vector<VemloImageRow>& rows);
/** The word-mark (Vemlo_LogoImage.cpp). */
void appendLogoImageRows(std::vector<VemloImageRow>& rows);

/** Draws `word` in the pixel alphabet of the pixel words (lower-case letters and blanks, seven rows
    high), white, its top-left corner at (x, y) (Vemlo_PixelWordImages.cpp). */
void drawPixelWord(juce::Graphics& g, const char* word, int x, int y);

/** All of the above (Vemlo_PanelImageRows.cpp). */
void appendPanelImageRows(std::vector<VemloImageRow>& rows);
