// The player's cables on the whole instrument: made in every voice of the destination's layer,
// sources of other layers wired from the output that carries them there, refused when nothing can
// carry them or a pin is not the module's, found by socket, rescaled, removed, moved when a slot
// changes its module, and heard: an LFO cable bends the pitch of a held note.

#include "Configs/GeneratedConfigs/WavetableLfoConfig.h"
#include "Connections/Connection.h"
#include "Connections/ConnectionManagerBase.h"
#include "Engine/WholeInstrument.h"
#include "Messaging/Qorl_MessageListener.h"
#include "Modules/GeneratedModuleLibrary/ModuleKindCatalogue.h"
#include "Modules/WavetableLfoTables.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace whole;

namespace
{
// Checks that a cable the user makes is recorded in two places: the synthesizer's list, which
// keeps what was asked for, and the connection stores of the voices, which hold what is really
// wired. A test builds its own Rig, makes cables through it, then reads the list with
// getUserCable, the voices with cablesInto and find, and the posted messages from CableReports.
// The cable id ties list entry and voice cable together. Making a cable posts a report too, so
// tests clear the gathered reports before the step they measure. The last test judges by rendered
// sound instead.
constexpr int lfo1 = ModuleId::wavetableLfo1;
constexpr int lfo2 = ModuleId::wavetableLfo2;
constexpr int sequencer2 = ModuleId::sequencer2;
constexpr int reverb = ModuleId::reverb1;
constexpr int wavetableOscillator2 = ModuleId::wavetableOscillator2;
constexpr int analogOscillator2 = ModuleId::analogOscillator2;
constexpr int noteInputBus = ModuleId::noteInputBus;
constexpr int programInputBus = ModuleId::programInputBus;
constexpr int effectInputBus = ModuleId::effectInputBus;

/** What the synthesizer reported, copied while the report was delivered (the copy it sends with
    -20116 lives only that long). */
struct CableReports : QorlMessageListener
{
    struct Report
    {
        // The tests expect -20115 when a cable is made and -20116 when one is removed.
        int code;
        bool showPopup;
        // Kept only to compare addresses. After a removal report it must not be followed; the
        // fields to read are in the copy below.
        const void* pointer;
        CableIdentifier cable;
    };
    int handleQorlMessage(const QorlMessage* message) override
    {
        // The cast holds only for messages that carry a cable, so this listener suits tests whose
        // actions post nothing else.
        reports.push_back({ message->messageCode, message->intValue2 == 1, message->pointerValue,
                            *static_cast<const CableIdentifier*>(message->pointerValue) });
        return 0;
    }
    // Drops all but the codes, so that the number and order of reports can be compared in one
    // assertion.
    std::vector<int> codes() const
    {
        std::vector<int> all;
        for (const Report& r : reports)
            all.push_back(r.code);
        return all;
    }
    std::vector<Report> reports;
};

/** One cable as a voice holds it in the connection of an input, positions named by unique id. */
struct HeldCable
{
    // Counted separately in each layer, so an id names a cable only together with its layer.
    long cableId;
    int source;
    int sourcePin;
    // The amount after scaling for the input's type, not the one the user gave: 0.25 into a pitch
    // input reads back here as 3.
    float amount;
};

/** The cables of input `pin` of position `destination` in voice `voice` of its layer. */
std::vector<HeldCable> cablesInto(WholeInstrument& rig, int destination, int pin, int voice = 0)
{
    const ModuleIdentifierBase* identifier = rig.id(destination);
    // The layer comes from the destination, since a cable lives in the voices that own its input:
    // 0 is the note layer, 1 the modulation layer, and anything else is taken as the effect layer.
    const int layer = identifier->moduleType;
    const auto& voices = layer == 0   ? rig.synth().getNoteVoices()
                         : layer == 1 ? rig.synth().getModulationVoices()
                                      : rig.synth().getEffectVoices();
    PinIdentifier probe;
    // Inside a voice a pin names its module by the slot within the layer, not by the
    // instrument-wide id, so the slot is what the lookup needs.
    probe.setUniqueModuleId(identifier->moduleSlot);
    probe.pinIndex = pin;
    const Connection* connection = voices[voice]->getConnectionManager()->getConnectionStore()->getConnection(&probe);
    std::vector<HeldCable> held;
    // An input without a connection gives an empty result, the same as one whose connection holds
    // no cables, so callers need no null check.
    for (int c = 0; connection != nullptr && c < connection->getNumSourceCables(); ++c)
    {
        const SourceCable* cable = connection->getSourceCable(c);
        // Adding the first id of the layer turns the voice's local number back into an
        // instrument-wide id, which can be compared with the constants above.
        held.push_back({ cable->cableId,
                         static_cast<int>(cable->sourcePin->uniqueModuleId) + ModuleDefs::firstIdOfLayer[layer],
                         static_cast<int>(cable->sourcePin->pinIndex), cable->getAmount() });
    }
    return held;
}

/** The cable with `cableId` among those into the input, or none. */
std::optional<HeldCable> find(const std::vector<HeldCable>& held, long cableId)
{
    const auto it =
        std::find_if(held.begin(), held.end(), [cableId](const HeldCable& c) { return c.cableId == cableId; });
    // Returns a copy, because callers pass the temporary from cablesInto, which is gone at the end
    // of their statement.
    return it != held.end() ? std::optional<HeldCable>(*it) : std::nullopt;
}

// How many voices a test has to visit in a layer. Note voices are all checked; for the other two
// layers the tests look at voice 0 alone.
int numberOfVoices(WholeInstrument& rig, int layer)
{
    return layer == 0 ? rig.synth().getNoteVoices().size() : 1;
}

// The instrument with a listener attached for its whole life, plus shorthands that take module ids
// in place of identifiers.
struct Rig
{
    Rig() { rig.synth().addQorlSyncListener(&reports); }
    // Members are destroyed in reverse order, so reports goes before the instrument. Detaching
    // here, while both still exist, keeps the synthesizer from holding a dead listener.
    ~Rig() { rig.synth().removeQorlSyncListener(&reports); }

