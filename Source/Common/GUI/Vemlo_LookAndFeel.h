#pragma once

#include "Common/GUI/Images/Vemlo_ImageSet.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

/** The instrument's look and feel: the maker's look with the instrument's font manager and image
    set. Making one paints the images the cache does not hold yet and decodes the embedded
    typefaces (once per process). The editor owns it and installs it as the default look before it
    builds a widget; it must be uninstalled before it is deleted. Message thread only. */
class VemloLookAndFeel : public QorlLookAndFeel
{
public:
    VemloLookAndFeel();
    ~VemloLookAndFeel() override = default;

    /** Makes a VemloFontManager this look's manager (a previous one goes after the new one is in). */
    void createFontManager() override;

private:
    VemloImageSet images;
};
