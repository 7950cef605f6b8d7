// Converts a TrueType face into the glyph stream juce::CustomTypeface reads (gzip-compressed
// outlines of the characters 1..255, widths, kerning), under a family name of our own.
//
//   vemlo_font_converter <input.ttf> <family name> <output file>
//
// The stream keeps neither bold nor italic flag: the weight lies in the outlines, and the family
// name alone tells the faces apart. Every kerning pair of the source among the converted characters
// is kept. JUCE's own copying (CustomTypeface::addGlyphsFromOtherTypeface) keeps only the pairs
// whose second character was converted before the first, so the glyphs and all the pairs are
// copied here one by one.

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdio>
#include <map>

namespace
{
constexpr juce::juce_wchar firstCharacter = 1;
constexpr juce::juce_wchar lastCharacter = 255;

/** The advance of each character the source face draws, in units of the font height. */
std::map<juce::juce_wchar, float> copyGlyphs(juce::Typeface& source, juce::CustomTypeface& face)
{
    std::map<juce::juce_wchar, float> advances;
    for (juce::juce_wchar c = firstCharacter; c <= lastCharacter; ++c)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        source.getGlyphPositions(juce::String::charToString(c), glyphs, offsets);
        if (glyphs.isEmpty() || glyphs.getFirst() < 0 || offsets.size() < 2)
            continue;
        juce::Path outline;
        source.getOutlineForGlyph(glyphs.getFirst(), outline);
        face.addGlyph(c, outline, offsets[1]);
        advances[c] = offsets[1];
    }
    return advances;
}

/** Adds every non-zero pair; returns how many. */
int copyKerning(juce::Typeface& source, juce::CustomTypeface& face, const std::map<juce::juce_wchar, float>& advances)
{
    int pairs = 0;
    for (const auto& [first, advance] : advances)
        for (const auto& second : advances)
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            source.getGlyphPositions(juce::String::charToString(first) + juce::String::charToString(second.first),
                                     glyphs, offsets);
            if (offsets.size() < 2)
                continue;
            const float kerning = offsets[1] - advance;
            if (std::abs(kerning) > 1.0e-6f)
            {
                face.addKerningPair(first, second.first, kerning);
                ++pairs;
            }
        }
    return pairs;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s <input.ttf> <family name> <output file>\n", argv[0]);
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File input = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile(argv[3]);

    juce::MemoryBlock data;
    if (!input.loadFileAsData(data))
    {
        std::fprintf(stderr, "cannot read %s\n", input.getFullPathName().toRawUTF8());
        return 1;
    }
    const juce::Typeface::Ptr source = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
    if (source == nullptr)
    {
        std::fprintf(stderr, "%s is not a face FreeType reads\n", input.getFullPathName().toRawUTF8());
        return 1;
    }

    juce::CustomTypeface face;
    face.setCharacteristics(juce::String::fromUTF8(argv[2]), source->getAscent(), false, false, ' ');
    const auto advances = copyGlyphs(*source, face);
    const int pairs = copyKerning(*source, face, advances);

    // Written beside the target and renamed, so a failed run leaves the committed stream intact.
    const juce::File temporary = output.getSiblingFile(output.getFileName() + ".part");
    {
        temporary.deleteFile();
        juce::FileOutputStream stream(temporary);
        if (stream.failedToOpen() || !face.writeToStream(stream))
        {
            std::fprintf(stderr, "cannot write %s\n", temporary.getFullPathName().toRawUTF8());
            return 1;
        }
    }
    if (!temporary.moveFileTo(output))
    {
        std::fprintf(stderr, "cannot replace %s\n", output.getFullPathName().toRawUTF8());
        return 1;
    }
    std::printf("%s: \"%s\", %d glyphs, %d kerning pairs, ascent %.3f, %lld bytes\n", output.getFileName().toRawUTF8(),
                argv[2], static_cast<int>(advances.size()), pairs, static_cast<double>(source->getAscent()),
                static_cast<long long>(output.getSize()));
    return 0;
}
