/*
 * Turns each notification into calls on the controls concerned: a message about one parameter goes
 * to the entries of its index, an editor-wide one to the whole map. Both kinds first copy their
 * entries and then hand the copy to walk, which checks each one against the live multimap just
 * before calling it. Registration changes therefore take effect even in the middle of a walk.
 */
#include "Editor/Qorl_ParameterChangeBroadcaster.h"

#include "Editor/Qorl_GUIParameterListener.h"

void QorlParameterChangeBroadcaster::AddListener(int index, QorlGUIParameterListener* listener)
{
    // A multimap inserts at the upper end of the equal keys: behind the index's earlier entries.
    listeners.insert({ index, listener });
}

void QorlParameterChangeBroadcaster::RemoveListener(int index, QorlGUIParameterListener* listener)
{
    // Erasing invalidates just the erased iterator, and erase returns the one after it, so the
    // loop goes on from there; end stays valid throughout.
    auto [entry, end] = listeners.equal_range(index);
    while (entry != end)
        entry = entry->second == listener ? listeners.erase(entry) : std::next(entry);
}

std::vector<QorlParameterChangeBroadcaster::Entry> QorlParameterChangeBroadcaster::entriesOf(int index) const
{
    const auto [first, last] = listeners.equal_range(index);
    return { first, last };
}

// Compares addresses and never dereferences the control, so an entry whose control has been
// deleted can still be tested. An entry removed and added again during the walk counts as
// registered.
bool QorlParameterChangeBroadcaster::isRegistered(const Entry& entry) const
{
    const auto [first, last] = listeners.equal_range(entry.first);
    for (auto it = first; it != last; ++it)
        if (it->second == entry.second)
            return true;
    return false;
}

template <typename Call> void QorlParameterChangeBroadcaster::walk(const std::vector<Entry>& entries, Call&& call)
{
    // A call may delete controls or change registrations; walking a copy keeps the walk valid and
    // the check skips whoever was removed in the meantime.
    for (const auto& entry : entries)
        if (isRegistered(entry))
            call(*entry.second);
}

void QorlParameterChangeBroadcaster::SetParameterFromFilter(int index, float value, float mappedValue)
{
    walk(entriesOf(index), [&](QorlGUIParameterListener& l) { l.SetParameterFromFilter(index, value, mappedValue); });
}

void QorlParameterChangeBroadcaster::SetMidiLearnMode(bool on)
{
    walk(allEntries(), [on](QorlGUIParameterListener& l) { l.SetMidiLearnMode(on); });
}

void QorlParameterChangeBroadcaster::SetMidiCCAssign(int index, int cc, int, bool repaint)
{
    walk(entriesOf(index), [&](QorlGUIParameterListener& l) { l.SetAssignedCC(index, cc, repaint); });
}

void QorlParameterChangeBroadcaster::removeMidiCCAssign(int index, int cc, bool repaint)
{
    walk(entriesOf(index), [&](QorlGUIParameterListener& l) { l.removeAssignedCC(index, cc, repaint); });
}

void QorlParameterChangeBroadcaster::updateAll()
{
    walk(allEntries(), [](QorlGUIParameterListener& l) { l.update(); });
}

void QorlParameterChangeBroadcaster::updateAllAssignedCC()
{
    walk(allEntries(), [](QorlGUIParameterListener& l) { l.updateAssignedCC(); });
}
