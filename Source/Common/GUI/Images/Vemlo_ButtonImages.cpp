// The window buttons' symbols and the field's delete cross: white masks, drawn pixel by pixel so
// every edge is crisp. Each pattern row is one pixel row; '#' is an opaque pixel.

#include "Common/GUI/Images/Vemlo_ImagePainters.h"

namespace
{
void paintPattern(juce::Graphics& g, const char* const* rows, int count)
{
    g.setColour(juce::Colours::white);
    for (int y = 0; y < count; ++y)
        for (int x = 0; rows[y][x] != '\0'; ++x)
            if (rows[y][x] == '#')
                g.fillRect(x, y, 1, 1);
}

template <int size> void paintPattern(juce::Graphics& g, const char* const (&rows)[size])
{
    paintPattern(g, rows, size);
}
} // namespace

void paintCloseSymbol(juce::Graphics& g, int, int, float)
{
    // clang-format off
    static const char* const rows[] = {
        "..............",
        "..............",
        "..............",
        "...##....##...",
        "....##..##....",
        ".....####.....",
        "......##......",
        "......##......",
        ".....####.....",
        "....##..##....",
        "...##....##...",
        "..............",
        "..............",
        "..............",
    };
    // clang-format on
    paintPattern(g, rows);
}

void paintMaximiseSymbol(juce::Graphics& g, int, int, float)
{
    // clang-format off
    static const char* const rows[] = {
        "..............",
        "..............",
        "..............",
        "...########...",
        "...########...",
        "...#......#...",
        "...#......#...",
        "...#......#...",
        "...#......#...",
        "...#......#...",
        "...########...",
        "..............",
        "..............",
        "..............",
    };
    // clang-format on
    paintPattern(g, rows);
}

void paintMinimiseSymbol(juce::Graphics& g, int, int, float)
{
    // clang-format off
    static const char* const rows[] = {
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "...########...",
        "...########...",
        "..............",
        "..............",
        "..............",
    };
    // clang-format on
    paintPattern(g, rows);
}

void paintDeleteCross(juce::Graphics& g, int, int, float)
{
    // clang-format off
    static const char* const rows[] = {
        "#.....#",
        ".#...#.",
        "..#.#..",
        "...#...",
        "..#.#..",
        ".#...#.",
        "#.....#",
    };
    // clang-format on
    paintPattern(g, rows);
}
