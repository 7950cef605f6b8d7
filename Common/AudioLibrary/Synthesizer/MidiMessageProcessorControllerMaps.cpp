// The controller maps of the MIDI processor on the message thread: the learn steps the audio
// thread handed over, the control operations of the controller table, the widgets and the preset
// manager, and the lookups. Every one takes the lock and applies the waiting learn steps first, so
// that it finds the map as learn left it.

#include "Synthesizer/MidiMessageProcessor.h"

#include "Messaging/Qorl_MessageCodes.h"
#include "Synthesizer/ControllerMapFile.h"
#include "Utils/Qorl_Status.h"

#include <vector>

namespace
{
bool isUnitValue(float value) noexcept { return value >= 0.0f && value <= 1.0f; } // false for NaN too
} // namespace

// Touches only the given list, active or global. A caller that strips an active list must bring
// `paramToCC` up to date itself, or the reverse lookup would still name the old controller.
void MidiMessageProcessor::removeParameter(juce::Array<ParameterToMidiCC>& list, int parameterIndex)
{
    list.removeIf([parameterIndex](const ParameterToMidiCC& m) { return m.parameterIndex == parameterIndex; });
}

//==============================================================================
// Learn steps handed over by the audio thread

void MidiMessageProcessor::applyLearnSteps()
{
    // The lock is re-entrant, so the operations below can call this while already holding it, and
    // SaveGlobalMapping can take it again from here.
    const juce::ScopedLock scopedLock(lock);
    PendingLearnSteps::Step step {};
    // The pump calls this every 10 ms, mostly with nothing waiting, so the empty case leaves
    // before any vector is built or map changed.
    if (!pendingLearnSteps.pop(step))
        return;
    std::vector<PendingLearnSteps::Step> steps { step };
    while (pendingLearnSteps.pop(step))
        steps.push_back(step);

    // What to post once the map is changed. The entries are collected during the change and sent
    // afterwards, in step order, with a removal ahead of the assignment that caused it.
    struct Announcement
    {
        int code, parameterIndex, controller;
        float min, max;
        int kind;
    };
    std::vector<Announcement> announcements;
    bool globalListsChanged = false;
    // The dispatch lays waiting steps over the map it reads and forgets those up to the map's
    // `learnedThrough`. Marking the last sequence of the batch ties that limit to the map that
    // contains these steps, so none is dropped before its effect is in the map.
    activeMappings.markLearnedThrough(steps.back().sequence);
    activeMappings.change([&](ControllerMapSnapshot::Lists& active) {
        // Steps run in the order they were learned, each on the result of the one before. If
        // parameter 12 is global on controller 7 and learns 21, list 7 and global list 7 lose it,
        // list 21 gains it with range 0..1, and `paramToCC[12]` becomes 21. A second step in the
        // batch to controller 22 then finds 21 as the previous controller and clears it the same
        // way.
        for (const PendingLearnSteps::Step& learned : steps)
        {
            const int parameterIndex = learned.parameterIndex;
            // The parameter leaves the controller it had; a global mapping also leaves the global
            // list and the file.
            const int previous = active.paramToCC[parameterIndex];
            if (isController(previous))
            {
                auto& list = active.lists[previous];
                for (const auto& mapping : list)
                {
                    if (mapping.parameterIndex != parameterIndex)
                        continue;
                    announcements.push_back({ QorlMessageCode::controllerRemoved, parameterIndex, previous, 0.0f, 0.0f,
                                              mapping.mappingKind });
                    if (mapping.mappingKind == ParameterToMidiCC::globalMapping)
                    {
                        removeParameter(globalMappings[previous], parameterIndex);
                        globalListsChanged = true;
                    }
                }
                // Done after the loop, because removing entries while iterating over the same list
                // would invalidate the iteration. It also comes before the add below, so
                // relearning the same controller replaces the entry with a full-range one and
                // makes no duplicate.
                removeParameter(list, parameterIndex);
            }
            active.paramToCC[parameterIndex] = learned.controller;
            active.lists[learned.controller].add(
                { 0.0f, 1.0f, parameterIndex, ParameterToMidiCC::presetMapping, learned.controller });
            announcements.push_back({ QorlMessageCode::controllerAssigned, parameterIndex, learned.controller, 0.0f, 1.0f,
                                      ParameterToMidiCC::presetMapping });
        }
        return true;
    });

    // One write covers the whole batch, and none happens when only preset mappings moved.
    if (globalListsChanged)
        SaveGlobalMapping();
    for (const Announcement& a : announcements)
        postFromMessageThread(a.code, a.parameterIndex, a.controller, a.min, a.max, a.kind);
}

//==============================================================================
// Control operations

