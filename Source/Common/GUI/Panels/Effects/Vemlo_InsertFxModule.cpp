/*
 * Describes eight insert effects as constant tables and turns the chosen one into a panel.
 * kindOf() joins a table of control rows with a title, a module id and two fader parameters;
 * create() picks a class by index, and that class hands its entry of `kinds` to the base
 * constructor, which builds the controls. The tables hold first-chain numbers only, and the base
 * adds an offset for the second chain. The entries of `kinds`, the cases in create() and the
 * indices in the derived constructors must keep the same order.
 */
#include "Common/GUI/Panels/Effects/Vemlo_InsertFxModule.h"

#include "Common/GUI/Vemlo_Colors.h"

#include <array>
#include <iterator>

namespace
{
using namespace panelControl;
using Row = VemloPanelControl;

// The first chain's parameters; the second chain's are 50 further.

constexpr const char* vowels = "AH|EE|OH|UH|EU";
// The fader runs under all three vowel boxes: from x 95 its width of 140 reaches 235, where the
// third box (195 + 40) ends too.
constexpr VemloPanelControl mouthFilter[] = {
    slider("shape fader", 90, 95, 56, 140, 15, Row::bipolar),
    comboBox("shape1", 87, 95, 35, 40, vowels, Row::centredItems),
    comboBox("shape2", 88, 145, 35, 40, vowels, Row::centredItems),
    comboBox("shape3", 89, 195, 35, 40, vowels, Row::centredItems),
    socket(2, 0, 135, 74), // all three modulate the fader
    socket(2, 1, 158, 74),
    socket(2, 2, 181, 74),
};

/** The layout five effects share: two captions over two large knobs on inputs 1 and 2. */
constexpr std::array<VemloPanelControl, 4> twoKnobs(const char* caption1, const char* knob1, int parameter1,
                                                    int sockets1, const char* caption2, const char* knob2,
                                                    int parameter2, int sockets2)
{
    // Both captions come before both knobs, and each knob shares its caption's x. For `fuzz`,
    // parameter 93 sits on input 1 and 94 on input 2, with one socket each.
    return { label(caption1, 80, 18, 58, 10), label(caption2, 192, 18, 58, 10),
             modKnob(knob1, parameter1, 1, 3, sockets1, 80, 33), modKnob(knob2, parameter2, 2, 3, sockets2, 192, 33) };
}
// These results need names and static lifetime, because `kinds` keeps pointers to their rows; a
// twoKnobs() call placed directly inside kindOf() would leave a pointer to a destroyed temporary.
constexpr auto fuzz = twoKnobs("Fuzz", "Fuzz", 93, 1, "Tone", "Tone", 94, 1);
constexpr auto overdrive = twoKnobs("Drive", "Drive", 97, 1, "Tone", "Tone", 98, 1);
// The phaser filter's stage count (117) has no control.
constexpr auto phaserFilter = twoKnobs("Frequency", "Freq", 115, 3, "Resonance", "res", 116, 1);
constexpr auto crusher = twoKnobs("Crush", "Crush", 120, 1, "Rate", "Rate", 121, 1);
constexpr auto ringMod = twoKnobs("Freq", "Freq", 124, 3, "Amount", "Amount", 125, 1);

// The equalisers' sockets sit beside captions whose order is not the inputs' order.
constexpr VemloPanelControl paramEq[] = {
    panelControl::paramEq(101, 29, 24, 272, 50),
    label("F1", 29, 80, 40, 10, Row::centredLeft),  socket(1, 0, 49, 78),
    label("G1", 77, 80, 40, 10, Row::centredLeft),  socket(5, 0, 97, 78),
    label("Q1", 125, 80, 40, 10, Row::centredLeft), socket(3, 0, 145, 78),
    label("F2", 173, 80, 40, 10, Row::centredLeft), socket(2, 0, 193, 78),
    label("G2", 221, 80, 40, 10, Row::centredLeft), socket(6, 0, 241, 78),
    label("Q2", 269, 80, 40, 10, Row::centredLeft), socket(4, 0, 289, 78),
};
// Captions run by band, inputs by quantity: Low F is 1, high F 2, Low G 3 and high G 4. The first
// row needs its namespace prefix, since the array's own name hides the function.
constexpr VemloPanelControl shelvingEq[] = {
    panelControl::shelvingEq(109, 29, 24, 272, 50),
    label("Low F", 29, 80, 40, 10, Row::centredLeft),   socket(1, 0, 64, 78),
    label("Low G", 104, 80, 40, 10, Row::centredLeft),  socket(3, 0, 139, 78),
    label("high F", 179, 80, 40, 10, Row::centredLeft), socket(2, 0, 214, 78),
    label("high G", 254, 80, 40, 10, Row::centredLeft), socket(4, 0, 289, 78),
};

// std::data and std::size accept plain arrays and std::array alike, and the count follows the
// table when rows are added. Only the address of the rows is stored.
template <typename Rows> constexpr VemloInsertFxKind kindOf(const char* title, int moduleId, int mix, int out,
                                                          const Rows& rows)
{
    return { title, moduleId, mix, out, std::data(rows), std::size(rows) };
}

// Each effect's numbers run from its mix to its out, and the next effect follows directly: 86 to
// 91, then 92 to 95. The whole block ends at 126, so a stride of 50 moves it to 136 to 176 without
// overlap.
const VemloInsertFxKind kinds[VemloInsertFxModule::numKinds] = {
    kindOf("Mouth Filter", 16, 86, 91, mouthFilter),
    kindOf("Fuzz Distortion", 17, 92, 95, fuzz),
    kindOf("Overdrive", 18, 96, 99, overdrive),
    kindOf("Parametric EQ", 19, 100, 107, paramEq),
    kindOf("Shelving EQ", 20, 108, 113, shelvingEq),
    kindOf("Phaser Filter", 21, 114, 118, phaserFilter),
    kindOf("Crusher", 22, 119, 122, crusher),
    kindOf("Ring Modulator", 23, 123, 126, ringMod),
};
} // namespace

