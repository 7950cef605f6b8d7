#pragma once

#include <juce_events/juce_events.h>

#include <map>
#include <utility>
#include <vector>

class QorlGUIParameterListener;

/** The editor's registry of parameter-bound controls: an ordered multimap from parameter index to
    the controls that follow it. Entries are ordered by index and, within one index, by the order of
    registration; the same pair may stand more than once, and every entry gets its own call.

    Owned by value by the editor, which builds it before any control and destroys it after the last
    one; it does not own the controls, each of which removes its registrations when deleted.
    Message thread only; no lock. A control may add or remove registrations (its own or others', a
    control may even be deleted) from inside a call: a walk goes over the entries as they stood when
    it began and skips every entry that has been removed since. */
class QorlParameterChangeBroadcaster : public juce::MessageListener
{
public:
    QorlParameterChangeBroadcaster() = default;
    ~QorlParameterChangeBroadcaster() override = default;

    /** Nothing posts to the registry. */
    void handleMessage(const juce::Message&) override {}

    /** Adds (index, listener) behind every entry of `index`; duplicates and null are not checked. */
    void AddListener(int index, QorlGUIParameterListener* listener);
    /** Removes every entry (index, listener); entries of the listener under other indices stay. */
    void RemoveListener(int index, QorlGUIParameterListener* listener);

    /** SetParameterFromFilter on each entry of `index`, in registration order. */
    void SetParameterFromFilter(int index, float value, float mappedValue);
    /** SetMidiLearnMode on every entry, in map order. */
    void SetMidiLearnMode(bool on);
    /** SetAssignedCC(index, cc, repaint) on each entry of `index`; the mapping kind is not passed on. */
    void SetMidiCCAssign(int index, int cc, int mappingType, bool repaint);
    /** removeAssignedCC(index, cc, repaint) on each entry of `index`. */
    void removeMidiCCAssign(int index, int cc, bool repaint);
    /** update() on every entry, in map order. */
    void updateAll();
    /** updateAssignedCC() on every entry, in map order. */
    void updateAllAssignedCC();

    /** The number of entries of `index`. */
    int getNumListeners(int index) const { return static_cast<int>(listeners.count(index)); }
    int getNumListeners() const { return static_cast<int>(listeners.size()); }

private:
    using Entry = std::pair<int, QorlGUIParameterListener*>;

    bool isRegistered(const Entry& entry) const;
    /** Calls `call` on each of `entries` still registered when its turn comes. */
    template <typename Call> void walk(const std::vector<Entry>& entries, Call&& call);
    /** The entries of `index`, as they stand now. */
    std::vector<Entry> entriesOf(int index) const;
    std::vector<Entry> allEntries() const { return { listeners.begin(), listeners.end() }; }

    std::multimap<int, QorlGUIParameterListener*> listeners;
};
