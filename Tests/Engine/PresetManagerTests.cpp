// The preset manager over the real engine: the load sequence and its results, program change with
// bank select, saves that never lose the old file, the per-preset controller assignments the MIDI
// processor reports, stepping through the browser's list and the modified mark.

#include "Common/Presets/Vemlo_PresetData.h"
#include "Engine/PresetRig.h"
#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "Presets/Qorl_PresetXml.h"
#include "Presets/Qorl_SafeFileWriter.h"
#include "Presets/Qorl_SlotListener.h"
#include "Support/SoundProbes.h"
#include "Utils/Qorl_Status.h"

#include <gtest/gtest.h>

#include <thread>

using namespace presets;

namespace
{
/** Cable reports of the synthesizer and slot calls of the manager, in one journal. */
struct EngineJournal : QorlMessageListener, SlotListener
{
    // Registered as a synchronous listener, so a cable report lands in the journal while
    // loadPreset is still running. Message codes other than the two cable ones are passed over
    // without an entry.
    int handleQorlMessage(const QorlMessage* message) override
    {
        if (message->messageCode == QorlMessageCode::userCableMade)
            entries.push_back("made");
        else if (message->messageCode == QorlMessageCode::userCableRemoved)
            entries.push_back("removed");
        return 0;
    }
    void SlotStateChanged(int slot, int, bool) override { entries.push_back("slot " + std::to_string(slot)); }
    // The load test also points the processor's and the code recorder's journals here, so one
    // comparison checks the order across cables, slots, suspend calls and codes.
    std::vector<std::string> entries;
};

/** The default sound with only its first `cables` cables, envelope 1's attack and a controller
    assignment of the filter frequency. */
std::unique_ptr<juce::XmlElement> soundDocument(int cables, float attack, int controller = -1)
{
    auto document = PresetData::createDefaultDocument();
    // Every call gives its document an identifier of its own; otherwise presets built from the
    // same default sound could not be told apart by it.
    document->getChildByName("info")->setAttribute("UID", juce::Uuid().toString());
    int seen = 0;
    // The loop has no step of its own because the body may delete `child`. The count goes up for
    // connections only: with `cables` = 1 the first gives 1 > 1 and stays, the second gives 2 > 1
    // and goes.
    for (auto* child = document->getFirstChildElement(); child != nullptr;)
    {
        // Must be read before the removal below, which deletes the element and with it the link to
        // its neighbour.
        auto* next = child->getNextElement();
        if (child->hasTagName("connection") && ++seen > cables)
            document->removeChildElement(child, true);
        else if (child->hasTagName("module") && child->getStringAttribute("name") == "AdsrEnvelope" &&
                 child->getStringAttribute("number") == "1")
            child->setAttribute("Attack", QorlPresetXml::realText(attack));
        child = next;
    }
    // Controller 0 is a valid number, so -1 stands for no assignment.
    if (controller >= 0)
    {
        // The assignment names its parameter by module type, kind, instance and parameter name.
        // The load test expects this to resolve to parameter id 127.
        auto* map = document->createNewChildElement("map");
        map->setAttribute("type", "Voice");
        map->setAttribute("kind", "SingleFilter");
        map->setAttribute("instance", 1);
        map->setAttribute("param", "Freq");
        map->setAttribute("cc", controller);
    }
    return document;
}

// For controller messages the first two integers are the parameter id and the controller number,
// the floats are the range's ends, and the third integer is the mapping kind.
void fill(QorlMessage& m, int code, int i1, int i2, float f1, float f2, int i3)
{
    m.messageCode = code;
    m.intValue1 = i1;
    m.intValue2 = i2;
    m.floatValue1 = f1;
    m.floatValue2 = f2;
    m.intValue3 = i3;
}

// The result of the read is ignored: a missing file gives an empty block, not a failure.
juce::MemoryBlock bytesOf(const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData(data);
    return data;
}

// Undoes the container that PresetRig::writePreset puts around a document, so tests compare XML
// and not packed bytes.
std::unique_ptr<juce::XmlElement> documentOf(const juce::File& file)
{
    const juce::MemoryBlock data = bytesOf(file);
    return QorlUtils::getXmlFromBinary(data.getData(), static_cast<int>(data.getSize()));
}

float peakOf(const std::vector<float>& x, size_t from, size_t to)
{
    return probes::peak(x, from, to);
}
} // namespace

