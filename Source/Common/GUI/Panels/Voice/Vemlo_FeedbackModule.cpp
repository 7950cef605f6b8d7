/*
 * Lays out the feedback panel from a table of four rows and leaves building, ownership and bubble
 * switching to VemloPanelControls.
 */
#include "Common/GUI/Panels/Voice/Vemlo_FeedbackModule.h"

#include "Common/GUI/Vemlo_Colors.h"

namespace
{
using namespace panelControl;
using Row = VemloPanelControl;
// In the order they fade: both knobs, then both captions.
constexpr VemloPanelControl feedbackControls[] = {
    modKnob("Tune", 178, 0, 3, 3, 125, 33, Row::bipolar | Row::semitones24 | Row::popupAbove),
    modKnob("Level", 179, 1, 0, 1, 205, 46, Row::popupAbove),
    label("Tune", 105, 18, 98, 10),
    label("Level", 185, 31, 85, 10),
};
} // namespace

VemloFeedbackModule::VemloFeedbackModule(QorlEditorInterface* editor)
    : VemloModuleComponent(editor, "Feedback", "Feedback", moduleId, false), controls(*this, editor, VEMLO_YELLOW)
{
    // The offset is 0 because the table already holds the final indices, 178 and 179. Rows 0 and 1
    // are the knobs.
    controls.build(feedbackControls, 0);
}

void VemloFeedbackModule::setPopupDisplay(bool enabled, juce::Component* host)
{
    controls.setPopupDisplay(enabled, host);
}
