// Applying preset documents to the real engine: the built-in default sound, cables with their
// source pins normalised and everything invalid refused, the configuration walk, and the
// processor-state entries.

#include "Common/Presets/Vemlo_PresetData.h"
#include "Engine/PresetRig.h"
#include "Presets/Qorl_PresetXml.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <set>

using namespace presets;

namespace
{
// One end of a cable in the terms of a connection element: name holds the module's kind, such as
// KeyboardFollow, and type the layer it belongs to, such as Voice, while number picks the instance
// within that layer. The text pointers are not owned; the tests pass string literals.
struct End
{
    const char* name;
    const char* type;
    int number;
    int pin;
};

// Builds a connection the way a preset document holds it, with the amount on the connection itself
// and one child for each end. Amount and tag are taken as text, so that a test can also write
// values that are not numbers, such as "nan" or "x". The caller owns the result.
std::unique_ptr<juce::XmlElement> connectionElement(const End& source, const End& dest, const char* amount = "0.5",
                                                    const char* tag = "0")
{
    auto connection = std::make_unique<juce::XmlElement>("connection");
    connection->setAttribute("amount", amount);
    // Both pairs deduce to the same type, a const char pointer and an End, which is what lets one
    // braced list hold them. The source child is created first, then the destination.
    for (const auto& [tagName, end] : { std::pair { "source", source }, std::pair { "dest", dest } })
    {
        auto* element = connection->createNewChildElement(tagName);
        element->setAttribute("name", end.name);
        element->setAttribute("type", end.type);
        element->setAttribute("number", end.number);
        element->setAttribute("pin", end.pin);
    }
    // The socket tag belongs to the destination alone; the source element never gets a slot
    // attribute.
    connection->getChildByName("dest")->setAttribute("slot", tag);
    return connection;
}

// One entry of a configuration element. State is text because a test also writes "yes". Callers
// release the result into a parent element, which then owns it.
std::unique_ptr<juce::XmlElement> slotElement(const char* name, const char* kind, const char* state)
{
    auto slot = std::make_unique<juce::XmlElement>("slot");
    slot->setAttribute("name", name);
    slot->setAttribute("kind", kind);
    slot->setAttribute("state", state);
    return slot;
}

// Holds the note for half a second and looks for the strongest frequency between 50 and 5000 Hz.
// The measurement is handed the midpoint of the held part, 0.25 s in, to keep the attack out of
// it.
double pitchOfNote(PresetRig& rig, int note)
{
    rig.engine.instrument.noteOn(note);
    const auto out = rig.engine.instrument.renderSeconds(0.5);
    rig.engine.instrument.noteOff(note);
    // Half a second of release is rendered and thrown away, so that this note's tail does not
    // sound into the next pitch measured on the same rig.
    rig.engine.instrument.renderSeconds(0.5);
    return probes::peakFrequency(out.left, whole::deviceRateHz, 50.0, 5000.0, 0.5, out.left.size() / 2);
}
} // namespace