// The load results checked here are 4 for a preset loaded from its file, 7 for one that is already
// current, and 5 when no preset file was loaded.
TEST(PresetManager, LoadsALibraryPresetInTheLoadSequence)
{
    PresetRig rig;
    // The two sounds differ in cables, attack and controller, so each stage of the load leaves a
    // trace: six cables go, one comes, parameter 3 becomes 0.3 and controller 74 gets attached.
    rig.writePreset("Factory", "Alpha", *soundDocument(6, 0.149f));
    const juce::File beta = rig.writePreset("Factory", "Beta", *soundDocument(1, 0.3f, 74));
    // The files must be in place before this call, which fills the library and loads its first
    // preset. The listeners are added afterwards so that this first load stays out of the journal.
    rig.manager.initialize();
    ASSERT_EQ(rig.manager.getCurrentPreset()->name, "Alpha");

    std::vector<std::string> journal;
    EngineJournal engine;
    rig.engine.synth().addQorlSyncListener(&engine);
    rig.manager.addSlotListener(&engine);
    PresetCodeRecorder codes;
    rig.manager.addPresetManagerListener(&codes);
    rig.processor.journal = &engine.entries;
    codes.journal = &engine.entries;

    // This marks Alpha's record. After the load the current record is Beta's, which must come up
    // unmarked.
    rig.manager.getCurrentPreset()->modified = true;
    EXPECT_EQ(rig.manager.loadPreset(1), 4);
    // The whole sequence is 28 entries: suspend, 6 cables removed, 17 slots, 1 cable made, 2
    // codes, resume. The comparison is exact, so an extra, missing or swapped call fails.
    std::vector<std::string> expected { "suspend" };
    expected.insert(expected.end(), 6, "removed");
    // Slots 7 and 16 are absent from the expected calls; a report for either would fail the
    // comparison.
    for (const int slot : { 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19 })
        expected.push_back("slot " + std::to_string(slot));
    // The new cable comes after the slots are set, and processing resumes only once the listeners
    // have had both codes.
    expected.insert(expected.end(), { "made", "code 2", "code 9", "resume" });
    EXPECT_EQ(engine.entries, expected);
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "Beta");
    EXPECT_FALSE(rig.manager.getCurrentPreset()->modified);
    EXPECT_FLOAT_EQ(rig.value(3), 0.3f);
    // Starts at -1 so that a lookup which finds nothing, and leaves the variable alone, cannot
    // pass for 74.
    int controller = -1;
    rig.engine.midi->getAttachedCCforParamId(127, controller);
    EXPECT_EQ(controller, 74); // the record's map is the MIDI processor's now

    engine.entries.clear();
    EXPECT_EQ(rig.manager.loadPreset(1), 7); // already current: nothing at all
    EXPECT_TRUE(engine.entries.empty());

    // Beta is current at this point, and loading it again would return 7 whatever its file holds.
    // Alpha is loaded first so that the next attempt really reaches the damaged file.
    beta.replaceWithText("damaged");
    EXPECT_EQ(rig.manager.loadPreset(0), 4);
    engine.entries.clear();
    EXPECT_EQ(rig.manager.loadPreset(1), 5); // no document: nothing changes (no code either)
    EXPECT_TRUE(engine.entries.empty());
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "Alpha");
    EXPECT_EQ(rig.engine.synth().getNumUserCables(), 6);
    // The same detour for a missing file: the new unsaved preset takes Alpha's place as the
    // current one, so position 0 is not answered with 7.
    rig.bankFolder("Factory").getChildFile("Alpha.vpf").deleteFile();
    rig.manager.createNewPreset();
    engine.entries.clear();
    EXPECT_EQ(rig.manager.loadPreset(0), 5); // no file
    EXPECT_TRUE(engine.entries.empty());
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "untitled");

    // The unsaved preset is not in the library list, which still holds two records at 0 and 1; 2
    // is therefore the first position past the end.
    EXPECT_EQ(rig.manager.loadPreset(2), 5); // past the end: a new preset
    EXPECT_TRUE(rig.manager.isCurrentPresetUnsaved());
    EXPECT_EQ(rig.manager.loadPresetFromFilteredList(rig.manager.getFilteredListSize()), 5);
    EXPECT_EQ(codes.codes.back(), 2);
    // Locals are destroyed in reverse order, so the journal goes before the rig. The synthesizer
    // and the manager must let go of it first.
    rig.engine.synth().removeQorlSyncListener(&engine);
    rig.manager.removeSlotListener(&engine);
}

