// Controller maps and MIDI learn: learn sequences, ranges and kinds with what they announce and
// store, removal, lookups, and preset maps replacing the global map controller by controller.

#include "Engine/MidiProcessorRig.h"
#include "Utils/Qorl_Status.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace
{
// Compares two lists entry by entry and in order. The sizes come first because the loop uses the
// length of actual to index expected. The floats are compared exactly, as a range is passed on and
// not calculated anew; a NaN would therefore never match.
bool sameMappings(const std::vector<ParameterToMidiCC>& actual, const std::vector<ParameterToMidiCC>& expected)
{
    if (actual.size() != expected.size())
        return false;
    for (size_t i = 0; i < actual.size(); ++i)
    {
        const auto& a = actual[i];
        const auto& e = expected[i];
        if (a.parameterIndex != e.parameterIndex || a.ccNumber != e.ccNumber || a.mappingKind != e.mappingKind
            || a.min != e.min || a.max != e.max)
            return false;
    }
    return true;
}

// The order of the two calls matters: switching learn on drops the focus, so a focus set first
// would be lost and the next controller would assign nothing.
void learn(MidiProcessorRig& rig, int parameterIndex)
{
    rig.processor->setMidiLearn(true);
    rig.processor->setCurrentFocusParamId(parameterIndex);
}
} // namespace

// One controller event does two things: it makes a preset mapping with the full range 0..1, and it
// moves the parameter with that same event. A value is divided by 128, so 10 gives 0.078125. The
// value message is there as soon as the call returns, while the news of the assignment arrives
// with deliver.
TEST(MidiLearn, TheNextControllerIsAssignedToTheFocusedParameterAndMovesItAtOnce)
{
    MidiProcessorRig rig;
    learn(rig, 3);
    rig.controller(74, 10);
    EXPECT_TRUE(sameRecords(rig.sync.records, { { MidiCode::controllerValue, 3, 0, 10 / 128.0f } }));
    rig.deliver();
    ASSERT_TRUE(sameRecords(rig.async.records, { { MidiCode::assigned, 3, 74, 0.0f, 1.0f, 1 } }));
    // The upper end of the range is checked on its own through floatValue2.
    EXPECT_EQ(rig.async.records[0].floatValue2, 1.0f);

    // Further values of the same movement only move the parameter.
    rig.clearRecords();
    rig.controller(74, 20);
    rig.deliver();
    EXPECT_TRUE(sameRecords(rig.sync.records, { { MidiCode::controllerValue, 3, 0, 20 / 128.0f } }));
    EXPECT_TRUE(rig.async.records.empty());

    int controller = -1, kind = -1;
    float min = -1.0f, max = -1.0f;
    EXPECT_EQ(rig.processor->getAttachedCCforParamId(3, controller, min, max, kind), 0);
    EXPECT_EQ(controller, 74);
    EXPECT_EQ(kind, ParameterToMidiCC::presetMapping);
    EXPECT_TRUE(rig.storedGlobalMap().empty()) << "learning makes a preset mapping only";
}

