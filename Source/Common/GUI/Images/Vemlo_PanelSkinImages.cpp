// The skins of the module slot, the image toggles and the tool bar's preset field, drawn pixel by
// pixel so every edge is crisp.
//
// The slot's background layers are cut from their left and top edge to the slot's width and height
// (300 to 356 wide, 92 to 188 high), so they vary only from top to bottom. The toggle skins are a
// black recess in their own colours and white masks laid over it by the button: the face (shape), the
// light from above (gradient) or from below while pressed (reverse gradient), and a highlight line
// under the top edge (light) or over the bottom edge while pressed (reverse light). The joined pair's
// halves round only their outer corners.

#include "Common/GUI/Images/Vemlo_PanelImagePainters.h"
#include "Common/GUI/Vemlo_Colors.h"

namespace
{
void dot(juce::Graphics& g, int x, int y, float alpha)
{
    if (alpha <= 0.0f)
        return;
    g.setColour(juce::Colours::white.withAlpha(juce::jmin(1.0f, alpha)));
    g.fillRect(x, y, 1, 1);
}

/** Whether (x, y) of a w x h box lies in a cut corner: the corner pixel itself on the rounded sides. */
bool inCutCorner(int x, int y, int w, int h, bool roundLeft, bool roundRight)
{
    const bool top = y == 0, bottom = y == h - 1;
    return (top || bottom) && ((roundLeft && x == 0) || (roundRight && x == w - 1));
}

// ---- Module slot -----------------------------------------------------------------------------------

void paintSlotShape(juce::Graphics& g, int width, int height, float)
{
    // Brightest under the top line, a little darker toward the bottom of the tallest slot.
    for (int y = 0; y < height; ++y)
    {
        g.setColour(juce::Colours::white.withAlpha(1.0f - 0.45f * (float)y / (float)(height - 1)));
        g.fillRect(0, y, width, 1);
    }
}

void paintSlotLine(juce::Graphics& g, int width, int, float)
{
    g.setColour(juce::Colours::white);
    g.fillRect(0, 0, width, 1);
}

void paintSlotGradient(juce::Graphics& g, int width, int height, float)
{
    for (int y = 0; y < height; ++y)
    {
        const float fall = 1.0f - (float)y / (float)height;
        g.setColour(juce::Colours::white.withAlpha(fall * fall));
        g.fillRect(0, y, width, 1);
    }
}

void paintModuleSwitch(juce::Graphics& g, int, int height, float)
{
    // A power sign in the accent colour, lit from above; its silhouette is the switched-off look.
    // clang-format off
    static const char* const rows[] = {
        "....##....",
        "..#.##.#..",
        ".#..##..#.",
        "#...##...#",
        "#...##...#",
        "#........#",
        "#........#",
        "#........#",
        ".#......#.",
        "..#....#..",
        "...####...",
    };
    // clang-format on
    for (int y = 0; y < height; ++y)
    {
        g.setColour(VEMLO_YELLOW.brighter(0.3f * (1.0f - (float)y / (float)(height - 1))));
        for (int x = 0; rows[y][x] != '\0'; ++x)
            if (rows[y][x] == '#')
                g.fillRect(x, y, 1, 1);
    }
}

// ---- Image toggles ---------------------------------------------------------------------------------

void paintRecess(juce::Graphics& g, int width, int height, float)
{
    // Black, corners cut, with a faint lip along the bottom edge.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!inCutCorner(x, y, width, height, true, true))
            {
                g.setColour(y == height - 1 ? juce::Colour(22, 22, 22) : juce::Colours::black);
                g.fillRect(x, y, 1, 1);
            }
}

/** A face mask: `alphaAt(y, height)` per row, with the rounded sides' corner pixels cut. */
template <bool roundLeft, bool roundRight, float (*alphaAt)(int, int)>
void paintFace(juce::Graphics& g, int width, int height, float)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!inCutCorner(x, y, width, height, roundLeft, roundRight))
                dot(g, x, y, alphaAt(y, height));
}

