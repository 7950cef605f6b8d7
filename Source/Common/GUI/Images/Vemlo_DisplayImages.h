#pragma once

#include "Common/GUI/Images/Vemlo_ImageSet.h"

#include <vector>

/** The rows of the images named in Vemlo_DisplayImagesData.h, for the image table. */
const std::vector<VemloImageRow>& getDisplayImageRows();
