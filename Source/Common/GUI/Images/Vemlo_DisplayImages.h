#pragma once

#include "Common/GUI/Images/Vemlo_ImageSet.h"

#include <vector>

/** Appends the rows of the images named in Vemlo_DisplayImagesData.h to the image table. */
void appendDisplayImageRows(std::vector<VemloImageRow>& rows);