    // Returns the synthesizer's status, 0 on success. The tag tells apart cables that share one
    // input pin, as the sockets of a panel do.
    int make(int source, int sourcePin, int destination, int destinationPin, float amount = 1.0f, int tag = 0,
             bool popup = false)
    {
        return rig.synth().GUIMakeConnection(rig.id(source), sourcePin, rig.id(destination), destinationPin, amount,
                                             tag, popup);
    }
    // New cables are appended, so this is the one just made. It needs a list that is not empty:
    // call it after make has returned 0.
    CableIdentifier* last() { return rig.synth().getUserCable(rig.synth().getNumUserCables() - 1); }

    WholeInstrument rig { false };
    CableReports reports;
};
} // namespace

TEST(UserCables, ASourceOfAnotherLayerIsWiredFromTheOutputThatCarriesItThere)
{
    struct Case
    {
        const char* name;
        int source, sourcePin, destination, destinationPin;
        // What the voices should hold in place of the source asked for. For LFO 2's pin 1 the user
        // source stays (lfo2, 1) while the wired one is (noteInputBus, 8).
        int wired, wiredPin;
    };
    const Case cases[] = {
        { "LFO 2 into a note voice: note input bus output 8", lfo2, 0, firstAnalogOscillator, 0, noteInputBus, 8 },
        { "LFO 2's second output is routed like its first", lfo2, 1, firstAnalogOscillator, 1, noteInputBus, 8 },
        { "sequencer 1 into a note voice: output 2", ModuleId::sequencer1, 0, firstAnalogOscillator, 2, noteInputBus,
          2 },
        { "noise into a note voice: output 0", noise, 0, firstAnalogOscillator, 3, noteInputBus, 0 },
        { "the note keyboard into the modulation voice: its own keyboard, same pin", noteKeyboard, 1, lfo1, 1,
          modulationKeyboard, 1 },
        { "the note keyboard into the effect voice: effect input bus output 31", noteKeyboard, 1, reverb, 2,
          effectInputBus, 31 },
        { "the note keyboard's velocity into the effect voice: output 32", noteKeyboard, 3, reverb, 3, effectInputBus,
          32 },
        { "envelope 3 into the modulation voice: modulation input bus output 9", ModuleId::adsrEnvelope3, 0, lfo1, 2,
          programInputBus, 9 },
        { "analog oscillator 2 into the effect voice: output 13", analogOscillator2, 0, reverb, 4, effectInputBus, 13 },
        { "wavetable oscillator 2 into the effect voice: the same output 13", wavetableOscillator2, 1, reverb, 5,
          effectInputBus, 13 },
        { "noise into the effect voice: output 29", noise, 0, reverb, 6, effectInputBus, 29 },
        { "a source of the destination's own layer is wired as it is", noteKeyboard, 0, firstAnalogOscillator, 0,
          noteKeyboard, 0 },
    };
    // One rig serves all cases, so cables pile up in it. The first and the last case even share
    // input pin 0, which is why the voices are searched by cable id and not by position.
    Rig r;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        r.reports.reports.clear();
        // A failure has to end the test here, because last() would then return the cable of the
        // case before, or index an empty list.
        ASSERT_EQ(r.make(c.source, c.sourcePin, c.destination, c.destinationPin, 0.5f, 7, true), 0);
        const CableIdentifier* stored = r.last();
        // Identifiers are compared by address, so the list has to point at the instrument's own
        // identifier objects and not at equal copies.
        EXPECT_EQ(stored->sourceIdentifier, r.rig.id(c.wired));
        EXPECT_EQ(stored->sourcePinIndex, c.wiredPin);
        // The requested source is kept beside the wired one. A slot change relies on it, since
        // several sources can share one bus output and the wired pair cannot tell them apart.
        EXPECT_EQ(stored->userSourceIdentifier, r.rig.id(c.source));
        EXPECT_EQ(stored->userSourcePinIndex, c.sourcePin);
        EXPECT_EQ(stored->destinationIdentifier, r.rig.id(c.destination));
        EXPECT_EQ(stored->destinationPinIndex, c.destinationPin);
        EXPECT_EQ(stored->sourceTag, 7);
        EXPECT_EQ(stored->amount, 0.5f);

        ASSERT_EQ(r.reports.reports.size(), 1u);
        EXPECT_EQ(r.reports.reports[0].code, -20115);
        EXPECT_TRUE(r.reports.reports[0].showPopup);
        EXPECT_EQ(r.reports.reports[0].pointer, stored) << "the report names the cable of the list";

        const int layer = r.rig.id(c.destination)->moduleType;
        for (int v = 0; v < numberOfVoices(r.rig, layer); ++v)
        {
            const std::optional<HeldCable> held =
                find(cablesInto(r.rig, c.destination, c.destinationPin, v), stored->cableId);
            // Asserted and not merely expected, because the lines below dereference the optional.
            ASSERT_TRUE(held.has_value()) << "voice " << v;
            EXPECT_EQ(held->source, c.wired);
            EXPECT_EQ(held->sourcePin, c.wiredPin);
            // Only tested against zero, as the scale depends on the types of the two pins and
            // differs between cases.
            EXPECT_NE(held->amount, 0.0f) << "the amount was set";
        }
    }
}