// A controller is learned only if learn is on and a parameter was focused after that. Each case
// breaks this in one way, and since controller 74 has no mapping, its event must not even produce
// a value message.
TEST(MidiLearn, NothingIsAssignedWithoutTheSwitchAndAFocus)
{
    struct Case
    {
        const char* name;
        std::function<void(MidiMessageProcessor&)> setUp;
    };
    const std::vector<Case> cases = {
        { "learn off, parameter focused", [](MidiMessageProcessor& p) { p.setCurrentFocusParamId(3); } },
        { "learn on, nothing focused", [](MidiMessageProcessor& p) { p.setMidiLearn(true); } },
        { "switching learn on drops the focus", [](MidiMessageProcessor& p) { p.setCurrentFocusParamId(3); p.setMidiLearn(true); } },
        { "focus outside the catalogue is refused", [](MidiMessageProcessor& p) {
              p.setMidiLearn(true);
              // Parameters run from 0 to 599, so 600 is the first index refused. The refused call
              // must also leave nothing focused, or the controller event below would assign it.
              EXPECT_EQ(p.setCurrentFocusParamId(600), QorlStatus::indexOutOfRange);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MidiProcessorRig rig;
        c.setUp(*rig.processor);
        rig.controller(74, 10);
        rig.deliver();
        EXPECT_TRUE(rig.sync.records.empty());
        EXPECT_TRUE(rig.async.records.empty());
        EXPECT_TRUE(rig.active(74).empty());
    }
    MidiProcessorRig rig;
    // Learn is off and nothing is focused in this rig, so the status can only come from the check
    // of the controller number.
    EXPECT_EQ(rig.processor->attachControllerToPararm(128), QorlStatus::controllerNumberAbove127);
}

// Parameter 3 moves from controller 5 to 7, once from a global and once from a preset mapping.
// Parameter 8 shares controller 5 in the global map and must survive there in both cases.
TEST(MidiLearn, LearningMovesTheParameterOffItsPreviousController)
{
    for (const int previousKind : { 0, 1 })
    {
        SCOPED_TRACE(previousKind == 0 ? "from a global mapping: the global map and its file lose it"
                                       : "from a preset mapping: the global map stays");
        const ParameterToMidiCC previous = mapping(3, 5, previousKind, 0.25f, 0.75f);
        const ParameterToMidiCC unrelated = mapping(8, 5, 0);
        MidiProcessorRig rig(previousKind == 0 ? std::vector<ParameterToMidiCC> { previous, unrelated }
                                               : std::vector<ParameterToMidiCC> { unrelated });
        if (previousKind == 1)
            rig.loadPresetMap({ previous });
        // The set-up may send messages of its own, as loading a preset map does. They are
        // delivered and dropped here, so that only those of the learn step are compared below.
        rig.deliver();
        rig.clearRecords();

        learn(rig, 3);
        rig.controller(7, 0);
        rig.deliver();
        EXPECT_TRUE(sameRecords(rig.async.records, { { MidiCode::removed, 3, 5, 0.0f, 0.0f, previousKind },
                                                     { MidiCode::assigned, 3, 7, 0.0f, 1.0f, 1 } }));
        // The new mapping starts with the full range; the 0.25..0.75 of the previous one is not
        // carried over. It is a preset mapping even where the previous one was global.
        EXPECT_TRUE(sameMappings(rig.active(7), { mapping(3, 7, 1) }));
        // Only parameter 3 is looked for here, because the rest of the list differs: a preset map
        // with an entry on controller 5 hides the global mapping of parameter 8, so that parameter
        // is in force in the first case only.
        for (const auto& m : rig.active(5))
            EXPECT_NE(m.parameterIndex, 3);
        EXPECT_TRUE(sameMappings(rig.storedGlobalMap(), { unrelated }));
        // The global list in memory is checked as well as the file, since either of them could
        // keep the old entry without the other.
        const auto* global = rig.processor->getGlobalMappings(5);
        EXPECT_TRUE(sameMappings({ global->begin(), global->end() }, { unrelated }));
    }
}

// The processor remembers the pair it assigned last, so that further values of one movement do not
// assign it again. If this memory outlived the removal of the mapping, the second turn of
// controller 74 would count as part of the first movement and parameter 3 would stay without a
// controller.
TEST(MidiLearn, ALearnedControllerIsLearnedAgainOnlyAfterARemoval)
{
    MidiProcessorRig rig;
    learn(rig, 3);
    rig.controller(74, 1);
    EXPECT_EQ(rig.processor->removeParamToMidiCCMapping(74, 3), 0);
    learn(rig, 3); // switching learn off and on does not forget the last assignment...
    rig.deliver();
    rig.clearRecords();
    rig.controller(74, 1);
    rig.deliver();
    // ...but the removal did, so the same pair is assigned again.
    EXPECT_TRUE(sameRecords(rig.async.records, { { MidiCode::assigned, 3, 74, 0.0f, 1.0f, 1 } }));
}

// Two learn steps are taken off the message thread and stay pending until deliver. Meanwhile the
// parameters must already behave as if the steps were done: 3 follows controller 74, 4 follows 75,
// and controller 9 no longer moves 4. The lists themselves change only when the message thread
// applies the steps.
TEST(MidiLearn, OnTheAudioThreadStepsAreHandedToTheMessageThreadAndMoveTheirParametersMeanwhile)
{
    // Parameter 4 starts globally mapped to controller 9.
    MidiProcessorRig rig({ mapping(4, 9, 0) });
    learn(rig, 3);
    // Runs one controller event on a thread of its own and waits for it. The processor thus sees a
    // call from outside the message thread, while the events still come one after another and
    // their records have a fixed order.
    auto onAudioThread = [&rig](int controller, int value) {
        std::thread audio([&rig, controller, value] { rig.controller(controller, value); });
        audio.join();
    };
    onAudioThread(74, 64);
    rig.processor->setCurrentFocusParamId(4);
    onAudioThread(75, 32);
    rig.processor->setMidiLearn(false); // touches no map: the steps still wait
    onAudioThread(74, 96);
    onAudioThread(9, 10);  // 4 left controller 9 with its learn step
    // The values are 64 / 128 = 0.5, 32 / 128 = 0.25 and 96 / 128 = 0.75. The fourth event, on
    // controller 9, leaves no record although the global list still holds parameter 4 there.
    EXPECT_TRUE(sameRecords(rig.sync.records, { { MidiCode::controllerValue, 3, 0, 0.5f },
                                                { MidiCode::controllerValue, 4, 0, 0.25f },
                                                { MidiCode::controllerValue, 3, 0, 0.75f } }))
        << "the dispatch lays the waiting steps over the map it reads";
    EXPECT_EQ(rig.processor->getGlobalMappings(9)->size(), 1) << "the audio thread changes no list";
    // This is zero while two steps still wait for the message thread, so steps that merely wait
    // are not what it counts.
    EXPECT_EQ(rig.processor->getNumDeferredLearnSteps(), 0u);

    rig.deliver(); // the message thread applies both steps
    EXPECT_TRUE(sameMappings(rig.active(74), { mapping(3, 74, 1) }));
    EXPECT_TRUE(sameMappings(rig.active(75), { mapping(4, 75, 1) }));
    EXPECT_TRUE(rig.active(9).empty());
    EXPECT_EQ(rig.processor->getGlobalMappings(9)->size(), 0);
    EXPECT_TRUE(rig.storedGlobalMap().empty());
    // The messages follow the order of the steps, and within the second step the removal from
    // controller 9 comes before the new assignment.
    EXPECT_TRUE(sameRecords(rig.async.records, { { MidiCode::assigned, 3, 74, 0.0f, 1.0f, 1 },
                                                 { MidiCode::removed, 4, 9, 0.0f, 0.0f, 0 },
                                                 { MidiCode::assigned, 4, 75, 0.0f, 1.0f, 1 } }));

    // Once applied, the map alone moves them, once each.
    rig.clearRecords();
    // If an applied step were still laid over the map, parameter 4 would be moved twice by this
    // one event.
    onAudioThread(75, 64);
    EXPECT_TRUE(sameRecords(rig.sync.records, { { MidiCode::controllerValue, 4, 0, 0.5f } }));
}

// Every case starts with parameter 3 on controller 74 with the full range, and a refused call must
// leave exactly that. The case with controller 128 and a maximum of 1.5 breaks two rules at once
// and has to report the range, which fixes the order of the checks.
TEST(ControllerRanges, AreCheckedBeforeAnythingChanges)
{
    // Every ordered comparison with NaN is false, so a check that only asks whether min is below 0
    // or max above 1 would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        int controller;
        float min, max;
        int expectedStatus;
    };
    const std::vector<Case> cases = {
        { "max above 1", 74, 0.2f, 1.5f, QorlStatus::controllerRangeOutsideUnit },
        { "min below 0", 74, -0.1f, 0.5f, QorlStatus::controllerRangeOutsideUnit },
        { "NaN", 74, nan, 0.5f, QorlStatus::controllerRangeOutsideUnit },
        { "range checked before the controller", 128, 0.2f, 1.5f, QorlStatus::controllerRangeOutsideUnit },
        { "controller 128", 128, 0.0f, 0.5f, QorlStatus::controllerNumberAbove127 },
        { "negative controller", -1, 0.0f, 0.5f, QorlStatus::controllerNumberAbove127 },
        { "an inverted range is allowed", 74, 0.9f, 0.1f, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MidiProcessorRig rig;
        rig.loadPresetMap({ mapping(3, 74, 1) });
        EXPECT_EQ(rig.processor->setMidiCCToParamMappingRange(c.controller, 3, c.min, c.max), c.expectedStatus);
        const auto expected = c.expectedStatus == 0 ? mapping(3, 74, 1, c.min, c.max) : mapping(3, 74, 1);
        EXPECT_TRUE(sameMappings(rig.active(74), { expected }));
    }
}

// The same change is made to both kinds of mapping, and both take the new range in place and keep
// their kind. They differ in where the change goes: for a preset mapping listeners get a message
// and the file stays empty, for a global one the file is rewritten and no message is sent.
TEST(ControllerRanges, APresetMappingsRangeIsAnnouncedAndAGlobalOnesIsStored)
{
    for (const int kind : { 1, 0 })
    {
        SCOPED_TRACE(kind == 1 ? "preset mapping" : "global mapping");
        MidiProcessorRig rig(kind == 0 ? std::vector<ParameterToMidiCC> { mapping(3, 74, 0) }
                                       : std::vector<ParameterToMidiCC> {});
        if (kind == 1)
            rig.loadPresetMap({ mapping(3, 74, 1) });
        rig.deliver();
        rig.clearRecords();

        EXPECT_EQ(rig.processor->setMidiCCToParamMappingRange(74, 3, 0.25f, 0.5f), 0);
        rig.deliver();
        EXPECT_TRUE(sameMappings(rig.active(74), { mapping(3, 74, kind, 0.25f, 0.5f) }));
        if (kind == 1)
        {
            // The record carries the new minimum, and floatValue2 the new maximum.
            ASSERT_TRUE(sameRecords(rig.async.records, { { MidiCode::rangeChanged, 3, 74, 0.25f, 0.0f, 1 } }));
            EXPECT_EQ(rig.async.records[0].floatValue2, 0.5f);
            EXPECT_TRUE(rig.storedGlobalMap().empty());
        }
        else
        {
            EXPECT_TRUE(rig.async.records.empty()) << "a global range change is stored, not announced";
            EXPECT_TRUE(sameMappings(rig.storedGlobalMap(), { mapping(3, 74, 0, 0.25f, 0.5f) }));
        }
    }
}

// Takes one mapping from the preset map to the global map and back, the last argument being the
// kind it is to have. The file follows: it gains the mapping with kind 0 and loses it again with
// kind 1. The mapping stays on controller 74 throughout.
TEST(ControllerKinds, SwitchingKindMovesAMappingBetweenThePresetAndTheGlobalMap)
{
    MidiProcessorRig rig;
    rig.loadPresetMap({ mapping(3, 74, 1, 0.1f, 0.9f) });
    rig.deliver();
    rig.clearRecords();

    // The arguments' range only travels in the message; the mapping keeps its own.
    EXPECT_EQ(rig.processor->setMidiMappingType(74, 3, 0.3f, 0.4f, 0), 0);
    rig.deliver();
    EXPECT_TRUE(sameMappings(rig.active(74), { mapping(3, 74, 0, 0.1f, 0.9f) }));
    EXPECT_TRUE(sameMappings(rig.storedGlobalMap(), { mapping(3, 74, 0, 0.1f, 0.9f) }));
    ASSERT_TRUE(sameRecords(rig.async.records, { { MidiCode::kindChanged, 3, 74, 0.3f, 0.0f, 0 } }));
    EXPECT_EQ(rig.async.records[0].floatValue2, 0.4f);

    rig.clearRecords();
    EXPECT_EQ(rig.processor->setMidiMappingType(74, 3, 0.1f, 0.9f, 1), 0);
    rig.deliver();
    EXPECT_TRUE(sameMappings(rig.active(74), { mapping(3, 74, 1, 0.1f, 0.9f) }));
    EXPECT_TRUE(rig.storedGlobalMap().empty());
    EXPECT_TRUE(sameRecords(rig.async.records, { { MidiCode::kindChanged, 3, 74, 0.1f, 0.0f, 1 } }));

    EXPECT_EQ(rig.processor->setMidiMappingType(128, 3, 0.0f, 1.0f, 0), QorlStatus::controllerNumberAbove127);
}

// Each case gives the two maps, one removal and what must follow in three places: the messages,
// the mappings in force and the file. A pair that does not exist is no error: the call returns 0
// and sends nothing, whereas a controller or parameter out of range gets a status of its own. The
// message carries the kind that the removed mapping had.
TEST(ControllerMaps, RemovalTakesTheFirstMappingAndTellsItsKind)
{
    struct Case
    {
        const char* name;
        std::vector<ParameterToMidiCC> global, preset;
        int controller, parameter;
        int expectedStatus;
        std::vector<BusRecord> expectedMessages;
        std::vector<ParameterToMidiCC> expectedActive, expectedStored;
    };
    const std::vector<Case> cases = {
        { "no such mapping", {}, { mapping(3, 74, 1) }, 74, 4, 0, {}, { mapping(3, 74, 1) }, {} },
        { "a preset mapping", {}, { mapping(3, 74, 1), mapping(4, 74, 1) }, 74, 3, 0,
          { { MidiCode::removed, 3, 74, 0.0f, 0.0f, 1 } }, { mapping(4, 74, 1) }, {} },
        { "a global mapping also leaves the file", { mapping(3, 74, 0), mapping(5, 74, 0) }, {}, 74, 3, 0,
          { { MidiCode::removed, 3, 74, 0.0f, 0.0f, 0 } }, { mapping(5, 74, 0) }, { mapping(5, 74, 0) } },
        { "controller outside 0..127", {}, { mapping(3, 74, 1) }, 200, 3, QorlStatus::controllerNumberAbove127, {},
          { mapping(3, 74, 1) }, {} },
        { "parameter outside 0..599", {}, { mapping(3, 74, 1) }, 74, 600, QorlStatus::indexOutOfRange, {},
          { mapping(3, 74, 1) }, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MidiProcessorRig rig(c.global);
        // Cases without a preset map run on the global map just as the processor loaded it.
        if (!c.preset.empty())
            rig.loadPresetMap(c.preset);
        rig.deliver();
        rig.clearRecords();
        EXPECT_EQ(rig.processor->removeParamToMidiCCMapping(c.controller, c.parameter), c.expectedStatus);
        rig.deliver();
        EXPECT_TRUE(sameRecords(rig.async.records, c.expectedMessages));
        // Controller 74 is looked at even where the call names controller 200, to show that a
        // refused removal touches no other list.
        EXPECT_TRUE(sameMappings(rig.active(74), c.expectedActive));
        EXPECT_TRUE(sameMappings(rig.storedGlobalMap(), c.expectedStored));
    }
}

TEST(ControllerMaps, LookupsFindControllerRangeAndKind)
{
    // Parameter 9 is mapped twice: the higher controller is its controller.
    MidiProcessorRig rig;
    // The two mappings of parameter 9 have different ranges, so the 0.5 and 0.25 read below prove
    // that the range comes from the same mapping as the controller. The inverted range must come
    // back as it is, not sorted.
    rig.loadPresetMap({ mapping(9, 20, 1, 0.5f, 0.25f), mapping(9, 10, 1), mapping(12, 10, 1, 0.1f, 0.2f) });

    int controller = -2;
    EXPECT_EQ(rig.processor->getAttachedCCforParamId(9, controller), 0);
    EXPECT_EQ(controller, 20);
    EXPECT_EQ(rig.processor->getAttachedCCforParamId(13, controller), 0);
    EXPECT_EQ(controller, -1);
    EXPECT_EQ(rig.processor->getAttachedCCforParamId(600, controller), QorlStatus::indexOutOfRange);

    int kind = -1;
    float min = -1.0f, max = -1.0f;
    EXPECT_EQ(rig.processor->getAttachedCCforParamId(9, controller, min, max, kind), 0);
    EXPECT_EQ(controller, 20);
    EXPECT_EQ(min, 0.5f);
    EXPECT_EQ(max, 0.25f);
    EXPECT_EQ(kind, 1);
    // The two lookups treat an unmapped parameter differently: the short one above returns 0 and
    // sets the controller to -1, while this one returns a status, since there is neither a range
    // nor a kind to give.
    EXPECT_EQ(rig.processor->getAttachedCCforParamId(13, controller, min, max, kind), QorlStatus::noControllerMapping);
    EXPECT_EQ(rig.processor->getAttachedCCforParamId(-1, controller, min, max, kind), QorlStatus::indexOutOfRange);

    int parameter = -1;
    EXPECT_EQ(rig.processor->getAttachParamIdforCC(10, parameter, min, max), 0);
    EXPECT_EQ(parameter, 12) << "parameter 9's controller is 20, so 12 is the lowest on 10";
    EXPECT_EQ(min, 0.1f);
    EXPECT_EQ(rig.processor->getAttachParamIdforCC(11, parameter, min, max), QorlStatus::noControllerMapping);
    EXPECT_EQ(rig.processor->getAttachParamIdforCC(128, parameter, min, max), QorlStatus::controllerNumberAbove127);
    EXPECT_EQ(rig.processor->getStoreForCCNumber(128), nullptr);
}

// The choice is made for each controller: one with a usable preset entry gets the preset's
// mappings alone, the others keep the global ones. With parameter 30 on controller 1, parameters
// 10 and 11 are no longer in force there, while 20 stays on controller 2. Entries that are left
// out do not count, so parameter 700 on controller 2 does not displace 20.
TEST(PresetMaps, ReplaceTheGlobalMappingsOfTheirControllersOnly)
{
    const std::vector<ParameterToMidiCC> global = { mapping(10, 1, 0), mapping(11, 1, 0), mapping(20, 2, 0) };
    struct Case
    {
        const char* name;
        std::vector<ParameterToMidiCC> preset;
        std::vector<ParameterToMidiCC> expectedOn1, expectedOn2;
    };
    const std::vector<Case> cases = {
        { "one preset entry on controller 1", { mapping(30, 1, 1) }, { mapping(30, 1, 1) }, { mapping(20, 2, 0) } },
        { "an empty preset map installs the global map", {}, { mapping(10, 1, 0), mapping(11, 1, 0) }, { mapping(20, 2, 0) } },
        { "entries naming no controller or no parameter are left out",
          { mapping(31, 200, 1), mapping(700, 2, 1), mapping(-1, 2, 1) },
          { mapping(10, 1, 0), mapping(11, 1, 0) }, { mapping(20, 2, 0) } },
        { "entries are copied with their kind and range", { mapping(32, 2, 0, 0.5f, 0.0f) },
          { mapping(10, 1, 0), mapping(11, 1, 0) }, { mapping(32, 2, 0, 0.5f, 0.0f) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MidiProcessorRig rig(global);
        rig.loadPresetMap({ mapping(40, 1, 1) }); // a previous preset's map is replaced whole
        rig.deliver();
        rig.clearRecords();
        rig.loadPresetMap(c.preset);
        EXPECT_TRUE(sameMappings(rig.active(1), c.expectedOn1));
        EXPECT_TRUE(sameMappings(rig.active(2), c.expectedOn2));
        int controller = 0;
        // Parameter 40 came with the earlier preset map and is in none of the later ones, so its
        // controller must be back at -1 and not still be 1.
        rig.processor->getAttachedCCforParamId(40, controller);
        EXPECT_EQ(controller, -1) << "every parameter starts without a controller";
        rig.deliver();
        // Loading is announced by one message for the whole map, however many mappings it holds.
        EXPECT_TRUE(sameRecords(rig.async.records, { { MidiCode::presetMapLoaded, 0, 0 } }));

        rig.clearRecords();
        rig.controller(1, 64);
        // One event gives one value message per mapping in force: one in the first case, where the
        // preset replaced two mappings by one, and two in the others.
        EXPECT_EQ(rig.sync.records.size(), c.expectedOn1.size()) << "the dispatch walks the new lists";
    }
    MidiProcessorRig rig(global);
    // A null map is refused before anything is replaced, so both global mappings of controller 1
    // stay in force.
    EXPECT_EQ(rig.processor->loadPresetMapping(nullptr), QorlStatus::nullArgument);
    EXPECT_EQ(rig.active(1).size(), 2u);
}
