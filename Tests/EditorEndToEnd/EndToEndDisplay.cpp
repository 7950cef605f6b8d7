// Before JUCE's first connection to the X display, as the application's main does: the
// window-manager atoms are interned, so that windows work on a bare X server (a fresh Xvfb); and a
// run without a display is refused at once rather than left to JUCE's default display, which may
// be somebody else's.

#include "Standalone/Vemlo_WindowManagerAtoms.h"

#include <cstdio>
#include <cstdlib>

namespace
{
const VemloWindowManagerAtoms atoms;

struct DisplayCheck
{
    DisplayCheck()
    {
        if (!atoms.isDisplayOpen())
        {
            std::fprintf(stderr, "vemlo_editor_e2e: no X display (run it through scripts/editor-e2e.sh)\n");
            std::exit(2);
        }
    }
};
const DisplayCheck check;
} // namespace