TEST(UserCables, ACableThatCannotBeCarriedOrNamesNoPinIsRefusedAndNothingIsMade)
{
    Rig r;
    // A separate object with LFO 2's kind and unique id. Its refusal below shows that a matching
    // kind and id are not enough to pass for the instrument's own identifier.
    const std::unique_ptr<ModuleIdentifierBase> stranger(createIdentifierOfKind(r.rig.id(lfo2)->moduleKind));
    stranger->uniqueModuleId = lfo2;
    stranger->moduleType = 1;
    stranger->moduleSlot = 3;

    struct Case
    {
        const char* name;
        const ModuleIdentifierBase* source;
        int sourcePin;
        const ModuleIdentifierBase* destination;
        int destinationPin;
        // In these cases -10203 answers a null end, -10991 an end that is no usable module or pin,
        // and -10993 two valid ends with no route between their layers.
        int status;
    };
    WholeInstrument& w = r.rig;
    const Case cases[] = {
        { "into a parameter block", w.id(lfo2), 0, w.id(synthesizerBlock), 0, -10991 },
        { "from a parameter block", w.id(synthesizerBlock), 0, w.id(firstAnalogOscillator), 0, -10991 },
        { "an effect into a note voice", w.id(reverb), 0, w.id(firstAnalogOscillator), 0, -10993 },
        { "an effect into the modulation voice", w.id(reverb), 0, w.id(lfo1), 0, -10993 },
        { "the note mixer into the modulation voice", w.id(mixer), 0, w.id(lfo1), 0, -10993 },
        { "an LFO's input bus into another layer", w.id(programInputBus), 7, w.id(reverb), 0, -10993 },
        { "the note keyboard's gate into the effect voice", w.id(noteKeyboard), 2, w.id(reverb), 0, -10993 },
        { "the note keyboard's wheel into the effect voice", w.id(noteKeyboard), 4, w.id(reverb), 0, -10993 },
        { "a source pin past the module's outputs", w.id(lfo2), 2, w.id(firstAnalogOscillator), 0, -10991 },
        { "a negative source pin", w.id(lfo2), -1, w.id(firstAnalogOscillator), 0, -10991 },
        { "a destination pin past the module's inputs", w.id(lfo2), 0, w.id(firstAnalogOscillator), 4, -10991 },
        { "a negative destination pin", w.id(lfo2), 0, w.id(firstAnalogOscillator), -1, -10991 },
        { "an identifier that is not the instrument's", stranger.get(), 0, w.id(firstAnalogOscillator), 0, -10991 },
        { "no source", nullptr, 0, w.id(firstAnalogOscillator), 0, -10203 },
        { "no destination", w.id(lfo2), 0, nullptr, 0, -10203 },
    };
    // The next free id is noted for each layer because it also betrays a cable that was made and
    // then taken back, which the length of the list would not show.
    const long nextIds[3] = { w.synth().getNoteVoices()[31]->getConnectionManager()->getNextCableId(),
                              w.synth().getModulationVoices()[0]->getConnectionManager()->getNextCableId(),
                              w.synth().getEffectVoices()[0]->getConnectionManager()->getNextCableId() };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Goes past Rig::make, which turns ids into identifiers and so could pass neither a null
        // nor the stranger.
        EXPECT_EQ(w.synth().GUIMakeConnection(c.source, c.sourcePin, c.destination, c.destinationPin, 1.0f, 0, false),
                  c.status);
    }
    EXPECT_EQ(w.synth().getNumUserCables(), 0);
    EXPECT_TRUE(r.reports.reports.empty()) << "nothing posted";
    EXPECT_EQ(w.synth().getNoteVoices()[31]->getConnectionManager()->getNextCableId(), nextIds[0]) << "no cable made";
    EXPECT_EQ(w.synth().getModulationVoices()[0]->getConnectionManager()->getNextCableId(), nextIds[1]);
    EXPECT_EQ(w.synth().getEffectVoices()[0]->getConnectionManager()->getNextCableId(), nextIds[2]);
    // The other entry points answer a null argument with the same status as making a cable does.
    EXPECT_EQ(w.synth().GUIRemoveConnection(nullptr), -10203);
    EXPECT_EQ(w.synth().setSourceCableAmountFromGUI(nullptr, 1.0f), -10203);
    EXPECT_EQ(w.synth().changeModule(nullptr, w.id(lfo2)), -10203);
}

