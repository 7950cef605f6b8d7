#pragma once

#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What the bank and preset dialogs draw with: the label role font at a height and the word-mark in
    their top-left corner. Message thread only. */
namespace VemloDialogLook
{
inline juce::Font labelFont(float height)
{
    juce::Font font = QorlLookAndFeel::getDefaultFontManager().GetLabelFont();
    font.setHeight(height);
    return font;
}

/** The word-mark (101 x 24), drawn at (20, 17). */
inline juce::Image logo()
{
    return juce::ImageCache::getFromMemory(ImagesData::headerlogo_png, ImagesData::headerlogo_pngSize);
}
} // namespace VemloDialogLook
