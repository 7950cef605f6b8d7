/*
 * Holds the master effects as constant rows of controls, written for the first chain, and builds
 * their panels. The base constructor places the faders and their sockets on indices that already
 * belong to the panel's chain. The derived constructor then calls buildOwnControls, which finds
 * the chain from the module id and shifts the effect's rows to it. The order of kinds, the cases
 * in create and the index in each constructor must stay the same.
 */
#include "Common/GUI/Panels/Effects/Vemlo_MasterFxModule.h"

#include "Common/GUI/Vemlo_Colors.h"

#include <array>
#include <iterator>

namespace
{
using namespace panelControl;
using Row = VemloPanelControl;

// The first chain's parameters; chain c's are 53c further.

constexpr const char* lfoShapes = "Sine|Square|Saw";
// The faders have inputs 2 and 3, so the modulated knobs take 4, 5 and 6. Parameter 363 stands in
// both the toggle and the Rate knob, and the two must change together.
constexpr VemloPanelControl phaser[] = {
    toggle("Sync", 363, 55, 100), // also the rate's tempo sync
    label("LFO Shape", 30, 26, 90, 10),
    comboBox("LFO Shape", 357, 50, 49, 50, lfoShapes),
    label("Num Stage", 40, 136, 70, 10),
    comboBox("Num Stage", 362, 50, 159, 50, "1|2|3|4|5|6"),
    label("Sweep Start", 120, 26, 93, 10),
    modKnob("Sweep Start", 359, 4, 2, 3, 140, 41),
    label("Amount", 140, 111, 53, 10),
    modKnob("Amount", 358, 5, 2, 3, 140, 126),
    label("Rate", 230, 26, 33, 10),
    syncModKnob("Rate", 361, 363, 6, 2, 3, 220, 41),
    label("Resonance", 210, 111, 73, 10),
    knob("Resonance", 360, 2, 230, 126),
};

// Of these knobs only Size takes modulation, on input 2. The indices do not follow the layout: 372
// and 373 come before 369 and 370, and the 371 they leave out is the Out fader.
constexpr VemloPanelControl reverb[] = {
    label("Pre Delay", 36, 36, 45, 10),    knob("Pre Delay", 366, 0, 46, 51),
    label("Diffuse", 104, 36, 45, 10),     knob("Diffuse", 367, 0, 114, 51),
    label("Size", 199, 26, 53, 10),        modKnob("Size", 368, 2, 2, 3, 199, 41),
    label("Input Low", 31, 121, 55, 10),   knob("Input Low", 372, 0, 46, 136),
    label("Input High", 99, 121, 55, 10),  knob("Input High", 373, 0, 114, 136),
    label("Reverb Low", 167, 121, 55, 10), knob("Reverb Low", 369, 0, 182, 136),
    label("Reverb High", 235, 121, 55, 10), knob("Reverb High", 370, 0, 250, 136),
};

// The three sockets feed the same input 2 and differ in their second number. Input 4 is absent
// because the mix fader has it.
constexpr VemloPanelControl echo[] = {
    toggle("Sync", 379, 51, 50), // also the time's tempo sync
    label("Time", 138, 30, 135, 16),
    syncSlider("Time", 377, 379, 138, 50, 135, 16),
    socket(2, 0, 184, 70),
    socket(2, 1, 200, 70),
    socket(2, 2, 216, 70),
    label("Feedback", 46, 111, 53, 10),
    modKnob("Feedback", 378, 3, 2, 3, 46, 126),
    label("Low Cut", 138, 111, 53, 10),
    modKnob("Low Cut", 375, 5, 2, 3, 138, 126),
    label("High Cut", 230, 111, 53, 10),
    modKnob("High Cut", 376, 6, 2, 3, 230, 126),
};

/** The layout of the two double echoes: one sync for two times, each with three sockets, and three
    knobs where the echo has them. The names and parameters are the echo's own. */
struct TwoTimes
{
    int sync;
    const char* time1;
    int time1Parameter;
    const char* time2;
    int time2Parameter;
    int feedback;
    // These name the knobs only; the captions above them stay "Low Cut" and "High Cut" whatever is
    // passed.
    const char* lowName;
    int low, lowInput;
    const char* highName;
    int high, highInput;
};
// The size must match the list: a toggle, two times of five rows each and three captioned knobs
// make 1 + 10 + 6 = 17. A further row would not compile until it is raised.
constexpr std::array<VemloPanelControl, 17> twoTimes(const TwoTimes& t)
{
    return {
        toggle("Sync", t.sync, 46, 50),
        label(t.time1, 138, 25, 53, 16, Row::centredLeft),
        syncSlider(t.time1, t.time1Parameter, t.sync, 138, 40, 135, 16),
        socket(2, 0, 184, 25),
        socket(2, 1, 200, 25),
        socket(2, 2, 216, 25),
        label(t.time2, 138, 77, 135, 16, Row::centredLeft),
        syncSlider(t.time2, t.time2Parameter, t.sync, 138, 60, 135, 16),
        socket(3, 0, 184, 77),
        socket(3, 1, 200, 77),
        socket(3, 2, 216, 77),
        label("Feedback", 46, 111, 53, 10),
        modKnob("Feedback", t.feedback, 4, 2, 3, 46, 126),
        label("Low Cut", 138, 111, 53, 10),
        modKnob(t.lowName, t.low, t.lowInput, 2, 3, 138, 126),
        label("High Cut", 230, 111, 53, 10),
        modKnob(t.highName, t.high, t.highInput, 2, 3, 230, 126),
    };
}
// The values go by position in the order of the TwoTimes fields, so two swapped numbers still
// compile but bind a control to the wrong parameter or input.
constexpr auto doubleEcho = twoTimes({ 387, "Time 1", 382, "Time 2", 383, 384, "Low Cut", 385, 5, "High Cut", 386, 6 });
// The upper time is the ping (391), the lower the pong (390); the cuts' inputs are the echo's reversed.
constexpr auto pingPongEcho = twoTimes({ 395, "Ping", 391, "Pong", 390, 392, "low", 393, 6, "high", 394, 5 });

constexpr VemloPanelControl chorus[] = {
    toggle("Sync", 401, 55, 85), // also the rate's tempo sync
    label("LFO Shape", 30, 26, 90, 10),
    comboBox("LFO Shape", 400, 50, 49, 50, lfoShapes),
    label("Rate", 30, 111, 93, 10),
    syncModKnob("Rate", 398, 401, 2, 2, 3, 50, 126),
    label("Depth", 115, 26, 93, 10),
    modKnob("Depth", 399, 3, 2, 3, 135, 41),
    label("Feedback", 125, 111, 73, 10),
    knob("Feedback", 402, 2, 145, 126),
    label("Delay Time", 210, 26, 73, 10),
    knob("Delay Time", 403, 2, 230, 41),
    label("Spread", 210, 111, 73, 10),
    knob("Spread", 404, 2, 230, 126),
};

constexpr VemloPanelControl panner[] = {
    label("Pan", 133, 56, 58, 10),
    modKnob("Pan", 407, 2, 3, 3, 133, 71, Row::bipolar),
};

// std::data and std::size accept both the plain arrays and the std::array of the double echoes.
// The kind keeps only a pointer, so the rows must outlive it, as the constants above do; a
// temporary would leave it dangling.
template <typename Rows> constexpr VemloMasterFxKind kindOf(const char* title, int moduleId, int mix, int out,
                                                          int mixInput, int outInput, const Rows& rows)
{
    return { title, moduleId, mix, out, mixInput, outInput, std::data(rows), std::size(rows) };
}

// Module ids run from 55 in table order, which the slot relies on when it computes them from the
// kind's index. Together the kinds use parameters 356 to 408, exactly the 53 of chainStride, so
// the second chain starts at 409.
const VemloMasterFxKind kinds[VemloMasterFxModule::numKinds] = {
    kindOf("Phaser", 55, 356, 364, 2, 3, phaser),
    kindOf("Reverb", 56, 365, 371, 4, 5, reverb),
    kindOf("Echo", 57, 374, 380, 4, 7, echo),
    kindOf("Double Echo", 58, 381, 388, 7, 8, doubleEcho),
    kindOf("Ping Pong Echo", 59, 389, 396, 7, 8, pingPongEcho),
    kindOf("Chorus", 60, 397, 405, 4, 5, chorus),
    kindOf("Panner", 61, 406, 408, 3, 4, panner),
};
} // namespace