TEST(UserCables, CableIdsContinueAfterEachLayersDefaultCables)
{
    Rig r;
    ASSERT_EQ(r.make(lfo2, 0, firstAnalogOscillator, 0), 0);
    // Ids count from zero, so 115 default cables occupy 0 to 114 and the first user cable gets
    // 115.
    EXPECT_EQ(r.last()->cableId, 115) << "the note voices hold 115 default cables";
    ASSERT_EQ(r.make(noteKeyboard, 0, firstAnalogOscillator, 1), 0);
    EXPECT_EQ(r.last()->cableId, 116);
    ASSERT_EQ(r.make(noteKeyboard, 0, lfo1, 1), 0);
    // The destination's layer hands out the id: this cable starts from a note-layer source but
    // continues the modulation voice's count, untouched by the two made before it.
    EXPECT_EQ(r.last()->cableId, 35) << "the modulation voice holds 35";
    ASSERT_EQ(r.make(lfo2, 0, reverb, 1), 0);
    EXPECT_EQ(r.last()->cableId, 96) << "the effect voice holds 96";
}

TEST(UserCables, EachSocketFindsRescalesAndRemovesItsOwnCable)
{
    Rig r;
    VemloSynthesizer& synth = r.rig.synth();
    // Both cables end at the same pin and differ in their tags, 1 and 2, so the lookups below can
    // only succeed by using the tag.
    ASSERT_EQ(r.make(lfo2, 0, firstAnalogOscillator, 0, 1.0f, 1), 0);
    ASSERT_EQ(r.make(lfo1, 0, firstAnalogOscillator, 0, 1.0f, 2), 0);
    CableIdentifier* first = synth.getCableIdentifier(r.rig.id(firstAnalogOscillator), 0, 1);
    CableIdentifier* second = synth.getCableIdentifier(r.rig.id(firstAnalogOscillator), 0, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->userSourceIdentifier, r.rig.id(lfo2));
    EXPECT_EQ(second->userSourceIdentifier, r.rig.id(lfo1));
    EXPECT_EQ(synth.getCableIdentifier(r.rig.id(firstAnalogOscillator), 0, 3), nullptr) << "no such socket";
    EXPECT_EQ(synth.getCableIdentifier(r.rig.id(firstAnalogOscillator), 1, 1), nullptr) << "no such pin";

    // A bus value (pin type 0) into a pitch input (type 5): up to 12 semitones, linear.
    ASSERT_EQ(synth.setSourceCableAmountFromGUI(first, 0.25f), 0);
    EXPECT_EQ(first->amount, 0.25f);
    // With a range of 12 semitones, 0.25 becomes 0.25 x 12 = 3, and the untouched cable at 1.0
    // stays at 12. Two voices are read to show that the change is not confined to the first.
    for (int v : { 0, 31 })
    {
        const auto held = cablesInto(r.rig, firstAnalogOscillator, 0, v);
        EXPECT_FLOAT_EQ(find(held, first->cableId)->amount, 3.0f) << "voice " << v;
        EXPECT_FLOAT_EQ(find(held, second->cableId)->amount, 12.0f) << "the other socket's cable keeps its amount";
    }

    // Taken before the removal, because first points at a cable of the list and must not be used
    // once that cable is gone.
    const CableIdentifier removed = *first;
    r.reports.reports.clear();
    ASSERT_EQ(synth.GUIRemoveConnection(first), 0);
    ASSERT_EQ(r.reports.reports.size(), 1u);
    EXPECT_EQ(r.reports.reports[0].code, -20116);
    EXPECT_FALSE(r.reports.reports[0].showPopup);
    EXPECT_EQ(r.reports.reports[0].cable.destinationIdentifier, removed.destinationIdentifier);
    EXPECT_EQ(r.reports.reports[0].cable.destinationPinIndex, 0);
    // The tag has to survive in the report, as it is what tells a listener which socket on the pin
    // became free.
    EXPECT_EQ(r.reports.reports[0].cable.sourceTag, 1);
    EXPECT_EQ(r.reports.reports[0].cable.cableId, removed.cableId);
    EXPECT_EQ(synth.getNumUserCables(), 1);
    EXPECT_EQ(synth.getCableIdentifier(r.rig.id(firstAnalogOscillator), 0, 1), nullptr);
    for (int v : { 0, 31 })
        EXPECT_FALSE(find(cablesInto(r.rig, firstAnalogOscillator, 0, v), removed.cableId).has_value())
            << "voice " << v;

    // A cable that is not the list's: its id still leaves the voices, and the list stays.
    CableIdentifier copy = *second;
    // The copy has equal fields but its own address, so the list does not recognise it, while the
    // voices go by the id alone.
    ASSERT_EQ(synth.GUIRemoveConnection(&copy), 0);
    EXPECT_EQ(r.reports.reports.back().code, -20116);
    EXPECT_FALSE(find(cablesInto(r.rig, firstAnalogOscillator, 0), second->cableId).has_value());
    EXPECT_EQ(synth.getNumUserCables(), 1);

    // A cable that is not the list's and names a default cable's id is refused: the fixed wiring stays.
    const size_t reportsBefore = r.reports.reports.size();
    CableIdentifier defaultId = *second;
    defaultId.cableId = 14; // note-voice default cable 15: analog oscillator 1 into the mixer
    // Any negative status will do here; what counts is that the call fails and posts nothing.
    EXPECT_LT(synth.GUIRemoveConnection(&defaultId), 0);
    EXPECT_EQ(r.reports.reports.size(), reportsBefore) << "nothing is posted";
}

