#include "Common/GUI/Vemlo_PlainPanel.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

const char* const VemloPlainPanel::productName = "Vemlo";
const char* const VemloPlainPanel::subtitle = "An editor without its panels, for widgets shown on their own.";

namespace
{
// The main panel's bands: tool bar on top, the page tabs at the bottom.
constexpr int topBarHeight = 40;
constexpr int bottomBarHeight = 30;
} // namespace

VemloPlainPanel::VemloPlainPanel()
    : titleFont(QorlLookAndFeel::getDefaultFontManager().GetTabMenuFont()),
      lineFont(QorlLookAndFeel::getDefaultFontManager().GetLabelFont())
{
    // Changes this panel's own copy; the font manager's font keeps its height.
    titleFont.setHeight(44.0f);
    setSize(panelWidth, panelHeight);
    // Holds because paint starts by filling the whole area with an opaque colour.
    setOpaque(true);
}

void VemloPlainPanel::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    g.fillAll(VEMLO_DARK_GREY);

    g.setColour(VEMLO_DARKER_GREY);
    g.fillRect(bounds.withHeight(topBarHeight));
    // At 644 high this trims 614 rows and leaves the bottom 30.
    g.fillRect(bounds.withTrimmedTop(bounds.getHeight() - bottomBarHeight));
    g.setColour(VEMLO_GREY);
    g.fillRect(0, topBarHeight, bounds.getWidth(), 1);
    g.fillRect(0, bounds.getHeight() - bottomBarHeight - 1, bounds.getWidth(), 1);

    // A display in the middle of the module area, framed with a 1-px line.
    const auto display = juce::Rectangle<int>(0, 0, 520, 150).withCentre(bounds.getCentre());
    g.setColour(VEMLO_DISPLAY_BACKGROUND);
    g.fillRect(display);
    g.setColour(VEMLO_GREY);
    g.drawRect(display, 1);

    g.setColour(VEMLO_YELLOW);
    g.setFont(titleFont);
    // The title sits at the foot of the display's upper 100 rows, the subtitle in the 50 below.
    g.drawText(productName, display.withTrimmedBottom(50), juce::Justification::centredBottom, false);
    g.setColour(VEMLO_TEXT_ENABLED);
    g.setFont(lineFont);
    g.drawText(subtitle, display.withTrimmedTop(display.getHeight() - 50), juce::Justification::centred, false);
}