float solid(int, int)
{
    return 1.0f;
}

float litFromAbove(int y, int height)
{
    return 1.0f - (float)y / ((float)height * 0.75f);
}

float litFromBelow(int y, int height)
{
    const float rise = (float)y / (float)(height - 1);
    return rise * rise;
}

/** A highlight line under the top edge (`atBottom` false) or over the bottom one, its ends softer. */
template <bool atBottom> void paintLight(juce::Graphics& g, int width, int height, float)
{
    const int edge = atBottom ? height - 1 : 0, inner = atBottom ? height - 2 : 1;
    for (int x = 0; x < width; ++x)
    {
        const bool end = x < 2 || x >= width - 2;
        dot(g, x, edge, end ? 0.4f : 1.0f);
        dot(g, x, inner, end ? 0.1f : 0.3f);
    }
}

// ---- Tool bar and browser --------------------------------------------------------------------------

void paintPresetField(juce::Graphics& g, int width, int height, float)
{
    // A field with a bright edge and a half-bright inside, corners cut twice.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int dx = juce::jmin(x, width - 1 - x), dy = juce::jmin(y, height - 1 - y);
            if (dx + dy < 2)
                continue;
            const bool edge = dx == 0 || dy == 0 || dx + dy == 2;
            dot(g, x, y, edge ? 1.0f : 0.45f);
        }
}

void paintBrowserAdd(juce::Graphics& g, int width, int height, float)
{
    g.setColour(juce::Colours::white);
    g.fillRect(0, height / 2 - 1, width, 2);
    g.fillRect(width / 2 - 1, 0, 2, height);
}
} // namespace

void appendPanelSkinImageRows(std::vector<VemloImageRow>& rows)
{
    using namespace ImagesData;
    const VemloImageRow skins[] = {
        { moduleswitch_png, 10, 11, 1, paintModuleSwitch },
        { modulebgshape_png, 356, 188, 1, paintSlotShape },
        { modulebgline_png, 356, 1, 1, paintSlotLine },
        { modulebggradient_png, 356, 50, 1, paintSlotGradient },

        { subbtnbg_png, 41, 16, 1, paintRecess },
        { subbtnshape_png, 39, 14, 1, paintFace<true, true, solid> },
        { subbtngradient_png, 39, 14, 1, paintFace<true, true, litFromAbove> },
        { subbtngradientreverse_png, 39, 14, 1, paintFace<true, true, litFromBelow> },
        { subbtnlight_png, 38, 10, 1, paintLight<false> },
        { subbtnlightreverse_png, 38, 10, 1, paintLight<true> },

        { syncsubbtnbg_png, 81, 16, 1, paintRecess },
        { syncsubbtnshapeleft_png, 39, 14, 1, paintFace<true, false, solid> },
        { syncsubbtnshaperight_png, 39, 14, 1, paintFace<false, true, solid> },
        { syncsubbtngradientleft_png, 39, 14, 1, paintFace<true, false, litFromAbove> },
        { syncsubbtngradientright_png, 39, 14, 1, paintFace<false, true, litFromAbove> },
        { syncsubbtngradientleftr_png, 39, 14, 1, paintFace<true, false, litFromBelow> },
        { syncsubbtngradientrghtr_png, 39, 14, 1, paintFace<false, true, litFromBelow> },
        { syncsubbtnlightleft_png, 39, 10, 1, paintLight<false> },
        { syncsubbtnlightright_png, 38, 13, 1, paintLight<false> },
        { syncsubbtnlightleftrev_png, 38, 13, 1, paintLight<true> },
        { syncsubbtnlightrightrev_png, 39, 10, 1, paintLight<true> },

        { headermenufull_png, 204, 22, 1, paintPresetField },
        { browseradd_png, 8, 8, 1, paintBrowserAdd },
    };
    rows.insert(rows.end(), std::begin(skins), std::end(skins));
}