// Both presets hold the same sound, so a drop in level after the load comes from the fade and not
// from a quieter preset.
TEST(PresetManager, ALoadFadesTheOutputAndStopsThePlayingNotes)
{
    PresetRig rig;
    rig.writePreset("Factory", "Alpha", *soundDocument(6, 0.149f));
    rig.writePreset("Factory", "Beta", *soundDocument(6, 0.149f));
    rig.manager.initialize();
    auto& instrument = rig.engine.instrument;
    instrument.noteOn(57);
    // The peak is taken from sample 24000 on, which leaves out the note's onset.
    const float held = probes::peak(instrument.renderSeconds(1.0).left, 24000);
    // The later limits are fractions of `held` and would mean nothing if the note had never
    // sounded.
    ASSERT_GT(held, 0.02f);

    // The control case: the last 32 of 128 samples keep more than half the held level when nothing
    // is loaded. The same window is measured after the real load.
    EXPECT_EQ(rig.manager.loadPreset(0), 7); // no load, no fade
    EXPECT_GT(peakOf(instrument.render(128).left, 96, 128), 0.5f * held);

    EXPECT_EQ(rig.manager.loadPreset(1), 4);
    const auto after = instrument.render(128);
    EXPECT_LT(peakOf(after.left, 96, 128), 0.3f * held); // the ramp is near its end
    EXPECT_TRUE(probes::allFinite(after.left));
    // The notes were stopped (the arpeggiator forgets the held keys); the next key plays.
    EXPECT_LT(probes::peak(instrument.renderSeconds(1.0).left, 24000), 1e-4f);
    instrument.noteOn(57);
    EXPECT_GT(probes::peak(instrument.renderSeconds(1.0).left, 24000), 0.5f * held);
}

// The position is bank * 128 + program, counted in the library's name order across all banks.
TEST(PresetManager, ProgramChangeLoadsThePositionOfBankSelectAndProgram)
{
    PresetRig rig;
    // The zero-padded names make name order equal to number order, so position n holds Pn.
    // Spreading the files over two banks shows that the position is not counted within a bank:
    // P133 lies in B, yet is found at 133.
    for (int i = 0; i < 200; ++i)
        rig.writePreset(i % 3 == 0 ? "A" : "B", juce::String::formatted("P%03d", i), *presetDocument());
    rig.manager.initialize();
    rig.manager.createNewPreset();

    const auto programChange = [&rig](int bank, int program)
    {
        juce::MidiBuffer midi;
        // Controller 0 is bank select. It stands one sample before the program change, which has
        // to find the bank already set.
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 0, bank), 0);
        midi.addEvent(juce::MidiMessage::programChange(1, program), 1);
        float left[32], right[32];
        rig.engine.processBlock(midi, left, right, 32);
        rig.engine.dispatchPendingMessages(); // the MIDI processor's messages reach the manager
    };
    // 1 * 128 + 5 = 133.
    programChange(1, 5);
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "P133");
    EXPECT_FALSE(rig.manager.isCurrentPresetUnsaved()); // the unsaved preset was replaced
    programChange(2, 0);                                // position 256: no such preset
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "P133");
    // 0 * 128 + 127 = 127. Bank 0 has to be sent, because bank 2 was the last one selected.
    programChange(0, 127);
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "P127");
    EXPECT_EQ(rig.manager.getCurrentPreset()->programNumber, 127);
}