int MidiMessageProcessor::removeParamToMidiCCMapping(int controller, int parameterIndex)
{
    if (!isController(controller))
        return QorlStatus::controllerNumberAbove127;
    if (!isParameter(parameterIndex))
        return QorlStatus::indexOutOfRange;

    const juce::ScopedLock scopedLock(lock);
    applyLearnSteps();
    int removedKind = -1;
    // The list and the reverse table change inside one callback, so a published map has them in
    // agreement. The result tells whether the pair existed; an unknown pair ends with 0, no
    // message and no file write.
    const bool removed = activeMappings.change([&](ControllerMapSnapshot::Lists& active) {
        auto& list = active.lists[controller];
        for (int i = 0; i < list.size(); ++i)
        {
            if (list.getReference(i).parameterIndex == parameterIndex)
            {
                removedKind = list.getReference(i).mappingKind;
                list.remove(i);
                active.paramToCC[parameterIndex] = -1;
                return true;
            }
        }
        return false;
    });
    if (!removed)
        return 0;

    // The learn step ignores a pair equal to the last learned one. Without this reset, removing
    // parameter 12 from controller 7 and moving controller 7 again with the same focus would
    // assign nothing; -1 matches no valid controller.
    lastLearnedCC.store(-1, std::memory_order_relaxed);
    if (removedKind == ParameterToMidiCC::globalMapping)
    {
        removeParameter(globalMappings[controller], parameterIndex);
        SaveGlobalMapping();
    }
    return postFromMessageThread(QorlMessageCode::controllerRemoved, parameterIndex, controller, 0.0f, 0.0f, removedKind);
}

int MidiMessageProcessor::setMidiCCToParamMappingRange(int controller, int parameterIndex, float min, float max)
{
    if (!isUnitValue(max) || !isUnitValue(min))
        return QorlStatus::controllerRangeOutsideUnit;
    if (!isController(controller))
        return QorlStatus::controllerNumberAbove127;

    const juce::ScopedLock scopedLock(lock);
    applyLearnSteps();
    juce::Array<int> changedKinds;
    activeMappings.change([&](ControllerMapSnapshot::Lists& active) {
        // Emptied at the start of the callback so that it holds only the kinds found in this pass.
        // The work on global lists, file and messages waits until the map change is done.
        changedKinds.clearQuick();
        for (auto& mapping : active.lists[controller])
        {
            if (mapping.parameterIndex != parameterIndex)
                continue;
            mapping.min = min;
            mapping.max = max;
            changedKinds.add(mapping.mappingKind);
        }
        return !changedKinds.isEmpty();
    });

    int status = 0;
    bool globalListChanged = false;
    for (const int kind : changedKinds)
    {
        // Only mappings of another kind are announced. A global one is instead copied through to
        // the global list and the file, and leaves `status` as it was.
        if (kind != ParameterToMidiCC::globalMapping)
        {
            status = postFromMessageThread(QorlMessageCode::controllerRangeChanged, parameterIndex, controller, min, max, kind);
            continue;
        }
        for (auto& mapping : globalMappings[controller])
        {
            if (mapping.parameterIndex == parameterIndex)
            {
                mapping.min = min;
                mapping.max = max;
            }
        }
        globalListChanged = true;
    }
    if (globalListChanged)
        SaveGlobalMapping();
    return status;
}

// Changes only the kind of the mapping. `min` and `max` go into the message and do not alter the
// stored range, so a mapping with 0.2..0.8 keeps it whatever is passed here.
int MidiMessageProcessor::setMidiMappingType(int controller, int parameterIndex, float min, float max, int kind)
{
    if (!isController(controller))
        return QorlStatus::controllerNumberAbove127;

    const juce::ScopedLock scopedLock(lock);
    applyLearnSteps();
    bool found = false;
    ParameterToMidiCC changed;
    activeMappings.change([&](ControllerMapSnapshot::Lists& active) {
        found = false;
        for (auto& mapping : active.lists[controller])
        {
            if (mapping.parameterIndex != parameterIndex)
                continue;
            mapping.mappingKind = kind;
            changed = mapping;
            found = true;
        }
        return found;
    });

    if (kind == ParameterToMidiCC::globalMapping && found)
        globalMappings[controller].add(changed); // with its own range, not the arguments
    else if (kind == ParameterToMidiCC::presetMapping)
        removeParameter(globalMappings[controller], parameterIndex);

    const int status = postFromMessageThread(QorlMessageCode::mappingKindChanged, parameterIndex, controller, min, max, kind);
    SaveGlobalMapping();
    return status;
}

int MidiMessageProcessor::loadPresetMapping(juce::Array<ParameterToMidiCC>* presetMap)
{
    if (presetMap == nullptr)
        return QorlStatus::nullArgument;

    const juce::ScopedLock scopedLock(lock);
    // Steps learned before the preset must be used up first; applied after `replace`, they would
    // override the preset that was just loaded.
    applyLearnSteps();
    // Built aside and published whole: the dispatch sees the old map or the new one, never a mix.
    ControllerMapSnapshot::Lists lists;
    // The choice is made per controller: any valid preset entry for it hides its whole global
    // list. If the preset maps only controller 7, list 7 comes from the preset and controller 8
    // still gets its global mappings.
    for (int controller = 0; controller < numControllers; ++controller)
    {
        auto& list = lists.lists[controller];
        for (const auto& mapping : *presetMap)
            if (mapping.ccNumber == controller && isParameter(mapping.parameterIndex))
                list.add(mapping);
        if (list.isEmpty())
            list.addArray(globalMappings[controller]);
        // Controllers are visited in ascending order, so a parameter listed under both 7 and 10
        // ends with 10 in the reverse table, while both lists keep their entry.
        for (const auto& mapping : list)
            lists.paramToCC[mapping.parameterIndex] = controller;
    }
    activeMappings.replace(lists);
    return postFromMessageThread(QorlMessageCode::presetMappingLoaded, 0, 0, 0.0f, 0.0f, 0);
}

