#pragma once

// The embedded typeface streams (the serialised form juce::CustomTypeface reads), made from
// Liberation Sans by Tools/convert_fonts.sh and committed in Resources/Fonts under the SIL Open
// Font License 1.1 (Resources/Fonts/OFL.txt). The build embeds the committed files.
namespace FontData
{
/** "Vemlo Sans": the regular cut. */
extern const char vemlosansregular[];
extern const int vemlosansregularSize;
/** "Vemlo Sans Bold": the bold cut, the face of every role font. */
extern const char vemlosansbold[];
extern const int vemlosansboldSize;
} // namespace FontData
