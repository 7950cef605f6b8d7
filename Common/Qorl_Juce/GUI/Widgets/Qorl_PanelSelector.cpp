/*
 * Keeps a stack of pages of which at most one is attached as a child, and paints the header strip
 * above it. Pages and tabs sit in two arrays read with the same index, so the order of the
 * addPanel calls decides which tab belongs to which page. A switch detaches the old page without
 * deleting it, attaches the new one and, on request, moves the highlight between the tabs.
 */
#include "GUI/Widgets/Qorl_PanelSelector.h"

#include "Common/GUI/Images/Vemlo_ShellImagesData.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "GUI/Widgets/Qorl_Panel.h"

namespace
{
// The header is drawn 990 wide whatever the page width: the strip spans the editor's page area.
constexpr int headerWidth = 990;
} // namespace

PanelSelector::PanelSelector(int width, int height)
    : pageWidth(width), pageHeight(height),
      shadow(juce::ImageCache::getFromMemory(ImagesData::separateshadow_png, ImagesData::separateshadow_pngSize)),
      strip(juce::ImageCache::getFromMemory(ImagesData::separateminimizeright_png,
                                            ImagesData::separateminimizeright_pngSize))
{
    setInterceptsMouseClicks(false, true);
    // The shadow is drawn translucent, so whatever lies behind must be painted first.
    setOpaque(false);
}

PanelSelector::~PanelSelector()
{
    // The pages go before the selector's own members: they may still reach their tabs' owner.
    removeAllChildren();
    pages.clear();
}

void PanelSelector::addPanel(QorlPanel* page, QorlBottomTabButton* tab)
{
    // The array deletes what it holds, so a page entered twice would be deleted twice.
    if (page != nullptr && !pages.contains(page))
    {
        pages.add(page);
        page->setBounds(0, headerHeight, pageWidth, pageHeight);
    }
    if (!tabs.contains(tab))
        tabs.add(tab);
}

void PanelSelector::lightTab(QorlBottomTabButton* tab, bool on)
{
    // The arrays answer null for an index out of range, so a selection without a tab ends here.
    if (tab == nullptr)
        return;
    tab->setOpacity(on ? 1.0f : 0.0f);
    tab->setToggleState(on, juce::dontSendNotification);
    tab->repaint();
}

void PanelSelector::SelectPanel(int index, bool updateTabs)
{
    if (currentIndex != -1)
    {
        if (updateTabs)
            lightTab(tabs[currentIndex], false);
        // Detaching leaves the page in the owning array, ready to be shown again.
        if (auto* page = pages[currentIndex])
            removeChildComponent(page);
    }
    if (auto* page = pages[index])
        addAndMakeVisible(page);
    currentIndex = index;
    if (updateTabs)
        lightTab(tabs[index], true);
    repaint();
}

void PanelSelector::setButtonOpacity(float opacity)
{
    if (currentIndex == -1)
        return;
    if (auto* tab = tabs[currentIndex])
    {
        tab->setOpacity(opacity);
        tab->repaint();
    }
}

void PanelSelector::setPopupDisplayEnabled(bool enabled, juce::Component* host)
{
    for (auto* page : pages)
        page->setPopupDisplayEnabled(enabled, host);
}

void PanelSelector::paint(juce::Graphics& g)
{
    g.setOpacity(0.75f);
    g.drawImage(shadow, 0, 0, headerWidth, 15, 0, 0, headerWidth, 15);
    // Opaque black also ends the 0.75 opacity, so the strip image below is drawn at full strength.
    // The band fills rows 12 to 18, covering the shadow's last three rows and ending where the
    // page begins.
    g.setColour(juce::Colours::black);
    g.fillRect(0, 12, headerWidth, 7);
    g.drawImage(strip, 0, 15, headerWidth, 3, 0, 10, headerWidth, 3);
}