TEST(UserCables, RemovingAllReportsEachCableInOrderAndAnEmptyListReportsNothing)
{
    Rig r;
    VemloSynthesizer& synth = r.rig.synth();
    // Removing from an empty list is a success with nothing to report, not an error.
    ASSERT_EQ(synth.RemoveAllUserConnections(), 0);
    EXPECT_TRUE(r.reports.reports.empty());
    // Measured before any user cable exists, so the comparison at the end shows whether removal
    // took default wiring with it.
    const size_t defaultCables = cablesInto(r.rig, firstAnalogOscillator, 0).size();

    // One destination in each layer, so the removal has to reach note, modulation and effect
    // voices.
    ASSERT_EQ(r.make(lfo2, 0, firstAnalogOscillator, 0, 1.0f, 1), 0);
    ASSERT_EQ(r.make(noteKeyboard, 1, lfo1, 1, 1.0f, 2), 0);
    ASSERT_EQ(r.make(noise, 0, reverb, 2, 1.0f, 3), 0);
    // The ids are read now because the list's cables no longer exist once they have been removed.
    std::vector<long> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(synth.getUserCable(i)->cableId);
    r.reports.reports.clear();

    ASSERT_EQ(synth.RemoveAllUserConnections(), 0);
    // Stops the test unless there are exactly three reports, which makes the indexing below valid.
    ASSERT_EQ(r.reports.codes(), std::vector<int>({ -20116, -20116, -20116 }));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r.reports.reports[static_cast<size_t>(i)].cable.sourceTag, i + 1) << "in list order";
    EXPECT_EQ(synth.getNumUserCables(), 0);
    EXPECT_FALSE(find(cablesInto(r.rig, firstAnalogOscillator, 0, 31), ids[0]).has_value());
    EXPECT_FALSE(find(cablesInto(r.rig, lfo1, 1), ids[1]).has_value());
    EXPECT_FALSE(find(cablesInto(r.rig, reverb, 2), ids[2]).has_value());
    EXPECT_EQ(cablesInto(r.rig, firstAnalogOscillator, 0).size(), defaultCables) << "the default cables stay";
}