const VemloMasterFxKind& VemloMasterFxModule::kind(int index)
{
    // An index out of range is held to the nearest kind, so -1 gives the Phaser and 7 the Panner,
    // where create returns null.
    return kinds[juce::jlimit(0, numKinds - 1, index)];
}

// The indices go to the panel as they are, so the caller must have shifted them to the chain.
// Nothing here keeps the new panel; the caller takes it over.
VemloMasterFxModule* VemloMasterFxModule::create(int index, QorlEditorInterface* editor, int moduleId, int mixIndex,
                                                 int outIndex)
{
    switch (index)
    {
        case 0: return new PhaserModule(editor, moduleId, mixIndex, outIndex);
        case 1: return new ReverbModule(editor, moduleId, mixIndex, outIndex);
        case 2: return new EchoModule(editor, moduleId, mixIndex, outIndex);
        case 3: return new DoubleEchoModule(editor, moduleId, mixIndex, outIndex);
        case 4: return new PingPongEchoModule(editor, moduleId, mixIndex, outIndex);
        case 5: return new ChorusModule(editor, moduleId, mixIndex, outIndex);
        case 6: return new PannerModule(editor, moduleId, mixIndex, outIndex);
        default: return nullptr;
    }
}

VemloMasterFxModule::VemloMasterFxModule(QorlEditorInterface* editor, int moduleId, juce::String title, int mixIndex,
                                         int outIndex, int mixInput, int outInput)
    : VemloModuleComponent(editor, title, title, moduleId, true), controls(*this, editor, VEMLO_YELLOW)
{
    // Built before the effect's own rows, and in this order, so that they are rows 0 to 3 as
    // mixRow to outSocketRow promise.
    const VemloPanelControl faders[] = {
        masterFader("Mix", mixIndex, 0, 8, 25),
        socket(mixInput, 0, 12, 163),
        masterFader("Out", outIndex, 1, 294, 25),
        socket(outInput, 0, 298, 163),
    };
    // The offset is 0 because the slot has already shifted both indices. Adding the chain's offset
    // again would move the second chain's Phaser mix from 409 to 462.
    controls.build(faders, 0);
}