// Also runs from the constructor, before the pump exists; a virtual call there reaches this
// version even if a derived class overrides it.
int MidiMessageProcessor::LoadGlobalMapping()
{
    const juce::ScopedLock scopedLock(lock);
    applyLearnSteps();
    int skipped = 0;
    const int status = ControllerMapFile::read(supportFolder, globalMappings, skipped);
    if (skipped > 0)
        juce::Logger::writeToLog("MidiMessageProcessor: " + juce::String(skipped)
                                 + " damaged entries of the controller map file were skipped");
    // A failed read leaves the active map untouched.
    if (status != 0)
        return status;

    activeMappings.change([this](ControllerMapSnapshot::Lists& active) {
        for (int controller = 0; controller < numControllers; ++controller)
        {
            for (const auto& mapping : globalMappings[controller])
            {
                active.paramToCC[mapping.parameterIndex] = controller;
                active.lists[controller].add(mapping);
            }
        }
        return true;
    });
    return 0;
}

int MidiMessageProcessor::SaveGlobalMapping()
{
    // The writer needs the catalogue by reference, so without one nothing is written and the
    // existing file stays.
    if (catalogue == nullptr)
        return QorlStatus::nullArgument;
    const juce::ScopedLock scopedLock(lock);
    return ControllerMapFile::write(supportFolder, globalMappings, *catalogue);
}

//==============================================================================
// Lookups [message]

juce::Array<ParameterToMidiCC>* MidiMessageProcessor::getStoreForCCNumber(int controller)
{
    if (!isController(controller))
        return nullptr;
    const juce::ScopedLock scopedLock(lock);
    applyLearnSteps();
    const ControllerMapSnapshot* map = &activeMappings.current();
    // The caller gets a copy owned by the processor, so later map changes cannot pull it away and
    // edits to it do not reach the map. The next call for the same controller refills the same
    // array.
    auto& view = storeViews[controller];
    view.clearQuick();
    view.addArray(map->getList(controller), map->getListSize(controller));
    return &view;
}

// Returns the live list without locking or applying waiting learn steps, so a global mapping
// displaced by learn can still appear here until the next map operation or pump run.
const juce::Array<ParameterToMidiCC>* MidiMessageProcessor::getGlobalMappings(int controller) const noexcept
{
    return isController(controller) ? &globalMappings[controller] : nullptr;
}

int MidiMessageProcessor::getAttachedCCforParamId(int parameterIndex, int& controller)
{
    if (!isParameter(parameterIndex))
    {
        controller = -1;
        return QorlStatus::indexOutOfRange;
    }
    const juce::ScopedLock scopedLock(lock);
    applyLearnSteps();
    // A valid parameter without a controller gives -1 here with status 0, so callers must test the
    // controller as well as the status.
    controller = activeMappings.current().paramToCC[parameterIndex];
    return 0;
}

int MidiMessageProcessor::getAttachedCCforParamId(int parameterIndex, int& controller, float& min, float& max,
                                                  int& kind)
{
    if (!isParameter(parameterIndex))
        return QorlStatus::indexOutOfRange;

    const juce::ScopedLock scopedLock(lock);
    applyLearnSteps();
    const ControllerMapSnapshot& map = activeMappings.current();
    const int attached = map.paramToCC[parameterIndex];
    // The reverse table names the controller, and its list supplies range and kind. The outputs
    // are written only when both are found; on an error they keep the caller's values.
    const ParameterToMidiCC* mapping = isController(attached) ? map.findMapping(attached, parameterIndex) : nullptr;
    if (mapping == nullptr)
        return QorlStatus::noControllerMapping;
    controller = attached;
    min = mapping->min;
    max = mapping->max;
    kind = mapping->mappingKind;
    return 0;
}

int MidiMessageProcessor::getAttachParamIdforCC(int controller, int& parameterIndex, float& min, float& max)
{
    if (!isController(controller))
        return QorlStatus::controllerNumberAbove127;

    const juce::ScopedLock scopedLock(lock);
    applyLearnSteps();
    const ControllerMapSnapshot& map = activeMappings.current();
    // Searches by parameter index, not list order, so the lowest index wins: if controller 7
    // drives 30 and 12, the result is 12 even when 30 was added first.
    for (int candidate = 0; candidate < numParameters; ++candidate)
    {
        if (map.paramToCC[candidate] != controller)
            continue;
        const ParameterToMidiCC* mapping = map.findMapping(controller, candidate);
        if (mapping == nullptr)
            return QorlStatus::noControllerMapping;
        parameterIndex = candidate;
        min = mapping->min;
        max = mapping->max;
        return 0;
    }
    return QorlStatus::noControllerMapping;
}