// Clamps instead of failing: -1 gives the first kind and 12 the last, whereas create() returns
// null for both.
const VemloInsertFxKind& VemloInsertFxModule::kind(int index)
{
    return kinds[juce::jlimit(0, numKinds - 1, index)];
}

// The caller takes over the new panel and must pass an id that suits the index: for index 1, 17
// selects the first chain and 29 the second. The constructor takes any id other than the kind's
// first-chain id as the second chain.
VemloInsertFxModule* VemloInsertFxModule::create(int index, QorlEditorInterface* editor, int moduleId)
{
    switch (index)
    {
        case 0: return new MouthFilterModule(editor, moduleId);
        case 1: return new FuzzModule(editor, moduleId);
        case 2: return new OverdriveModule(editor, moduleId);
        case 3: return new ParamEqModule(editor, moduleId);
        case 4: return new ShelvingEqModule(editor, moduleId);
        case 5: return new PhaserFilterModule(editor, moduleId);
        case 6: return new CrusherModule(editor, moduleId);
        case 7: return new RingmodModule(editor, moduleId);
        default: return nullptr;
    }
}

VemloInsertFxModule::VemloInsertFxModule(QorlEditorInterface* editor, int moduleId, const VemloInsertFxKind& k)
    : VemloModuleComponent(editor, k.title, k.title, moduleId, true), chain(moduleId == k.firstChainModuleId ? 0 : 1),
      controls(*this, editor, VEMLO_YELLOW)
{
    const VemloPanelControl faders[] = {
        insertFader("Mix", k.mixIndex, 0, 6, 24),
        insertFader("Out", k.outIndex, 1, 307, 24),
    };
    const int offset = chain * chainStride;
    // The faders have to be built first to occupy mixRow and outRow. Both calls need the same
    // offset: in the second chain it is 50, so Fuzz's mix moves from 92 to 142.
    controls.build(faders, offset);
    controls.build(k.controls, k.numControls, offset);
}

void VemloInsertFxModule::setPopupDisplay(bool enabled, juce::Component* host)
{
    controls.setPopupDisplay(enabled, host);
}

// The derived classes add no behaviour; each only selects its entry. A wrong index would give the
// panel another effect's title, parameters and rows.
MouthFilterModule::MouthFilterModule(QorlEditorInterface* editor, int moduleId)
    : VemloInsertFxModule(editor, moduleId, kinds[0])
{
}
FuzzModule::FuzzModule(QorlEditorInterface* editor, int moduleId) : VemloInsertFxModule(editor, moduleId, kinds[1]) {}
OverdriveModule::OverdriveModule(QorlEditorInterface* editor, int moduleId)
    : VemloInsertFxModule(editor, moduleId, kinds[2])
{
}
ParamEqModule::ParamEqModule(QorlEditorInterface* editor, int moduleId)
    : VemloInsertFxModule(editor, moduleId, kinds[3])
{
}
ShelvingEqModule::ShelvingEqModule(QorlEditorInterface* editor, int moduleId)
    : VemloInsertFxModule(editor, moduleId, kinds[4])
{
}
PhaserFilterModule::PhaserFilterModule(QorlEditorInterface* editor, int moduleId)
    : VemloInsertFxModule(editor, moduleId, kinds[5])
{
}
CrusherModule::CrusherModule(QorlEditorInterface* editor, int moduleId)
    : VemloInsertFxModule(editor, moduleId, kinds[6])
{
}
RingmodModule::RingmodModule(QorlEditorInterface* editor, int moduleId)
    : VemloInsertFxModule(editor, moduleId, kinds[7])
{
}