void VemloMasterFxModule::buildOwnControls(const VemloMasterFxKind& k)
{
    // For the Chorus, whose first id is 60, module 60 gives chain 0 and 69 gives chain 1. Any
    // other id, not just 78, gives chain 2.
    chain = moduleId == k.firstChainModuleId ? 0 : moduleId == k.firstChainModuleId + moduleStride ? 1 : 2;
    // On chain 2 the offset is 106, so the Chorus rate goes from 398 to 504.
    controls.build(k.controls, k.numControls, chain * chainStride);
}

void VemloMasterFxModule::setPopupDisplay(bool enabled, juce::Component* host)
{
    controls.setPopupDisplay(enabled, host);
}

// The base needs the title and fader inputs from the kind first; the effect's own rows can follow
// only in the body, once the base has set up the controls. The other six constructors work alike,
// each with its own index.
PhaserModule::PhaserModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex)
    : VemloMasterFxModule(editor, moduleId, kinds[0].title, mixIndex, outIndex, kinds[0].mixInput, kinds[0].outInput)
{
    buildOwnControls(kinds[0]);
}

ReverbModule::ReverbModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex)
    : VemloMasterFxModule(editor, moduleId, kinds[1].title, mixIndex, outIndex, kinds[1].mixInput, kinds[1].outInput)
{
    buildOwnControls(kinds[1]);
}

EchoModule::EchoModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex)
    : VemloMasterFxModule(editor, moduleId, kinds[2].title, mixIndex, outIndex, kinds[2].mixInput, kinds[2].outInput)
{
    buildOwnControls(kinds[2]);
}

DoubleEchoModule::DoubleEchoModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex)
    : VemloMasterFxModule(editor, moduleId, kinds[3].title, mixIndex, outIndex, kinds[3].mixInput, kinds[3].outInput)
{
    buildOwnControls(kinds[3]);
}

PingPongEchoModule::PingPongEchoModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex)
    : VemloMasterFxModule(editor, moduleId, kinds[4].title, mixIndex, outIndex, kinds[4].mixInput, kinds[4].outInput)
{
    buildOwnControls(kinds[4]);
}

ChorusModule::ChorusModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex)
    : VemloMasterFxModule(editor, moduleId, kinds[5].title, mixIndex, outIndex, kinds[5].mixInput, kinds[5].outInput)
{
    buildOwnControls(kinds[5]);
}

PannerModule::PannerModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex)
    : VemloMasterFxModule(editor, moduleId, kinds[6].title, mixIndex, outIndex, kinds[6].mixInput, kinds[6].outInput)
{
    buildOwnControls(kinds[6]);
}