// Follows one pair, parameter 127 and controller 74, through the current record and its file. The
// two are checked separately because most changes reach only the record until a save.
TEST(PresetManager, KeepsThePerPresetControllerAssignmentsTheMidiProcessorReports)
{
    PresetRig rig;
    const juce::File file = rig.writePreset("Factory", "Alpha", *soundDocument(6, 0.149f));
    rig.manager.initialize();
    // Used only while Alpha stays current; after createNewPreset the record is fetched again.
    QorlPreset& record = *rig.manager.getCurrentPreset();
    // Calls the manager's handler directly, without the MIDI processor or its message queue, so
    // each effect can be checked on the next line.
    const auto post = [&rig](int code, int kind, float min = 0.0f, float max = 1.0f)
    {
        QorlMessage m;
        fill(m, code, 127, 74, min, max, kind);
        rig.manager.handleQorlMessage(&m);
    };
    // Reads the file afresh on each call, so it counts what is stored and not what the record
    // holds. Alpha is written without an assignment, so the count starts at 0.
    const auto storedAssignments = [&file]
    {
        int maps = 0;
        const auto document = documentOf(file);
        for (const auto* child : document->getChildIterator())
            maps += child->hasTagName("map") ? 1 : 0;
        return maps;
    };

    post(QorlMessageCode::controllerAssigned, ParameterToMidiCC::globalMapping);
    EXPECT_TRUE(record.ccAssigns.isEmpty()); // a global assignment is not the preset's
    post(QorlMessageCode::controllerAssigned, ParameterToMidiCC::presetMapping);
    // Changes the range of the entry just added, from 0..1 to 0.2..0.6, and must not add a second
    // entry.
    post(QorlMessageCode::controllerRangeChanged, ParameterToMidiCC::presetMapping, 0.2f, 0.6f);
    ASSERT_EQ(record.ccAssigns.size(), 1);
    EXPECT_FLOAT_EQ(record.ccAssigns[0].min, 0.2f);
    EXPECT_EQ(storedAssignments(), 0); // changes reach the file with the next save
    ASSERT_EQ(rig.manager.saveCurrentPreset(), 0);
    EXPECT_EQ(storedAssignments(), 1);

    // The assignment leaves the preset. A copy left in the file would come back with the next
    // load, hence the write without waiting for a save.
    post(QorlMessageCode::mappingKindChanged, ParameterToMidiCC::globalMapping);
    EXPECT_TRUE(record.ccAssigns.isEmpty());
    EXPECT_EQ(storedAssignments(), 0); // written at once
    post(QorlMessageCode::mappingKindChanged, ParameterToMidiCC::presetMapping);
    EXPECT_EQ(record.ccAssigns.size(), 1);
    EXPECT_EQ(storedAssignments(), 0); // not written
    post(QorlMessageCode::controllerRemoved, ParameterToMidiCC::presetMapping);
    EXPECT_TRUE(record.ccAssigns.isEmpty());

    // An unsaved preset is never saved by a kind change.
    rig.manager.createNewPreset();
    post(QorlMessageCode::controllerAssigned, ParameterToMidiCC::presetMapping);
    // The same change that made Alpha's file be rewritten above. Here only the record may change,
    // since no file exists yet and none may appear.
    post(QorlMessageCode::mappingKindChanged, ParameterToMidiCC::globalMapping);
    EXPECT_TRUE(rig.manager.getCurrentPreset()->ccAssigns.isEmpty());
    EXPECT_FALSE(rig.bankFolder("User").getChildFile("untitled.vpf").exists());
}