TEST(UserCables, AnOscillatorSlotChangeMovesTheCablesFromTheOldOscillatorAndIntoItsPitchInputs)
{
    Rig r;
    VemloSynthesizer& synth = r.rig.synth();
    // Three cables from wavetable oscillator 2, one after the other, then one into its pitch
    // input (pin 0) and one into its pin 2.
    const size_t defaultCablesInto[2] = { cablesInto(r.rig, wavetableOscillator2, 0).size(),
                                          cablesInto(r.rig, wavetableOscillator2, 1).size() };
    const size_t defaultCablesIntoTarget = cablesInto(r.rig, firstAnalogOscillator, 1).size();
    ASSERT_EQ(r.make(wavetableOscillator2, 0, firstAnalogOscillator, 1, 0.5f, 1), 0);
    ASSERT_EQ(r.make(wavetableOscillator2, 1, firstAnalogOscillator, 2, 0.6f, 2), 0);
    ASSERT_EQ(r.make(wavetableOscillator2, 0, reverb, 1, 0.7f, 3), 0);
    ASSERT_EQ(r.make(lfo2, 0, wavetableOscillator2, 0, 0.8f, 4), 0);
    ASSERT_EQ(r.make(lfo2, 0, wavetableOscillator2, 2, 0.9f, 5), 0);
    r.reports.reports.clear();

    ASSERT_EQ(synth.changeModule(r.rig.id(wavetableOscillator2), r.rig.id(analogOscillator2)), 0);
    // Four cables move, and each is removed before its replacement is made, which gives four pairs
    // in turn. The fifth cable, into pin 2, posts nothing.
    EXPECT_EQ(r.reports.codes(), std::vector<int>({ -20116, -20115, -20116, -20115, -20116, -20115, -20116, -20115 }));
    ASSERT_EQ(synth.getNumUserCables(), 5);

    struct Expected
    {
        int tag, userSource, userPin, wired, destination, destinationPin;
        float amount;
    };
    // A moved cable leaves its place and is appended, so the tags go from 1 2 3 4 5 to 2 3 4 5 1,
    // then 3 4 5 1 2, then 4 5 1 2 3, and end as 5 1 2 3 4. Neighbouring cables from one source
    // also show that a removal does not make the walk skip the next entry.
    const Expected expected[] = {
        { 5, lfo2, 0, noteInputBus, wavetableOscillator2, 2, 0.9f }, // pin 2 stays, at its place
        { 1, analogOscillator2, 0, analogOscillator2, firstAnalogOscillator, 1, 0.5f },
        { 2, analogOscillator2, 1, analogOscillator2, firstAnalogOscillator, 2, 0.6f },
        { 3, analogOscillator2, 0, effectInputBus, reverb, 1, 0.7f }, // routed again from the new source
        { 4, lfo2, 0, noteInputBus, analogOscillator2, 0, 0.8f },     // pin 0 follows the slot
    };
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const Expected& e = expected[i];
        const CableIdentifier* cable = synth.getUserCable(i);
        EXPECT_EQ(cable->sourceTag, e.tag);
        EXPECT_EQ(cable->userSourceIdentifier, r.rig.id(e.userSource));
        EXPECT_EQ(cable->userSourcePinIndex, e.userPin);
        EXPECT_EQ(cable->sourceIdentifier, r.rig.id(e.wired));
        EXPECT_EQ(cable->destinationIdentifier, r.rig.id(e.destination));
        EXPECT_EQ(cable->destinationPinIndex, e.destinationPin);
        EXPECT_EQ(cable->amount, e.amount);
        EXPECT_TRUE(find(cablesInto(r.rig, e.destination, e.destinationPin), cable->cableId).has_value()) << "wired";
    }
    for (int pin : { 0, 1 })
        EXPECT_EQ(cablesInto(r.rig, wavetableOscillator2, pin).size(), defaultCablesInto[pin]) << "the old one left";
    // The cable with tag 1 was replaced, not added to: had the old one stayed in the voice, the
    // count would be two above the default.
    EXPECT_EQ(cablesInto(r.rig, firstAnalogOscillator, 1).size(), defaultCablesIntoTarget + 1) << "only the new one";
}

