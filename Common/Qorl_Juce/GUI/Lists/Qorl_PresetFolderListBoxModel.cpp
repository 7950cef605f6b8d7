/*
 * Counts and paints the preset manager's banks as list rows. The bank list is fetched anew on each
 * call and no copy is kept, so a changed list shows at the next repaint; a null list counts as no
 * rows.
 */
#include "GUI/Lists/Qorl_PresetFolderListBoxModel.h"

#include "Common/GUI/Images/Vemlo_DisplayImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "Presets/Qorl_PresetManagerInterface.h"

PresetFolderListBoxModel::PresetFolderListBoxModel(QorlPresetManagerInterface* manager)
    : presetManager(manager),
      folderIcon(juce::ImageCache::getFromMemory(ImagesData::browserfolder_png, ImagesData::browserfolder_pngSize))
{
}

int PresetFolderListBoxModel::getNumRows()
{
    auto* banks = presetManager->getBankList();
    return banks != nullptr ? banks->size() : 0;
}

juce::String PresetFolderListBoxModel::getRowText(int row)
{
    auto* banks = presetManager->getBankList();
    return banks != nullptr ? (*banks)[row] : juce::String();
}

void PresetFolderListBoxModel::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // This colour tints the icon as well, since drawImageAt uses the image as a mask.
    g.setColour(rowIsSelected ? VEMLO_YELLOW : juce::Colours::white.darker(0.2f));
    g.drawImageAt(folderIcon, 6, 4, true);
    g.setFont(QorlLookAndFeel::getDefaultFontManager().GetListBoxFont());
    // A long name is squeezed to 70% of its width at most before it is shortened.
    g.drawFittedText(getRowText(row), 28, 0, width - 28, height, juce::Justification::centredLeft, 1, 0.7f);
}
