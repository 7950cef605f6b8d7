// Pixel words: the captions of the sequencer's buttons and of the fader frames, drawn as white masks
// from a small lower-case pixel alphabet seven rows high (ascenders in rows 0 and 1, the x-height in
// rows 2 to 6), letters one pixel apart. A word stands at its image's left edge plus `left`.

#include "Common/GUI/Images/Vemlo_PanelImagePainters.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr int glyphRows = 7;

struct Glyph
{
    char letter;
    const char* rows[glyphRows];
};

// clang-format off
const Glyph alphabet[] = {
    { 'a', { "...", "...", "##.", "..#", "###", "#.#", "###" } },
    { 'd', { "..#", "..#", ".##", "#.#", "#.#", "#.#", ".##" } },
    { 'e', { "...", "...", ".#.", "#.#", "###", "#..", ".##" } },
    { 'f', { ".##", "#..", "###", "#..", "#..", "#..", "#.." } },
    { 'i', { "#",   ".",   "#",   "#",   "#",   "#",   "#"   } },
    { 'l', { "#",   "#",   "#",   "#",   "#",   "#",   "#"   } },
    { 'm', { ".....", ".....", "####.", "#.#.#", "#.#.#", "#.#.#", "#.#.#" } },
    { 'n', { "...", "...", "##.", "#.#", "#.#", "#.#", "#.#" } },
    { 'o', { "...", "...", ".#.", "#.#", "#.#", "#.#", ".#." } },
    { 'r', { "...", "...", "#.#", "##.", "#..", "#..", "#.." } },
    { 's', { "...", "...", ".##", "#..", ".#.", "..#", "##." } },
    { 't', { ".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#" } },
    { 'u', { "...", "...", "#.#", "#.#", "#.#", "#.#", ".##" } },
    { 'x', { "...", "...", "#.#", "#.#", ".#.", "#.#", "#.#" } },
    { 'y', { "...", "...", "#.#", "#.#", ".##", "..#", "##." } },
    { ' ', { ".",   ".",   ".",   ".",   ".",   ".",   "."   } },
};
// clang-format on

const Glyph* glyphOf(char letter)
{
    for (const auto& glyph : alphabet)
        if (glyph.letter == letter)
            return &glyph;
    return nullptr;
}

/** The pixels of `word` with its top-left corner at (x, y). */
std::vector<juce::Point<int>> pixelsOf(const char* word, int x, int y)
{
    std::vector<juce::Point<int>> pixels;
    for (const char* letter = word; *letter != '\0'; ++letter)
    {
        const Glyph* glyph = glyphOf(*letter);
        if (glyph == nullptr)
            continue;
        const int width = (int)std::strlen(glyph->rows[0]);
        for (int row = 0; row < glyphRows; ++row)
            for (int column = 0; column < width; ++column)
                if (glyph->rows[row][column] == '#')
                    pixels.push_back({ x + column, y + row });
        x += width + 1;
    }
    return pixels;
}

void drawWord(juce::Graphics& g, const char* word, int x, int y)
{
    g.setColour(juce::Colours::white);
    for (const auto& pixel : pixelsOf(word, x, y))
        g.fillRect(pixel.x, pixel.y, 1, 1);
}

void paintWordMix(juce::Graphics& g, int, int, float)
{
    drawWord(g, "mix", 0, 0);
}

void paintWordOut(juce::Graphics& g, int, int, float)
{
    drawWord(g, "out", 0, 0);
}

void paintWordRandom(juce::Graphics& g, int, int, float)
{
    drawWord(g, "random", 2, 0);
}

void paintWordReset(juce::Graphics& g, int, int, float)
{
    drawWord(g, "reset", 2, 0);
}

void paintWordNote(juce::Graphics& g, int, int, float)
{
    drawWord(g, "note", 1, 0);
}

void paintNoteInverted(juce::Graphics& g, int width, int height, float)
{
    // A box with its corners cut and the word cut out, the word where the plain image (drawn one
    // pixel further in) puts it, so the word stays in place as the toggle switches.
    const auto word = pixelsOf("note", 2, 1);
    g.setColour(juce::Colours::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool corner = (x == 0 || x == width - 1) && (y == 0 || y == height - 1);
            if (!corner && std::find(word.begin(), word.end(), juce::Point<int>(x, y)) == word.end())
                g.fillRect(x, y, 1, 1);
        }
}

} // namespace

void drawPixelWord(juce::Graphics& g, const char* word, int x, int y)
{
    drawWord(g, word, x, y);
}

void appendPixelWordImageRows(std::vector<VemloImageRow>& rows)
{
    using namespace ImagesData;
    const VemloImageRow words[] = {
        { noteinverted_png, 20, 9, 1, paintNoteInverted },
        { note_png, 18, 7, 1, paintWordNote },
        { randomw_png, 30, 7, 1, paintWordRandom },
        { reset_png, 23, 7, 1, paintWordReset },
        { mix_png, 11, 7, 1, paintWordMix },
        { out_png, 11, 7, 1, paintWordOut },
    };
    rows.insert(rows.end(), std::begin(words), std::end(words));
}
