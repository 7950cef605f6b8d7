#pragma once

/** How the editor tells a control about a parameter it follows. A control registers itself with the
    editor (QorlEditorInterface::AddParameterListener) under each index it follows in its constructor
    and removes exactly those registrations in its destructor; the editor then calls it once per
    registration. Controls without MIDI-learn behaviour leave the last four empty. Message thread
    only. */
class QorlGUIParameterListener
{
public:
    /** Unregistering is the control's own destructor's job, not this one's. */
    virtual ~QorlGUIParameterListener() = default;

    /** Re-read every followed parameter (QorlEditorInterface::GetParameterFromFilter) and show it. */
    virtual void update() = 0;
    /** Parameter `index` now holds the normalised `value` (0..1) and `mappedValue` in real units. */
    virtual void SetParameterFromFilter(int index, float value, float mappedValue) = 0;
    /** MIDI learn went on or off for the whole editor: a learnable control shows or removes its overlay. */
    virtual void SetMidiLearnMode(bool on) = 0;
    /** Controller `cc` was learned for `index`; `repaint` says whether an overlay redraws at once. */
    virtual void SetAssignedCC(int index, int cc, bool repaint) = 0;
    /** The controller assignment of `index` went; the control's controller becomes none (-1). */
    virtual void removeAssignedCC(int index, int cc, bool repaint) = 0;
    /** The whole controller map was replaced: ask the MIDI processor for the followed controller. */
    virtual void updateAssignedCC() = 0;
};
