/*
 * Runs the four panel families in turn, each adding rows to one table.
 */
#include "Common/GUI/Images/Vemlo_PanelImagePainters.h"

void appendPanelImageRows(std::vector<VemloImageRow>& rows)
{
    appendKnobImageRows(rows);
    appendPanelSkinImageRows(rows);
    appendPixelWordImageRows(rows);
    appendLogoImageRows(rows);
}
