// The program's entry point: JUCE's application main with a factory for the application, after
// the window-manager atoms exist on the display.

#include "Standalone/Vemlo_StandaloneApplication.h"
#include "Standalone/Vemlo_WindowManagerAtoms.h"

#include <cstdio>

namespace
{
juce::JUCEApplicationBase* createApplication()
{
    return new VemloStandaloneWindowApplication();
}
} // namespace

int main(int argc, char* argv[])
{
    const VemloWindowManagerAtoms atoms;
    if (!atoms.isDisplayOpen())
    {
        // JUCE would carry on without a display and show nothing at all.
        std::fprintf(stderr, "Vemlo: no X display could be opened (is DISPLAY set?)\n");
        return 1;
    }
    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