TEST(PresetManager, SavesAndSavesAsWithoutTouchingOtherPresets)
{
    PresetRig rig;
    const juce::File alpha = rig.writePreset("Factory", "Alpha", *soundDocument(6, 0.149f));
    rig.writePreset("Factory", "Zulu", *soundDocument(6, 0.149f));
    rig.manager.initialize();
    PresetCodeRecorder codes;
    rig.manager.addPresetManagerListener(&codes);

    // Setting the engine directly does not mark the preset, so the mark is set by hand on the next
    // line.
    rig.set(3, 0.6f);
    rig.manager.getCurrentPreset()->modified = true;
    ASSERT_EQ(rig.manager.saveCurrentPreset(), 0);
    EXPECT_FALSE(rig.manager.getCurrentPreset()->modified);
    EXPECT_EQ(codes.codes, std::vector<int> { 2 });
    // Built from the engine's present state and compared with the file. The `false` below makes
    // the order of attributes count too.
    juce::XmlElement expected("Vemlo_Preset");
    rig.manager.getXmlForCurrentPreset(rig.manager.getCurrentPreset(), expected);
    EXPECT_TRUE(documentOf(alpha)->isEquivalentTo(&expected, false));

    const juce::MemoryBlock alphaBytes = bytesOf(alpha);
    // The sound now differs from Alpha's file, so a save that wrote to the old preset would change
    // its bytes.
    rig.set(3, 0.1f);
    ASSERT_EQ(rig.manager.saveAsCurrentPreset("Mike", "Factory"), 0);
    EXPECT_EQ(bytesOf(alpha), alphaBytes); // the old preset keeps its file and record
    EXPECT_EQ(rig.listedNames().joinIntoString(","), "Alpha,Mike,Zulu");
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "Mike");
    EXPECT_NE(rig.manager.getCurrentPreset()->uid, (*rig.manager.getPresetList())[0]->uid);
    EXPECT_EQ((*rig.manager.getPresetList())[2]->programNumber, 2); // Zulu moved up
    // A plain save sends code 2 alone. Saving under a new name changes the list and sends 1 before
    // 2, as a deletion does.
    EXPECT_EQ(codes.codes, (std::vector<int> { 2, 1, 2 }));
    EXPECT_TRUE(rig.bankFolder("Factory").getChildFile("Mike.vpf").existsAsFile());

    // An unsaved preset saved under a name joins the library.
    rig.manager.createNewPreset();
    ASSERT_EQ(rig.manager.saveAsCurrentPreset("New One", "User"), 0);
    EXPECT_FALSE(rig.manager.isCurrentPresetUnsaved());
    EXPECT_EQ(rig.manager.getPresetList()->size(), 4);
}

TEST(PresetManager, RefusesPresetNamesThatCouldLeaveTheirBank)
{
    PresetRig rig;
    rig.writePreset("Factory", "Alpha", *soundDocument(6, 0.149f));
    rig.manager.initialize();
    // Pairs of name and bank. "Fine" with a bad bank shows that the bank is checked as well as the
    // name; "Lead 2.0" is refused for its dot although it names no other folder.
    const std::pair<const char*, const char*> refused[] = {
        { "", "Factory" },    { "..", "Factory" },       { "../Escaped", "Factory" },
        { "a/b", "Factory" }, { "Lead 2.0", "Factory" }, { "Fine", "" },
        { "Fine", ".." },     { "Fine", "../.." }
    };
    for (const auto& [name, bank] : refused)
        EXPECT_EQ(rig.manager.saveAsCurrentPreset(name, bank), QorlStatus::nameRefused) << name << " in " << bank;
    EXPECT_EQ(rig.manager.getPresetList()->size(), 1);
    // Searches the whole home folder, not just the banks, so a file that landed above the presets
    // folder is found too.
    juce::Array<juce::File> everything;
    rig.home.folder().findChildFiles(everything, juce::File::findFiles, true);
    EXPECT_EQ(everything.size(), 1) << everything[1].getFullPathName(); // Alpha.vpf only
}

// Covers a save over an existing file and a save under a new name, both with the temporary file
// blocked.
TEST(PresetManager, AFailedSaveLeavesTheOldFileWholeAndReportsIt)
{
    PresetRig rig;
    const juce::File alpha = rig.writePreset("Factory", "Alpha", *soundDocument(6, 0.149f));
    rig.manager.initialize();
    const juce::MemoryBlock before = bytesOf(alpha);
    // A folder where the temporary file would go: holds for a root user too.
    ASSERT_TRUE(QorlSafeFileWriter::temporaryFileFor(alpha).createDirectory().wasOk());

    // Makes the engine differ from the file, so that even a partial write would show in the byte
    // comparison.
    rig.set(3, 0.9f);
    rig.manager.getCurrentPreset()->modified = true;
    EXPECT_EQ(rig.manager.saveCurrentPreset(), QorlStatus::fileNotWritable);
    EXPECT_EQ(bytesOf(alpha), before);
    // The change is still not on disk, so the mark has to stay.
    EXPECT_TRUE(rig.manager.getCurrentPreset()->modified);

    // Only the temporary name is blocked and Beta.vpf itself is free, so the check below also
    // shows that the writer does not fall back to writing the target directly.
    const juce::File blocked = rig.bankFolder("Factory").getChildFile("Beta.vpf");
    ASSERT_TRUE(QorlSafeFileWriter::temporaryFileFor(blocked).createDirectory().wasOk());
    EXPECT_EQ(rig.manager.saveAsCurrentPreset("Beta", "Factory"), QorlStatus::fileNotWritable);
    EXPECT_EQ(rig.manager.getPresetList()->size(), 1); // no record for a preset without file
    EXPECT_FALSE(blocked.exists());
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "Alpha");
}