// Reads the built-in document on its own, without an engine, and pins down its slots, modules,
// values and cables. The next test loads the same sound and relies on what is fixed here.
TEST(DefaultSound, IsACompleteDocumentOfTheListedSound)
{
    const juce::MemoryBlock& data = PresetData::blank_vpf();
    const auto document = QorlUtils::getXmlFromBinary(data.getData(), static_cast<int>(data.getSize()));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->getTagName(), "Vemlo_Preset");
    // The default sound brings no controller assignments.
    EXPECT_EQ(document->getChildByName("map"), nullptr);

    const juce::XmlElement* configuration = document->getChildByName("configuration");
    ASSERT_NE(configuration, nullptr);
    // Slot name, selected kind and on/off state. The rows are compared by position, so their order
    // is part of what is checked.
    const char* expected[][3] = {
        { "OSC1", "AnalogOscillator", "1" },
        { "OSC2", "AnalogOscillator", "0" },
        { "OSC3", "WavetableOscillator", "0" },
        { "OSC4", "WavetableOscillator", "0" },
        { "NOISE", "Noise", "0" },
        { "FEEDBACK", "Feedback", "0" },
        { "INSERTFX1", "MouthFilter", "0" },
        { "INSERTFX2", "FuzzDistortion", "0" },
        { "FILTER", "SingleFilter", "1" },
        { "MODULATION1", "AdsrEnvelope", "1" },
        { "MODULATION2", "AdsrEnvelope", "0" },
        { "MODULATION3", "WavetableLfo", "0" },
        { "MODULATION4", "WavetableLfo", "0" },
        { "MODULATION5", "Sequencer", "0" },
        { "MASTERFX1", "Phaser", "0" },
        { "MASTERFX2", "Echo", "0" },
        { "MASTERFX3", "Reverb", "0" },
    };
    // Asserted rather than expected, because the loop dereferences the child at each of these
    // positions.
    ASSERT_EQ(configuration->getNumChildElements(), 17);
    for (int i = 0; i < 17; ++i)
    {
        const juce::XmlElement* slot = configuration->getChildElement(i);
        EXPECT_EQ(slot->getStringAttribute("name"), expected[i][0]);
        EXPECT_EQ(slot->getStringAttribute("kind"), expected[i][1]);
        EXPECT_EQ(slot->getStringAttribute("state"), expected[i][2]);
    }

    // Modules are gathered in document order. The checks below use a module's unique id as its
    // index in this vector, so the order of the module elements has to follow the ids.
    std::vector<const juce::XmlElement*> modules;
    int connections = 0;
    for (const auto* child : document->getChildIterator())
    {
        if (child->hasTagName("module"))
            modules.push_back(child);
        connections += child->hasTagName("connection") ? 1 : 0;
    }
    // Ids 0 to 84. A shorter list has to stop the test here, since indexes up to 84 are used
    // below.
    ASSERT_EQ(modules.size(), 85u);
    EXPECT_EQ(connections, 6);
    // Values are stored as the float's own decimal expansion: 0.149 held as a float is written
    // with twenty decimals, so a comparison with the text "0.149" would fail.
    EXPECT_EQ(modules[2]->getStringAttribute("Attack"), "0.14900000393390655518");
    EXPECT_EQ(modules[82]->getStringAttribute("PresetBpm"), "120");
    // These three attributes are missing on purpose of the test: loading the document has to
    // supply their values, which the next test reads back as 0.5, 0 and 0.
    EXPECT_FALSE(modules[82]->hasAttribute("EconMode"));
    EXPECT_FALSE(modules[1]->hasAttribute("PitchWheelAmount"));
    EXPECT_FALSE(modules[41]->hasAttribute("PitchWheelAmount"));
    EXPECT_EQ(modules[41]->getStringAttribute("Glide1_X2"), "0");
    // 32/127 is about 0.252. Module 41 differs from module 1 at this one point, where it holds 0.
    EXPECT_EQ(modules[1]->getStringAttribute("Glide1_X2"), QorlPresetXml::realText(32.0f / 127.0f));
    EXPECT_EQ(modules[11]->getStringAttribute("WaveType"), QorlPresetXml::realText(1.0f / 3.0f));
    EXPECT_EQ(modules[15]->getStringAttribute("Ch1Level"), "1");
    EXPECT_EQ(modules[83]->getStringAttribute("NoteLength"), QorlPresetXml::realText(0.51f));

    // The values that make the sound (by unique module id), and its cables.
    constexpr float x2 = 32.0f / 127.0f, x3 = 64.0f / 127.0f, x4 = 96.0f / 127.0f;
    // The curve points are quarters on a scale of 127: 32/127 = 0.252, 64/127 = 0.504 and 96/127 =
    // 0.756. The middle point is therefore not exactly 0.5, and writing 0.5 for it would give
    // another text.
    const struct
    {
        int uid;
        const char* parameter;
        float value;
    } values[] = {
        { 1, "Glide1_Time", 0 },        { 1, "Glide2_Time", 0 },         { 1, "Glide1_X1", 0 },
        { 1, "Glide1_Y1", 0 },          { 1, "Glide1_Y2", x2 },          { 1, "Glide1_X3", x3 },
        { 1, "Glide1_Y4", x4 },         { 1, "Glide1_X5", 1 },           { 1, "Glide1_Y5", 1 },
        { 1, "Glide2_X1", 0 },          { 1, "Glide2_X4", x4 },          { 1, "Glide2_X5", 1 },
        { 1, "Glide2_Y1", 0.5f },       { 1, "Glide2_Y5", 0.5f },        { 41, "Glide1_X2", 0 },
        { 41, "Glide1_Y2", x2 },        { 41, "Glide2_X3", x3 },         { 41, "Glide2_Y3", 0.5f },
        { 11, "WaveType", 1.0f / 3 },   { 11, "CoarseTune", 0.5f },      { 11, "FineTune", 0.5f },
        { 11, "SubOn", 0 },             { 11, "PulseWidth", 0.5f },      { 11, "SyncOn", 0 },
        { 15, "Ch1Level", 1 },          { 15, "Ch2Level", 0.5f },        { 15, "Ch6Level", 0.5f },
        { 25, "Freq", 1 },              { 25, "Res", 0.0001f },          { 25, "FilterType", 0 },
        { 2, "Attack", 0.149f },        { 2, "Decay", 0.5f },            { 2, "Sustain", 0.819f },
        { 2, "Release", 0.194f },       { 2, "Snap", 0.5f },             { 37, "Level", 0.5f },
        { 82, "VoicePolyphony", 5.0f / 31 }, { 82, "UnisonOn", 0 },      { 82, "NumUnisonVoices", 0 },
        { 82, "GlobalDetune", 0 },      { 82, "MonoModeLegato", 0 },     { 82, "NoteStealingAlgo", 0 },
        { 82, "PresetBpm", 120 },       { 82, "ExternHostSync", 1 },     { 82, "MasterTune", 0.5f },
        { 82, "MasterVolume", 0.5f },   { 83, "Pattern", 0 },            { 83, "Rate", 0.5f },
        { 83, "Sync", 0 },              { 83, "Center", 0 },             { 83, "NoteLength", 0.51f },
        { 83, "Shift", 0.5f },          { 83, "Swing", 0.5f },           { 83, "PushDrag", 0 },
        { 83, "Enabled", 0 },           { 83, "Mode", 0 },               { 83, "Hold", 0 },
        { 84, "MidiReceiveChannel", 0 }, { 84, "MasterTune", 0 },        { 84, "OSCReceivePort", 0 },
        { 84, "OSCOn", 0 },             { 84, "AppleRemoteOn", 0 },
    };
    // The expected float goes through realText, so the comparison is of exact text and not within
    // a tolerance. Whole numbers come out without decimals, as in "0" and "120".
    for (const auto& v : values)
        EXPECT_EQ(modules[static_cast<size_t>(v.uid)]->getStringAttribute(v.parameter),
                  QorlPresetXml::realText(v.value))
            << v.uid << " " << v.parameter;

    // Turns the type, name and number of a cable end into the unique module id, so that cables can
    // be compared with the ids used in the table above.
    const auto uidOf = [](const juce::XmlElement& end)
    {
        return ModuleDefs::getModuleId(ModuleDefs::getModuleType(end.getStringAttribute("type")),
                                       ModuleDefs::getModuleKind(end.getStringAttribute("name")),
                                       end.getIntAttribute("number"));
    };
    std::vector<std::string> cables; // source uid:pin > destination uid:pin, amount, socket tag
    // Each cable becomes one line of text. "2:0>37:1 1 0" reads as module 2, pin 0, to module 37,
    // pin 1, with amount 1 and socket tag 0. Pins, amount and tag are copied as written, not
    // parsed.
    for (const auto* connection : document->getChildWithTagNameIterator("connection"))
    {
        const juce::XmlElement& source = *connection->getChildByName("source");
        const juce::XmlElement& dest = *connection->getChildByName("dest");
        cables.push_back(std::to_string(uidOf(source)) + ":" + source.getStringAttribute("pin").toStdString() + ">" +
                         std::to_string(uidOf(dest)) + ":" + dest.getStringAttribute("pin").toStdString() + " " +
                         connection->getStringAttribute("amount").toStdString() + " " +
                         dest.getStringAttribute("slot").toStdString());
    }
    // The comparison covers the order of the cables too. Module 1 feeds five modules, and module
    // 2, the envelope, goes to the level module 37.
    EXPECT_EQ(cables, (std::vector<std::string> { "1:0>11:0 1 0", "1:0>12:0 1 0", "1:0>9:0 1 0", "1:0>10:0 1 0",
                                                  "1:0>38:0 1 0", "2:0>37:1 1 0" }));
}

