/*
 * Builds the image table on the first call and hands out the same vector afterwards. The button
 * and socket rows are listed here, and the append functions add the other families behind them.
 * The set's constructor goes through the rows in this order.
 */
#include "Common/GUI/Images/Vemlo_DisplayImages.h"
#include "Common/GUI/Images/Vemlo_ImagePainters.h"
#include "Common/GUI/Images/Vemlo_ImagesData.h"
#include "Common/GUI/Images/Vemlo_ModulationImages.h"
#include "Common/GUI/Images/Vemlo_PanelImagePainters.h"

const std::vector<VemloImageRow>& VemloImageSet::getRows()
{
    // A function-local static is initialised once, even if first calls overlap, and the lambda
    // lets the finished table be const.
    static const std::vector<VemloImageRow> rows = []
    {
        std::vector<VemloImageRow> table = {
            { ImagesData::vemloclose_png, 14, 14, 1, paintCloseSymbol },
            { ImagesData::vemlomaximise_png, 14, 14, 1, paintMaximiseSymbol },
            { ImagesData::vemlominimise_png, 14, 14, 1, paintMinimiseSymbol },
            { ImagesData::browserdelete_png, 7, 7, 1, paintDeleteCross },
            { ImagesData::vemloalpha_png, 29, 29, 1, paintSourceSocket },
            { ImagesData::modsourcehighlight_png, 22, 22, 1, paintSourceSocketHighlight },
        };
        appendWidgetImageRows(table);
        appendDisplayImageRows(table);
        appendPanelImageRows(table);
        appendModulationImageRows(table);
        return table;
    }();
    return rows;
}