TEST(UserCables, AModulationSlotChangeRemakesItsCablesFromTheNewSourcesOutput)
{
    Rig r;
    VemloSynthesizer& synth = r.rig.synth();
    ASSERT_EQ(r.make(lfo2, 1, firstAnalogOscillator, 0, 0.5f, 1), 0);
    ASSERT_EQ(r.make(noteKeyboard, 0, lfo2, 1, 0.5f, 2), 0); // into LFO 2: not an oscillator slot, stays
    ASSERT_EQ(synth.changeModule(r.rig.id(lfo2), r.rig.id(sequencer2)), 0);

    ASSERT_EQ(synth.getNumUserCables(), 2);
    // The remade cable went to the end of the list, so it is now at index 1 and the cable that
    // stayed has moved up to index 0.
    const CableIdentifier* moved = synth.getUserCable(1);
    EXPECT_EQ(moved->userSourceIdentifier, r.rig.id(sequencer2));
    // The pin the user chose is carried over to the new source, although the wiring goes through
    // one bus output whichever pin was asked for.
    EXPECT_EQ(moved->userSourcePinIndex, 1);
    EXPECT_EQ(moved->sourceIdentifier, r.rig.id(noteInputBus));
    EXPECT_EQ(moved->sourcePinIndex, 3) << "sequencer 2 reaches the note voices on output 3";
    EXPECT_EQ(synth.getUserCable(0)->destinationIdentifier, r.rig.id(lfo2));
}