// Loads the default sound into a running engine and checks three things: the state it leaves, the
// values supplied for attributes it lacks, and the pitch it plays.
TEST(DefaultSound, PlaysInTuneWithItsSlotsAndCablesAndTheReadersValuesForWhatItLacks)
{
    PresetRig rig; // an empty library: the first load makes a new preset with the default sound
    rig.manager.initialize();
    ASSERT_TRUE(rig.manager.isCurrentPresetUnsaved());
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "untitled");
    EXPECT_EQ(rig.manager.getCurrentPreset()->bank, "User");
    // The seventeen slots of the document under their numbers, which leave out 7 and 16. Slots 1,
    // 10 and 11 are OSC1, FILTER and MODULATION1, the three entries with state "1".
    for (const int slot : { 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19 })
        EXPECT_EQ(rig.manager.getSlotEnablement(slot), slot == 1 || slot == 10 || slot == 11) << slot;
    EXPECT_EQ(rig.engine.synth().getNumUserCables(), 6);
    EXPECT_FLOAT_EQ(rig.value(2), 0.5f);   // note voice pitch-wheel range: the catalogue default
    EXPECT_FLOAT_EQ(rig.value(182), 0.0f); // the modulation voice's: 0
    EXPECT_FLOAT_EQ(rig.value(590), 0.0f); // economy mode off
    EXPECT_FLOAT_EQ(rig.value(588), 120.0f);

    // MIDI note 69 is A4 at 440 Hz. The 3 Hz allowed are about 12 cents.
    const double a4 = pitchOfNote(rig, 69);
    EXPECT_NEAR(a4, 440.0, 3.0);
    // Note 81 is twelve semitones higher, so the ratio has to be 2. Dividing by the measured A4
    // instead of 440 takes a common tuning offset out of this check.
    EXPECT_NEAR(pitchOfNote(rig, 81) / a4, 2.0, 0.01);
}

