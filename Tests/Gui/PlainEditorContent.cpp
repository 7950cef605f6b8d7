// The widget tests bring their own controls: every editor this binary makes shows the plain panel,
// unless a test of the whole editor asks for the main panel with a ScopedContent of its own.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"

namespace
{
const VemloAudioProcessorEditor::ScopedContent plainEditors(VemloAudioProcessorEditor::Content::plainPanel);
} // namespace