TEST(PresetManager, StepsThroughTheFilteredListAndStopsAtItsEnds)
{
    PresetRig rig;
    for (const char* name : { "A", "B", "C" })
        rig.writePreset(juce::String(name) == "B" ? "Other" : "Factory", name, *presetDocument());
    rig.manager.initialize();
    const auto current = [&rig] { return rig.manager.getCurrentPreset()->name; };
    ASSERT_EQ(current(), "A");
    rig.manager.selectPreviousPreset();
    EXPECT_EQ(current(), "A");
    rig.manager.selectNextPreset();
    EXPECT_EQ(current(), "B");
    // The first step goes from B to C, the second finds no next preset and stays.
    rig.manager.selectNextPreset();
    rig.manager.selectNextPreset();
    EXPECT_EQ(current(), "C");
    // The filtered list is now A and C, so one step back from C passes over B.
    rig.manager.addBankFilter("Factory");
    rig.manager.selectPreviousPreset();
    EXPECT_EQ(current(), "A"); // B is not shown
    rig.manager.removeBankFilter("Factory");
    rig.manager.addBankFilter("Other");
    rig.manager.selectNextPreset(); // the current preset is not shown: nothing
    EXPECT_EQ(current(), "A");
    EXPECT_EQ(rig.manager.getCurrentPresetNumberinFilterPresetList(), -1);
}

TEST(PresetManager, NewAndDeletedPresets)
{
    PresetRig rig;
    rig.writePreset("Factory", "A", *presetDocument());
    const juce::File b = rig.writePreset("Factory", "B", *presetDocument());
    // Before initialize there is no current preset to delete.
    EXPECT_EQ(rig.manager.deleteCurrentPreset(), -1); // none yet
    rig.manager.initialize();

    PresetCodeRecorder codes;
    rig.manager.addPresetManagerListener(&codes);
    rig.manager.createNewPreset();
    EXPECT_EQ(codes.codes, std::vector<int> { 2 });
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "untitled");
    EXPECT_EQ(rig.manager.getCurrentPreset()->bank, "User");
    // The document of A has no connections, so these six cables come from the new preset.
    EXPECT_EQ(rig.engine.synth().getNumUserCables(), 6); // the default sound
    // Dropping an unsaved preset returns to the library; A's record and file stay.
    EXPECT_EQ(rig.manager.deleteCurrentPreset(), 0);
    EXPECT_FALSE(rig.manager.isCurrentPresetUnsaved());
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "A");

    rig.manager.loadPreset(1);
    EXPECT_EQ(rig.manager.deleteCurrentPreset(), 0);
    EXPECT_FALSE(b.exists());
    EXPECT_EQ(rig.listedNames().joinIntoString(","), "A");
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "A");
}

