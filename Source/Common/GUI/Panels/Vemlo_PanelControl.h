#pragma once

// The controls of a module panel as data: one row per control, in the order the panel builds
// them. A panel of a repeated module (an LFO, a sequencer, an effect of an insert or master chain)
// gives the first module's parameter indices; the builder (VemloPanelControls) adds the module's
// offset, so one table serves every copy. Rows are made with the constexpr helpers below:
//
//     using namespace panelControl;
//     constexpr VemloPanelControl fuzz[] = {
//         label("Fuzz", 80, 18, 58, 10),
//         modKnob("Fuzz", 93, 1, 3, 1, 80, 33), // parameter 93, input 1, size 3, one socket
//     };

/** One control of a module panel. */
struct VemloPanelControl
{
    enum Kind
    {
        label,          ///< VemloLabel, `name` its text, `style` its font height
        knob,           ///< VemloKnob of size `style`
        modKnob,        ///< VemloModKnob of size `style` with `sockets` sockets on `input`; tempo-synced
                        ///< when `syncParameter` is set
        slider,         ///< VemloSlider in the builder's colour
        syncSlider,     ///< VemloSyncSlider, yellow
        toggle,         ///< VemloToggleButton, the single switch
        comboBox,       ///< QorlComboBox with the oscillator-switch skin and the items of `items`
        socket,         ///< ConnectionTarget: socket `style` of `input`
        insertFader,    ///< VemloInsertFxSlider, "out" when `style` is not 0, bubbles in percent
        masterFader,    ///< VemloMasterFxSlider, the same
        serialParallel, ///< Qorl3DToggleButton "serial" / "parallel"
        filterResponse, ///< QorlFilterResponse in mode `style`
        paramEq,        ///< QorlParamEQ over the six parameters from `parameter` in catalogue order:
                        ///< band 1 frequency, Q, level, band 2 frequency, Q, level
        shelvingEq,     ///< QorlShelvingEQ over the four from `parameter`: low frequency, low level,
                        ///< high frequency, high level
    };

    /** Options, or-ed together. */
    enum Flags
    {
        bipolar = 1 << 0,
        fine = 1 << 1,          ///< a knob or slider on the 0.001 grid
        centredLeft = 1 << 2,   ///< a label justified centred left (centred otherwise)
        noFade = 1 << 3,        ///< not in the panel's fading list
        centredItems = 1 << 4,  ///< a combo box's text centred
        popupAbove = 1 << 5,    ///< the sockets' amount popups open in position 1
        popupLevel = 1 << 6,    ///< ... in position 2
        semitones24 = 1 << 7,   ///< a knob's bubble in whole semitones from -24 to 24
        vertical = 1 << 8,      ///< a vertical bar slider (horizontal otherwise)
    };

    Kind kind;
    const char* name;
    int parameter = -1;
    int syncParameter = -1;
    int input = 0;
    int style = 0;
    int sockets = 0;
    int x = 0, y = 0, width = 0, height = 0; ///< a width of 0: placed at (x, y) in the control's own size
    int flags = 0;
    const char* items = nullptr; ///< a combo box's item texts, separated by '|', ids from 1
};

namespace panelControl
{
using Row = VemloPanelControl;

constexpr Row label(const char* text, int x, int y, int w, int h, int flags = 0, int fontHeight = 10)
{
    return { Row::label, text, -1, -1, 0, fontHeight, 0, x, y, w, h, flags, nullptr };
}
constexpr Row knob(const char* name, int parameter, int size, int x, int y, int flags = 0)
{
    return { Row::knob, name, parameter, -1, 0, size, 0, x, y, 0, 0, flags, nullptr };
}
constexpr Row modKnob(const char* name, int parameter, int input, int size, int sockets, int x, int y, int flags = 0)
{
    return { Row::modKnob, name, parameter, -1, input, size, sockets, x, y, 0, 0, flags, nullptr };
}
constexpr Row syncModKnob(const char* name, int parameter, int syncParameter, int input, int size, int sockets, int x,
                          int y, int flags = 0)
{
    return { Row::modKnob, name, parameter, syncParameter, input, size, sockets, x, y, 0, 0, flags, nullptr };
}
constexpr Row slider(const char* name, int parameter, int x, int y, int w, int h, int flags = 0)
{
    return { Row::slider, name, parameter, -1, 0, 0, 0, x, y, w, h, flags, nullptr };
}
constexpr Row syncSlider(const char* name, int parameter, int syncParameter, int x, int y, int w, int h)
{
    return { Row::syncSlider, name, parameter, syncParameter, 0, 0, 0, x, y, w, h, 0, nullptr };
}
constexpr Row toggle(const char* name, int parameter, int x, int y)
{
    return { Row::toggle, name, parameter, -1, 0, 0, 0, x, y, 0, 0, 0, nullptr };
}
constexpr Row comboBox(const char* name, int parameter, int x, int y, int w, const char* items, int flags = 0)
{
    return { Row::comboBox, name, parameter, -1, 0, 0, 0, x, y, w, 16, flags, items };
}
constexpr Row socket(int input, int index, int x, int y)
{
    return { Row::socket, "socket", -1, -1, input, index, 1, x, y, 0, 0, 0, nullptr };
}
constexpr Row insertFader(const char* name, int parameter, int isOut, int x, int y)
{
    return { Row::insertFader, name, parameter, -1, 0, isOut, 0, x, y, 0, 0, 0, nullptr };
}
constexpr Row masterFader(const char* name, int parameter, int isOut, int x, int y)
{
    return { Row::masterFader, name, parameter, -1, 0, isOut, 0, x, y, 0, 0, 0, nullptr };
}
constexpr Row serialParallel(const char* name, int parameter, int x, int y, int w, int h)
{
    return { Row::serialParallel, name, parameter, -1, 0, 0, 0, x, y, w, h, 0, nullptr };
}
constexpr Row filterResponse(int mode, int x, int y, int w, int h)
{
    return { Row::filterResponse, "response", -1, -1, 0, mode, 0, x, y, w, h, 0, nullptr };
}
constexpr Row paramEq(int firstParameter, int x, int y, int w, int h)
{
    return { Row::paramEq, "equaliser", firstParameter, -1, 0, 0, 0, x, y, w, h, 0, nullptr };
}
constexpr Row shelvingEq(int firstParameter, int x, int y, int w, int h)
{
    return { Row::shelvingEq, "equaliser", firstParameter, -1, 0, 0, 0, x, y, w, h, 0, nullptr };
}
} // namespace panelControl
