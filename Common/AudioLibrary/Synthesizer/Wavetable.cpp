/*
 * Checks the level layout at compile time and allocates each wavetable's single zeroed block.
 */
#include "Synthesizer/Wavetable.h"

static_assert(Wavetable::fileSizeInBytes == 16376, "the wavetable file layout");
// Offset 4092 plus 2 values gives 4094.
static_assert(Wavetable::levelOffset(10) + Wavetable::levelSize(10) == Wavetable::totalValues, "levels fill the block");

Wavetable::Wavetable(const juce::String& displayName, int sortNumber)
    : name(displayName), number(sortNumber), levels(new float[totalValues]())
{
}
