#pragma once

#include "GUI/Widgets/Qorl_MidiLearnToggleButton.h"

#include <memory>
#include <vector>

struct ParameterInfo;

/** The MIDI-learn half of a control that edits several parameters (the envelope editor's four
    handles, an equaliser's bands): one slot per learnable parameter, each with its own labelled
    overlay at its own place over the control while learn mode is on, and the controller number the
    editor reports for it. Slots whose catalogue row is not automatable never get an overlay.

    The control owns one and forwards its learn operations to it. The control and the editor must
    outlive it; the overlays are the control's children and go with it. Message thread only. */
class QorlMidiLearnSlots
{
public:
    QorlMidiLearnSlots(juce::Component& control, QorlEditorInterface* editor);
    ~QorlMidiLearnSlots();

    /** Appends a slot for parameter `index` (its row lent; null counts as not automatable), whose
        overlay shows `label` at `bounds` in the control. */
    void addSlot(int index, const ParameterInfo* row, const juce::String& label, juce::Rectangle<int> bounds);

    /** On: an overlay for every learnable slot that has none; off: the overlays go. */
    void setLearnMode(bool on);
    /** Stores `cc` in the first slot of `index` and hands it to its overlay; other indices change
        nothing. */
    void setAssigned(int index, int cc, bool repaint);
    /** The same with no controller (-1). */
    void removeAssigned(int index, bool repaint);
    /** Asks the MIDI processor for every slot's controller in slot order, then tells the overlays. */
    void reloadAssigned();

    int getNumSlots() const noexcept { return (int)slots.size(); }
    int getCCNumber(int slot) const { return slots[(size_t)slot].ccNumber; }
    MidiLearnToggleButton* getOverlay(int slot) const { return slots[(size_t)slot].overlay.get(); }

private:
    struct Slot
    {
        int index;
        bool learnable;
        juce::String label;
        juce::Rectangle<int> bounds;
        int ccNumber;
        std::unique_ptr<MidiLearnToggleButton> overlay;
    };
    Slot* find(int index);

    juce::Component& control;
    QorlEditorInterface* editor;
    std::vector<Slot> slots;

    JUCE_DECLARE_NON_COPYABLE(QorlMidiLearnSlots)
};