// All three of identifier, bank and name must match. A mismatch in one returns noSuchPreset and
// sends no code.
TEST(PresetManager, DeletesThePresetItsIdBankAndNameNameWhateverIsCurrent)
{
    PresetRig rig;
    rig.writePreset("Factory", "A", *presetDocument());
    const juce::File b = rig.writePreset("Factory", "B", *presetDocument());
    rig.writePreset("Factory", "C", *presetDocument());
    rig.manager.initialize();
    rig.manager.loadPreset(2);
    // A copy, because the record in the list goes away with the deletion while its fields are used
    // again afterwards.
    const QorlPreset named = *rig.manager.getPresetList()->getUnchecked(1);

    PresetCodeRecorder codes;
    rig.manager.addPresetManagerListener(&codes);
    EXPECT_EQ(rig.manager.deletePreset(named.uid, named.bank, "Other"), QorlStatus::noSuchPreset);
    EXPECT_EQ(rig.manager.deletePreset(juce::Uuid(), named.bank, named.name), QorlStatus::noSuchPreset);
    EXPECT_TRUE(codes.codes.empty());

    EXPECT_EQ(rig.manager.deletePreset(named.uid, named.bank, named.name), 0);
    EXPECT_FALSE(b.exists());
    EXPECT_EQ(rig.listedNames().joinIntoString(","), "A,C");
    EXPECT_EQ(rig.filteredNames().joinIntoString(","), "A,C");
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "C"); // the sound stays
    // C moved from position 2 to 1 when B went, and its program number follows.
    EXPECT_EQ(rig.manager.getCurrentPreset()->programNumber, 1);
    EXPECT_EQ(codes.codes, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(rig.manager.deletePreset(named.uid, named.bank, named.name), QorlStatus::noSuchPreset);

    // The current one, saved or not, goes as deleteCurrentPreset would take it.
    const QorlPreset current = *rig.manager.getCurrentPreset();
    EXPECT_EQ(rig.manager.deletePreset(current.uid, current.bank, current.name), 0);
    EXPECT_EQ(rig.listedNames().joinIntoString(","), "A");
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "A");
    rig.manager.createNewPreset();
    const QorlPreset unsaved = *rig.manager.getCurrentPreset();
    EXPECT_EQ(rig.manager.deletePreset(unsaved.uid, unsaved.bank, unsaved.name), 0);
    EXPECT_FALSE(rig.manager.isCurrentPresetUnsaved());
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "A");
    rig.manager.removePresetManagerListener(&codes);
}

// A change counts as the player's when it differs enough from the engine's value; small
// differences are taken for echoes of a value the engine already has.
TEST(PresetManager, OnlyThePlayersOwnChangesMarkTheSoundModified)
{
    PresetRig rig;
    rig.writePreset("Factory", "Alpha", *soundDocument(6, 0.149f));
    rig.manager.initialize();
    PresetCodeRecorder codes;
    rig.manager.addPresetManagerListener(&codes);
    const QorlPreset& record = *rig.manager.getCurrentPreset();
    const auto engineValue = [&rig](int index) { return rig.value(index); };

    // Echoes: a knob snapping 0.149 to its grid, a stepped coarse tune sent back on its step.
    rig.manager.parameterChangedByPlayer(3, 0.15f);
    rig.manager.parameterChangedByPlayer(57, engineValue(57) + 0.004f);
    // 24.5 / 48 is about 0.5104, half a step above 24 / 48 = 0.5. The difference of 0.0104 is
    // larger than the other echoes here and still must not mark.
    rig.set(57, 24.5f / 48.0f);
    rig.manager.parameterChangedByPlayer(57, 0.5f); // a hundredth away, on the same semitone
    rig.manager.getRandomizeSettings().rangeSources = 0.5f;
    rig.manager.randomize(); // the randomizer does not mark either
    EXPECT_FALSE(record.modified);
    EXPECT_TRUE(codes.codes.empty());

    // Offsets are taken from the engine's current value, which the randomizer may have moved. Two
    // changes give a single code 2, because it is sent only when the mark goes from off to on.
    rig.manager.parameterChangedByPlayer(3, engineValue(3) + 0.02f);
    rig.manager.parameterChangedByPlayer(3, engineValue(3) + 0.04f);
    EXPECT_TRUE(record.modified);
    EXPECT_EQ(codes.codes, std::vector<int> { 2 });
    EXPECT_EQ(record.getDisplayName(), "Alpha*");

    // A learned controller moved on the audio thread: the message thread marks.
    rig.manager.getCurrentPreset()->modified = false;
    // The thread is joined before the check, so an unset mark shows that the call only leaves a
    // request. dispatchPendingChanges then sets the mark and sends the code on the message thread.
    std::thread audio([&rig] { rig.manager.parameterChangedByPlayerOnAudioThread(); });
    audio.join();
    EXPECT_FALSE(record.modified);
    rig.manager.dispatchPendingChanges();
    EXPECT_TRUE(record.modified);
    EXPECT_EQ(codes.codes, (std::vector<int> { 2, 2 }));
}