// The result is a replacement pin and not a yes or no: -1 leaves the pin as it came, and 0 means
// that output 0 is used instead. The next test shows the effect on real cables, where keyboard pin
// 3 stays 3 and pin 2 becomes 0.
TEST(PresetApplication, SourcePinsAreKeptOnlyWhereTheSourceHasThem)
{
    struct Case
    {
        const char* kind;
        int pin;
        int expected;
    };
    // The keyboard keeps 0, 1 and 3. The envelope, the sequencer, the LFO and both oscillators
    // fall back to 0 for the pins tried here, while Noise, Mixer and Reverb keep theirs, even pin
    // 3 on the mixer.
    const Case cases[] = {
        { "KeyboardFollow", 0, -1 },     { "KeyboardFollow", 1, -1 }, { "KeyboardFollow", 2, 0 },
        { "KeyboardFollow", 3, -1 },     { "KeyboardFollow", 4, 0 },  { "KeyboardFollow", -1, 0 },
        { "AdsrEnvelope", 0, -1 },       { "AdsrEnvelope", 1, 0 },    { "Sequencer", 1, 0 },
        { "WavetableLfo", 2, 0 },        { "Noise", 0, -1 },          { "AnalogOscillator", 1, 0 },
        { "WavetableOscillator", 3, 0 }, { "Mixer", 3, -1 },          { "Reverb", 1, -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(VemloPresetManager::checkSourcePin(ModuleDefs::getModuleKind(c.kind), c.pin), c.expected)
            << c.kind << " " << c.pin;
}

// Feeds single connection elements to LoadConnection and looks at the cable that results, if one
// does. Each refused element differs from a working one in a single respect, so the refusal can be
// put down to that.
TEST(PresetApplication, MakesValidCablesAndSkipsEveryOtherOne)
{
    PresetRig rig;
    rig.manager.initialize();
    VemloSynthesizer& synth = rig.engine.synth();
    struct Case
    {
        const char* what;
        std::unique_ptr<juce::XmlElement> element;
        int sourcePin; // of the made cable; -1: no cable
    };
    // Pin 2 is one that gets replaced by 0. That is why the cases built on this end expect source
    // pin 0 whenever a cable is made.
    const End keyboard { "KeyboardFollow", "Voice", 1, 2 };
    const End filter { "SingleFilter", "Voice", 1, 1 };
    // Case holds a unique_ptr and cannot be copied, so the cases are pushed one by one instead of
    // standing in a braced list.
    std::vector<Case> cases;
    cases.push_back({ "keyboard output 2 becomes 0", connectionElement(keyboard, filter), 0 });
    cases.push_back({ "keyboard output 3 stays", connectionElement({ "KeyboardFollow", "Voice", 1, 3 }, filter), 3 });
    cases.push_back(
        { "sequencer output 1 becomes 0", connectionElement({ "Sequencer", "ProgramVoice", 1, 1 }, filter), 0 });
    cases.push_back({ "a mixer keeps its output", connectionElement({ "Mixer", "Voice", 1, 0 }, filter), 0 });
    cases.push_back({ "unknown module", connectionElement({ "Nothing", "Voice", 1, 0 }, filter), -1 });
    cases.push_back({ "instance the layer lacks", connectionElement({ "AdsrEnvelope", "Voice", 6, 0 }, filter), -1 });
    cases.push_back(
        { "destination pin past its inputs", connectionElement(keyboard, { "SingleFilter", "Voice", 1, 99 }), -1 });
    cases.push_back(
        { "no route into a parameter block", connectionElement(keyboard, { "Arpeggiator", "Synthesizer", 1, 0 }), -1 });
    cases.push_back({ "no route from a note voice to the modulation voice",
                      connectionElement({ "Mixer", "Voice", 1, 0 }, { "WavetableLfo", "ProgramVoice", 1, 0 }), -1 });
    cases.push_back({ "socket tag 3", connectionElement(keyboard, filter, "0.5", "3"), -1 });
    cases.push_back({ "socket tag not a number", connectionElement(keyboard, filter, "0.5", "x"), -1 });
    cases.push_back({ "amount not a number", connectionElement(keyboard, filter, "nan"), -1 });
    // A finite amount out of range still makes a cable, unlike "nan" just above. The value it ends
    // up with is checked after the loop, by this case's index, 12.
    cases.push_back({ "amount beyond the editor's range", connectionElement(keyboard, filter, "7"), 0 });
    auto twoDestinations = connectionElement(keyboard, filter);
    // The element is copied because the temporary connection deletes its children at the end of
    // this statement. The copy passes to twoDestinations, which then has two dest children, the
    // filter first and the Vca second.
    twoDestinations->addChildElement(
        new juce::XmlElement(*connectionElement(keyboard, { "Vca", "Voice", 1, 1 })->getChildByName("dest")));
    cases.push_back({ "two destinations: the second", std::move(twoDestinations), 0 });
    auto noDestination = connectionElement(keyboard, filter);
    // The second argument has the removed child deleted, as nothing else owns it.
    noDestination->removeChildElement(noDestination->getChildByName("dest"), true);
    cases.push_back({ "no destination", std::move(noDestination), -1 });

    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The default sound has already made six cables. Clearing them, and the cable of the
        // previous case, lets the count below be exactly 0 or 1.
        synth.RemoveAllUserConnections();
        rig.manager.LoadConnection(c.element.get());
        // Asserted, because cable 0 is dereferenced next.
        ASSERT_EQ(synth.getNumUserCables(), c.sourcePin < 0 ? 0 : 1);
        if (c.sourcePin >= 0)
            EXPECT_EQ(synth.getUserCable(0)->userSourcePinIndex, c.sourcePin);
    }
    // The amount is held to the editor's range, and the second destination is the one made.
    synth.RemoveAllUserConnections();
    // Cases 12 and 13 are picked by position, so a case inserted before them shifts these indexes.
    // Their elements are still there to load again, as the vector kept ownership during the loop.
    rig.manager.LoadConnection(cases[12].element.get());
    EXPECT_FLOAT_EQ(synth.getUserCable(0)->amount, 1.0f);
    synth.RemoveAllUserConnections();
    rig.manager.LoadConnection(cases[13].element.get());
    // Module 37 is the Vca, the second dest child, and pin 1 is its pin in that element.
    EXPECT_EQ(synth.getUserCable(0)->destinationIdentifier->uniqueModuleId, 37);
    EXPECT_EQ(synth.getUserCable(0)->destinationPinIndex, 1);
}

// Applies a hand-made document holding nothing but configuration elements, on top of the default
// sound. What the walk does not reach must keep the default sound's values.
TEST(PresetApplication, TheConfigurationWalkStopsAtAnUnknownSlotAndKeepsASelectionItCannotMake)
{
    PresetRig rig;
    rig.manager.initialize();
    juce::XmlElement document("Vemlo_Preset");
    auto* configuration = document.createNewChildElement("configuration");
    configuration->addChildElement(slotElement("OSC2", "WavetableOscillator", "1").release());
    // The unknown kind leaves the selection alone, but the state "0" in the same entry is still
    // applied, so the filter goes off.
    configuration->addChildElement(slotElement("FILTER", "Reverb", "0").release()); // no such alternative
    // An unknown slot name ends the walk through this element, unlike the unknown kind above it.
    configuration->addChildElement(slotElement("OSC9", "AnalogOscillator", "1").release());
    configuration->addChildElement(slotElement("OSC3", "AnalogOscillator", "1").release()); // not reached
    // The tag differs in case and still matches. The stop in the first element does not carry over
    // to this one.
    auto* second = document.createNewChildElement("CONFIGURATION"); // another configuration still applies
    // "yes" switches the slot on just as "1" does.
    second->addChildElement(slotElement("MODULATION2", "Sequencer", "yes").release());

    rig.manager.loadPreset(&document);
    // Selections count from 0: the wavetable oscillator is alternative 1 here, and in slot 12 the
    // sequencer is alternative 2.
    EXPECT_EQ(rig.manager.getSelectedModuleinSlot(2), 1);
    EXPECT_TRUE(rig.manager.getSlotEnablement(2));
    EXPECT_EQ(rig.manager.getSelectedModuleinSlot(10), 0); // still the single filter
    EXPECT_FALSE(rig.manager.getSlotEnablement(10));
    EXPECT_EQ(rig.engine.synth().getModuleOnOff(rig.engine.id(27)), 1); // its bypass carries the signal
    EXPECT_EQ(rig.manager.getSelectedModuleinSlot(3), 1);               // as the default sound left it
    EXPECT_FALSE(rig.manager.getSlotEnablement(3));
    EXPECT_EQ(rig.manager.getSelectedModuleinSlot(12), 2);
    EXPECT_TRUE(rig.manager.getSlotEnablement(12));

    juce::XmlElement other("Vemlo_Snapshot"); // not a preset: nothing applies
    // A copy, since document owns the original and both would otherwise delete it.
    other.addChildElement(new juce::XmlElement(*configuration));
    // The copied configuration would turn slot 2 on. Switching it off first makes it visible if
    // the document were applied after all.
    rig.manager.setSlotEnablement(2, false);
    rig.manager.loadPreset(&other);
    EXPECT_FALSE(rig.manager.getSlotEnablement(2));
}

// Takes a snapshot of an unsaved sound, changes the engine, and restores from the snapshot. The
// name, the controller map and the frequency each have to come back from the state.
TEST(PresetApplication, TheProcessorStateRestoresAnUnsavedSoundWithItsControllerMap)
{
    PresetRig rig;
    rig.manager.initialize();
    juce::XmlElement state("Vemlo_Preset");
    rig.set(127, 0.3f); // single filter frequency
    rig.manager.getXmlForCurrentPreset(rig.manager.getCurrentPreset(), state);
    // The name is changed in the state alone, so finding it on the record afterwards shows that it
    // was read from there.
    state.getChildByName("info")->setAttribute("name", "From state");
    auto* map = state.createNewChildElement("map");
    map->setAttribute("type", "Voice");
    map->setAttribute("kind", "SingleFilter");
    map->setAttribute("instance", "1");
    map->setAttribute("param", "Freq");
    map->setAttribute("cc", "74");

    // Moves the parameter away from the stored 0.3, without which the last value check would pass
    // even if nothing was restored.
    rig.set(127, 0.9f);
    PresetCodeRecorder codes;
    // Added after the set-up, so that the codes sent during initialize are not recorded.
    rig.manager.addPresetManagerListener(&codes);
    // True marks the state as an unsaved sound: the record is built from the document, with an
    // empty bank, and is not looked up in the library.
    rig.manager.loadPresetFromXml(&state, true);
    EXPECT_EQ(codes.codes, (std::vector<int> { 2, 9 }));
    const QorlPreset* current = rig.manager.getCurrentPreset();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(rig.manager.isCurrentPresetUnsaved());
    EXPECT_EQ(current->name, "From state");
    EXPECT_TRUE(current->bank.isEmpty());
    ASSERT_EQ(current->ccAssigns.size(), 1);
    // Starts at -1, so that a missing assignment cannot pass for controller 74.
    int controller = -1;
    rig.engine.midi->getAttachedCCforParamId(127, controller);
    EXPECT_EQ(controller, 74);
    EXPECT_FLOAT_EQ(rig.value(127), 0.3f);
    // A record with an empty bank is never written.
    EXPECT_EQ(rig.manager.saveCurrentPreset(), QorlStatus::fileNotWritable);
}

// With the flag false, the state refers to a library preset. The identifier chooses the record,
// while the sound comes from the state itself.
TEST(PresetApplication, TheProcessorStateNamesALibraryPresetByItsIdentifier)
{
    PresetRig rig;
    const juce::String uid = "00112233445566778899aabbccddeeff";
    // Alpha gets no fixed identifier and Beta gets the known one. Alpha comes first by name, so it
    // is the one loaded at the start.
    rig.writePreset("Factory", "Alpha", *presetDocument());
    rig.writePreset("Factory", "Beta", *presetDocument(uid));
    rig.manager.initialize();
    ASSERT_EQ(rig.manager.getCurrentPreset()->name, "Alpha");

    juce::XmlElement state("Vemlo_Preset");
    rig.set(3, 0.25f);
    rig.manager.getXmlForCurrentPreset(rig.manager.getCurrentPreset(), state);
    // The state was taken while Alpha was current. Replacing the UID alone redirects it to Beta.
    state.getChildByName("info")->setAttribute("UID", uid);
    rig.set(3, 0.75f);
    // Set by hand so that the check further down can show the restore clearing it.
    rig.manager.getCurrentPreset()->modified = true;

    // A copy with a fresh random identifier, which matches neither preset. The value then stays at
    // 0.75 instead of the state's 0.25.
    juce::XmlElement unknown(state);
    unknown.getChildByName("info")->setAttribute("UID", juce::Uuid().toString());
    rig.manager.loadPresetFromXml(&unknown, false); // no such preset: nothing changes
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "Alpha");
    EXPECT_FLOAT_EQ(rig.value(3), 0.75f);

    rig.manager.loadPresetFromXml(&state, false);
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "Beta");
    EXPECT_FALSE(rig.manager.getCurrentPreset()->modified);
    EXPECT_FALSE(rig.manager.isCurrentPresetUnsaved());
    EXPECT_FLOAT_EQ(rig.value(3), 0.25f); // the state's sound, not the file's

    rig.manager.LoadPresetFromUuid(uid.toUpperCase()); // identifier texts are lower case
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "Beta");
    // Entry 0 is Alpha, the first by name. Its identifier is read from the record, as the test did
    // not choose it.
    rig.manager.LoadPresetFromUuid((*rig.manager.getPresetList())[0]->uid.toString());
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "Alpha");

    // Starts as true, so the false expected below has to be written by the call.
    bool unsaved = true;
    juce::XmlElement written("Vemlo_Preset");
    ASSERT_TRUE(rig.manager.getCurrentPresetXml(written, unsaved));
    EXPECT_FALSE(unsaved);
    EXPECT_EQ(written.getChildByName("info")->getStringAttribute("name"), "Alpha");
}
