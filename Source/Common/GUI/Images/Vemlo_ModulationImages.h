#pragma once

#include "Common/GUI/Images/Vemlo_ImageSet.h"

#include <vector>

/** Appends the rows of the images named in Vemlo_ModulationImagesData.h to the image table. */
void appendModulationImageRows(std::vector<VemloImageRow>& rows);
