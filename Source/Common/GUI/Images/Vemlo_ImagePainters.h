#pragma once

#include "Common/GUI/Images/Vemlo_ImageSet.h"

// The painters of the image table, by family. Each paints one frame (VemloImagePainter).

// Window and field buttons (Vemlo_ButtonImages.cpp): white masks.
void paintCloseSymbol(juce::Graphics&, int width, int height, float position);
void paintMaximiseSymbol(juce::Graphics&, int width, int height, float position);
void paintMinimiseSymbol(juce::Graphics&, int width, int height, float position);
void paintDeleteCross(juce::Graphics&, int width, int height, float position);

// Modulation sockets (Vemlo_SocketImages.cpp): white masks tinted with the cable colour.
void paintSourceSocket(juce::Graphics&, int width, int height, float position);
void paintSourceSocketHighlight(juce::Graphics&, int width, int height, float position);

// The parameter widgets and the modulation target socket (Vemlo_WidgetImages.cpp), appended to the
// table in their own order.
void appendWidgetImageRows(std::vector<VemloImageRow>& rows);
