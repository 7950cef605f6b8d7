#pragma once

#include "Common/GUI/Images/Vemlo_ImageSet.h"

#include <vector>

/** Appends the rows of the images named in Vemlo_ShellImagesData.h to the image table. */
void appendShellImageRows(std::vector<VemloImageRow>& rows);