TEST(UserCables, AnLfoCableBendsThePitchOfAHeldNoteUntilItIsRemoved)
{
    Rig r;
    WholeInstrument& w = r.rig;
    w.render(32);
    w.makePlayable(1.0f);
    w.on(lfo1);
    w.set(lfo1, WavetableLfoConfig::rate1, 2.0f); // rate Hz
    w.set(lfo1, WavetableLfoConfig::level, 1.0f); // level
    w.set(lfo1, WavetableLfoConfig::waveType1, static_cast<float>(WavetableLfoShape::sine));
    w.set(lfo1, WavetableLfoConfig::waveMix, 1.0f); // all of the first wave: a sine from -1 to 1
    w.noteOn(57);         // 220 Hz
    // Lets the start of the note pass, so that the first measurement sees only the held part.
    w.renderSeconds(0.1);

    // The pitch of 25 ms windows over one LFO cycle: the spread between the highest and lowest.
    auto pitchSpread = [&w]
    {
        // Half a second is one whole cycle at 2 Hz, so both extremes fall inside the measurement
        // whatever the LFO's phase at its start.
        const Stereo out = w.renderSeconds(0.5);
        // Starting values beyond any real pitch, so the first window replaces both.
        double lowest = 1e9, highest = 0.0;
        const size_t window = static_cast<size_t>(0.025 * deviceRateHz);
        // Only full windows are measured; a shorter remainder at the end is left out.
        for (size_t from = 0; from + window <= out.left.size(); from += window)
        {
            const std::vector<float> part(out.left.begin() + static_cast<long>(from),
                                          out.left.begin() + static_cast<long>(from + window));
            const double hz = probes::zeroCrossingFrequency(part, deviceRateHz);
            lowest = std::min(lowest, hz);
            highest = std::max(highest, hz);
        }
        return std::pair<double, double>(lowest, highest);
    };

    // A 25 ms window's zero crossings give a steady pitch to a few hundredths of a hertz (the
    // oscillator's drift included): half a hertz tells a held pitch from a bent one.
    const auto steady = pitchSpread();
    EXPECT_NEAR(steady.first, 220.0, 0.5) << "without the cable the pitch holds";
    EXPECT_NEAR(steady.second, 220.0, 0.5);

    ASSERT_EQ(r.make(lfo1, 0, firstAnalogOscillator, 0, 0.5f, 1), 0); // up to 6 semitones each way
    const auto bent = pitchSpread();
    // A full LFO swing at 6 semitones each way spans an octave; 25 ms windows blur its peaks by a
    // few percent.
    EXPECT_GT(bent.second / bent.first, 1.9);

    // The cable stays in the list and in the voices at amount zero, so this checks the scaling
    // alone, apart from the removal that follows.
    ASSERT_EQ(w.synth().setSourceCableAmountFromGUI(w.synth().getUserCable(0), 0.0f), 0);
    const auto atZero = pitchSpread();
    // The ratio may be off by 0.002, which is about 0.44 Hz at 220 Hz and close to the tolerance
    // used for the steady note.
    EXPECT_NEAR(atZero.second / atZero.first, 1.0, 0.002) << "a cable at zero sounds like no cable";

    ASSERT_EQ(w.synth().GUIRemoveConnection(w.synth().getUserCable(0)), 0);
    // A short stretch is rendered and dropped, so that sound from around the removal does not
    // enter the measurement.
    w.renderSeconds(0.05);
    const auto removed = pitchSpread();
    EXPECT_NEAR(removed.first, 220.0, 0.5) << "removed, the pitch holds again";
    EXPECT_NEAR(removed.second, 220.0, 0.5);
}
