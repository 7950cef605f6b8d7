// What every panel of the module grid and the Effects page is bound to, read back from its
// controls over the real engine and preset manager: each control's parameter index (and tempo-sync
// index), the module input its sockets feed and how many sockets it has. Every chain of a repeated
// module binds its own module's parameters; the effect chains are the first chain shifted; and a
// table of controls names the indices for one chain of every family.

#include "Common/GUI/Pages/Vemlo_MasterFxPanel.h"
#include "Common/GUI/Panels/Effects/Vemlo_InsertFxModule.h"
#include "Common/GUI/Panels/Effects/Vemlo_InsertFxSlot.h"
#include "Common/GUI/Panels/Effects/Vemlo_MasterFxModule.h"
#include "Common/GUI/Panels/Effects/Vemlo_MasterFxSlot.h"
#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"
#include "Common/GUI/Panels/Vemlo_ViewPortListener.h"
#include "Common/GUI/Vemlo_TopPanel.h"
#include "Common/GUI/Widgets/Vemlo_ModKnob.h"
#include "Common/GUI/Widgets/Vemlo_SyncKnob.h"
#include "Common/GUI/Widgets/Vemlo_SyncSlider.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "GUI/Widgets/Qorl_ConnectionTarget.h"
#include "GUI/Widgets/Qorl_Knob.h"
#include "GUI/Widgets/Qorl_ToggleButton.h"
#include "Gui/PresetEditorRig.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Parameters/ParameterInfo.h"
#include "Parameters/ParameterManagerBaseInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
/** One control as the player meets it: its name, the parameter it writes (-1 for a socket), its
    tempo-sync parameter (-1 none), the input its sockets feed (-1 none) and their number. */
struct Binding
{
    juce::String name;
    // A value of -1 means the control has no such link, so it must be tested before it is used as
    // an index.
    int index, sync, input, sockets;
};

// Lets a failed expectation print the whole control through << b, where the numbers alone would
// not say which one it was.
std::ostream& operator<<(std::ostream& out, const Binding& b)
{
    return out << b.name << " " << b.index << " sync " << b.sync << " input " << b.input << " x" << b.sockets;
}

/** The controls of `component`'s subtree in child order; every socket is checked to feed `module`. */
void collect(const juce::Component& component, const ModuleIdentifierBase* module, std::vector<Binding>& out)
{
    // Children are visited in the order they were added, which gives bindings a stable position.
    // Two chains can then be compared by index, and controls of one name can be told apart by
    // count. A child of an unknown type is searched in its turn, so nesting does not hide a
    // control.
    for (auto* child : component.getChildren())
    {
        // Tested first and not searched further. Its inner knob and sockets are read here, and
        // walking into it would list them a second time.
        if (auto* modKnob = dynamic_cast<VemloModKnob*>(child))
        {
            // Null for a knob without tempo sync, which is then recorded as -1.
            auto* sync = dynamic_cast<VemloSyncKnob*>(modKnob->knob.get());
            // The input of socket 0 stands for the whole control, and the loop below checks that
            // the other sockets agree with it.
            out.push_back({ modKnob->getName(), modKnob->knob->getParameterIndex(),
                            sync != nullptr ? sync->getSyncParameterIndex() : -1,
                            modKnob->getSocket(0).getDestinationInput(), modKnob->getNumSockets() });
            for (int i = 0; i < modKnob->getNumSockets(); ++i)
            {
                EXPECT_EQ(modKnob->getSocket(i).getDestinationModule(), module) << out.back();
                EXPECT_EQ(modKnob->getSocket(i).getDestinationInput(), out.back().input) << out.back();
                // The sockets must be numbered 0, 1, 2 in the order the control holds them.
                EXPECT_EQ(modKnob->getSocket(i).getSocketIndex(), i) << out.back();
            }
        }
        else if (auto* socket = dynamic_cast<ConnectionTarget*>(child))
        {
            // A socket that stands alone is entered under the fixed name "socket", so tests pick
            // one by its place among them.
            out.push_back({ "socket", -1, -1, socket->getDestinationInput(), 1 });
            EXPECT_EQ(socket->getDestinationModule(), module) << out.back();
        }
        else if (auto* knob = dynamic_cast<QorlKnob*>(child))
        {
            // A second look at the same object: if it is also a slider with tempo sync, its sync
            // parameter is recorded too.
            auto* sync = dynamic_cast<VemloSyncSlider*>(knob);
            // A plain knob has no sockets, hence input -1 and count 0.
            out.push_back({ knob->getName(), knob->getParameterIndex(),
                            sync != nullptr ? sync->getSyncParameterIndex() : -1, -1, 0 });
        }
        else if (auto* toggle = dynamic_cast<QorlToggleButton*>(child))
            out.push_back({ toggle->getName(), toggle->getParameterIndex(), -1, -1, 0 });
        else if (auto* box = dynamic_cast<QorlComboBox*>(child))
            out.push_back({ box->getName(), box->getParameterIndex(), -1, -1, 0 });
        else
            collect(*child, module, out);
    }
}

std::vector<Binding> bindingsOf(const VemloModuleComponent& panel)
{
    std::vector<Binding> out;
    // The panel's own module is passed down, so a socket wired to another module fails while the
    // list is being made.
    collect(panel, panel.getModuleIdentifier(), out);
    return out;
}

struct NoScrolling : ViewPortListener
{
    // The distance is ignored and just the calls are counted. The grid needs some listener, and no
    // viewport exists here.
    void MoveViewPort(int) override { ++moves; }
    int moves = 0;
};

// The grid and the Effects page are built once per test on one editor, so a slot on either can be
// read in the same way.
class PanelBindings : public ::testing::Test
{
protected:
    PanelBindings()
    {
        // Sizes are set before a test starts, because the layout test reads the slots' bounds.
        grid.setBounds(0, 36, VemloTopPanel::gridWidth, VemloTopPanel::gridHeight);
        page.setBounds(0, 0, 990, 212);
    }

    ModuleSlot& slot(int number)
    {
        // The grid answers null for a number it does not hold, and the number is then taken as a
        // slot of the page, counted from firstSlot. Nothing checks that the page has it, so pass
        // numbers of existing slots.
        if (auto* inGrid = grid.getSlot(number))
            return *inGrid;
        return page.getSlot(number - VemloMasterFxPanel::firstSlot);
    }
    /** The catalogue's module of parameter `index`. */
    int moduleOf(int index) { return editor.getParameterManagerInterface()->getParamInfo(index)->uniqueModuleId; }

    gui::PresetEditorRig rig;
    QorlEditorInterface& editor = *rig.editor;
    // Declared before grid, which is given its address.
    NoScrolling scrolling;
    VemloTopPanel grid { &editor, &scrolling };
    VemloMasterFxPanel page { &editor };
};
} // namespace

TEST_F(PanelBindings, EveryControlFollowsItsOwnModuleAndTheEffectChainsAreTheFirstShifted)
{
    struct Family
    {
        const char* name;
        std::vector<int> slots; ///< one per chain, chain 0 first
        int stride;             ///< how far the next chain's parameters are; 0 where the chains share no layout
    };
    // A stride of 0 limits a family to the check that its parameters belong to its own module. The
    // effect families are compared with their first chain as well.
    const Family families[] = {
        { "modulation", { 11, 12, 13, 14, 15 }, 0 },
        { "insert effects", { 8, 9 }, VemloInsertFxModule::chainStride },
        { "master effects", { 17, 18, 19 }, VemloMasterFxModule::chainStride },
        { "single panels", { 5, 6, 7, 10, 20 }, 0 },
    };
    for (const auto& family : families)
        for (size_t chain = 0; chain < family.slots.size(); ++chain)
        {
            ModuleSlot& s = slot(family.slots[chain]);
            ModuleSlot& first = slot(family.slots[0]);
            // Without a panel the loop below would do nothing and the test would pass unnoticed.
            ASSERT_GT(s.getNumPanels(), 0);
            for (int k = 0; k < s.getNumPanels(); ++k)
            {
                const auto& panel = *s.getPanel(k);
                SCOPED_TRACE(std::string(family.name) + ", slot " + std::to_string(s.getSlot()) + ", " +
                             panel.getTitle().toStdString());
                EXPECT_EQ(panel.getModuleIdentifier()->uniqueModuleId, panel.getModuleId());
                const auto bindings = bindingsOf(panel);
                // Guards against a panel whose controls were not found, for which the checks below
                // would have nothing to look at.
                EXPECT_FALSE(bindings.empty());
                for (const auto& b : bindings)
                {
                    // Sockets carry -1 and have no parameter to look up.
                    if (b.index >= 0)
                        EXPECT_EQ(moduleOf(b.index), panel.getModuleId()) << b;
                    if (b.sync >= 0)
                        EXPECT_EQ(moduleOf(b.sync), panel.getModuleId()) << b;
                }
                if (family.stride == 0)
                    continue;
                const auto firstChain = bindingsOf(*first.getPanel(k));
                // Must stop the test when the sizes differ, because both lists are read with the
                // same index below.
                ASSERT_EQ(bindings.size(), firstChain.size());
                // Chain 0 gets offset 0 and is compared with itself, chain 1 lies one stride on
                // and chain 2 two.
                const int offset = family.stride * (int)chain;
                for (size_t i = 0; i < bindings.size(); ++i)
                {
                    const auto& b = bindings[i];
                    const auto& f = firstChain[i];
                    EXPECT_EQ(b.name, f.name);
                    // A -1 has to stay -1. Shifted by the offset it would look like a real
                    // parameter.
                    EXPECT_EQ(b.index, f.index < 0 ? -1 : f.index + offset) << b;
                    EXPECT_EQ(b.sync, f.sync < 0 ? -1 : f.sync + offset) << b;
                    // Inputs are numbered within a module, so they do not shift from chain to
                    // chain.
                    EXPECT_EQ(b.input, f.input) << b;
                    EXPECT_EQ(b.sockets, f.sockets) << b;
                }
            }
        }
}

TEST_F(PanelBindings, EachControlHasItsParameterInputAndSockets)
{
    struct Expected
    {
        int slot, panel;
        const char* name;
        // Counted from 0 among the panel's controls of that name, so 2 with "socket" means the
        // third bare socket.
        int occurrence; ///< which control of that name, in building order
        int index, sync, input, sockets;
    };
    // Read a row as slot, panel, name and occurrence, then the four expected numbers. The LFO's
    // Rate writes parameter 207, follows the sync switch 218, which is also the index in the row
    // named Sync, and has three sockets feeding input 1. Ping and Pong share one sync parameter,
    // 395. Rows with input -1 and 0 sockets are controls that take no cable.
    const Expected table[] = {
        // The third LFO (slot 13, module 44).
        { 13, 1, "fader", 0, 216, -1, -1, 0 },
        { 13, 1, "Sync", 0, 218, -1, -1, 0 },
        { 13, 1, "Retrig", 0, 217, -1, -1, 0 },
        { 13, 1, "Rate", 0, 207, 218, 1, 3 },
        { 13, 1, "Level", 0, 209, -1, 5, 1 },
        { 13, 1, "Fade In", 0, 214, -1, -1, 0 },
        { 13, 1, "Delay", 0, 215, -1, -1, 0 },
        { 13, 1, "socket", 0, -1, -1, 6, 1 },
        { 13, 0, "Snap", 0, 17, -1, -1, 0 },
        // The fourth sequencer (slot 14, module 50).
        { 14, 2, "Rate", 0, 330, 329, 1, 3 },
        { 14, 2, "Smooth", 0, 311, -1, 2, 1 },
        { 14, 2, "Sync", 0, 329, -1, -1, 0 },
        { 14, 2, "Retrig", 0, 328, -1, -1, 0 },
        { 14, 2, "note", 0, 577, -1, -1, 0 },
        // The single panels.
        { 5, 0, "Frequency", 0, 354, -1, 0, 3 },
        { 5, 0, "Filter type", 0, 353, -1, -1, 0 },
        { 6, 0, "Tune", 0, 178, -1, 0, 3 },
        { 6, 0, "Level", 0, 179, -1, 1, 1 },
        { 7, 0, "osc1", 0, 80, -1, 6, 2 },
        { 7, 0, "noise", 0, 84, -1, 10, 2 },
        { 7, 0, "Feedback", 0, 85, -1, 11, 2 },
        { 20, 0, "Level", 0, 177, -1, 1, 3 },
        { 10, 0, "Freq", 0, 127, -1, 1, 3 },
        { 10, 0, "Resonance", 0, 128, -1, 2, 1 },
        { 10, 0, "Filter type", 0, 129, -1, -1, 0 },
        { 10, 1, "Frequency 1", 0, 130, -1, 1, 3 },
        { 10, 1, "Reso 1", 0, 131, -1, 3, 1 },
        { 10, 1, "Filter1 type", 0, 132, -1, -1, 0 },
        { 10, 1, "serial parallel", 0, 546, -1, -1, 0 },
        { 10, 1, "Filter2 type", 0, 135, -1, -1, 0 },
        { 10, 1, "Reso 2", 0, 134, -1, 4, 1 },
        { 10, 1, "Frequency 2", 0, 133, -1, 2, 3 },
        // The second insert chain (slot 9).
        { 9, 0, "Mix", 0, 136, -1, -1, 0 },
        { 9, 0, "Out", 0, 141, -1, -1, 0 },
        { 9, 0, "shape fader", 0, 140, -1, -1, 0 },
        { 9, 0, "shape3", 0, 139, -1, -1, 0 },
        { 9, 0, "socket", 2, -1, -1, 2, 1 },
        { 9, 1, "Fuzz", 0, 143, -1, 1, 1 },
        { 9, 1, "Tone", 0, 144, -1, 2, 1 },
        { 9, 2, "Drive", 0, 147, -1, 1, 1 },
        // The equalisers' sockets beside F1 G1 Q1 F2 G2 Q2, and Low F, Low G, high F, high G.
        { 9, 3, "socket", 0, -1, -1, 1, 1 },
        { 9, 3, "socket", 1, -1, -1, 5, 1 },
        { 9, 3, "socket", 2, -1, -1, 3, 1 },
        { 9, 3, "socket", 3, -1, -1, 2, 1 },
        { 9, 3, "socket", 4, -1, -1, 6, 1 },
        { 9, 3, "socket", 5, -1, -1, 4, 1 },
        { 9, 4, "socket", 0, -1, -1, 1, 1 },
        { 9, 4, "socket", 1, -1, -1, 3, 1 },
        { 9, 4, "socket", 2, -1, -1, 2, 1 },
        { 9, 4, "socket", 3, -1, -1, 4, 1 },
        { 9, 5, "Freq", 0, 165, -1, 1, 3 },
        { 9, 5, "res", 0, 166, -1, 2, 1 },
        { 9, 6, "Rate", 0, 171, -1, 2, 1 },
        { 9, 7, "Freq", 0, 174, -1, 1, 3 },
        { 9, 7, "Out", 0, 176, -1, -1, 0 },
        // The master chains.
        { 17, 0, "Rate", 0, 361, 363, 6, 3 },
        { 17, 0, "Resonance", 0, 360, -1, -1, 0 },
        { 17, 0, "Num Stage", 0, 362, -1, -1, 0 },
        { 17, 0, "socket", 0, -1, -1, 2, 1 },
        { 17, 0, "socket", 1, -1, -1, 3, 1 },
        { 17, 1, "Size", 0, 368, -1, 2, 3 },
        { 17, 4, "Ping", 0, 391, 395, -1, 0 },
        { 17, 4, "Pong", 0, 390, 395, -1, 0 },
        { 17, 4, "socket", 2, -1, -1, 2, 1 },
        { 17, 4, "socket", 5, -1, -1, 3, 1 },
        { 17, 4, "Feedback", 0, 392, -1, 4, 3 },
        { 17, 4, "low", 0, 393, -1, 6, 3 },
        { 17, 4, "high", 0, 394, -1, 5, 3 },
        { 17, 5, "Rate", 0, 398, 401, 2, 3 },
        { 18, 6, "Mix", 0, 459, -1, -1, 0 },
        { 18, 6, "Pan", 0, 460, -1, 2, 3 },
        { 18, 6, "Out", 0, 461, -1, -1, 0 },
        { 19, 2, "Mix", 0, 480, -1, -1, 0 },
        { 19, 2, "socket", 0, -1, -1, 4, 1 },
        { 19, 2, "socket", 1, -1, -1, 7, 1 },
        { 19, 2, "Time", 0, 483, 485, -1, 0 },
        { 19, 2, "Low Cut", 0, 481, -1, 5, 3 },
        { 19, 2, "High Cut", 0, 482, -1, 6, 3 },
        { 19, 3, "Time 2", 0, 489, 493, -1, 0 },
    };
    for (const auto& e : table)
    {
        const auto& panel = *slot(e.slot).getPanel(e.panel);
        SCOPED_TRACE("slot " + std::to_string(e.slot) + ", " + panel.getTitle().toStdString() + ", " + e.name + " " +
                     std::to_string(e.occurrence));
        // The counter goes up just when the name matches, because && skips its right side
        // otherwise. For occurrence 2 it passes over two controls and stops at the third.
        int seen = 0;
        const Binding* found = nullptr;
        // Kept in a local because found points into it and is read after the loop.
        const auto bindings = bindingsOf(panel);
        for (const auto& b : bindings)
            if (b.name == e.name && seen++ == e.occurrence)
            {
                found = &b;
                break;
            }
        // Ends the test at the first control that is missing, since the lines below would read
        // through a null pointer.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->index, e.index);
        EXPECT_EQ(found->sync, e.sync);
        EXPECT_EQ(found->input, e.input);
        EXPECT_EQ(found->sockets, e.sockets);
    }
}

TEST_F(PanelBindings, TheSlotsHoldTheirKindsInThePresetManagersOrder)
{
    // The position in a list is the panel's index, the number by which a slot's panel is selected,
    // so a kind put in another place would change which one an index means.
    const struct
    {
        int slot;
        std::vector<const char*> titles;
        std::vector<int> modules;
    } slots[] = {
        { 13, { "Envelope", "LFO", "Sequencer" }, { 4, 44, 49 } },
        { 10, { "Filter", "Dual Filter" }, { 25, 26 } },
        { 9,
          { "Mouth Filter", "Fuzz Distortion", "Overdrive", "Parametric EQ", "Shelving EQ", "Phaser Filter", "Crusher",
            "Ring Modulator" },
          { 28, 29, 30, 31, 32, 33, 34, 35 } },
        { 19,
          { "Phaser", "Reverb", "Echo", "Double Echo", "Ping Pong Echo", "Chorus", "Panner" },
          { 73, 74, 75, 76, 77, 78, 79 } },
        { 7, { "Mixer" }, { 15 } },
    };
    for (const auto& s : slots)
    {
        ModuleSlot& tile = slot(s.slot);
        // Has to hold before the loop, which uses the panel's index to read titles and modules.
        ASSERT_EQ(tile.getNumPanels(), (int)s.titles.size()) << s.slot;
        juce::StringArray menu;
        // Held in a local because the iterator refers to the menu while it walks, and a temporary
        // would be gone by then.
        const juce::PopupMenu nameMenu = tile.buildNameMenu();
        for (juce::PopupMenu::MenuItemIterator items(nameMenu); items.next();)
            menu.add(items.getItem().text);
        for (int k = 0; k < tile.getNumPanels(); ++k)
        {
            EXPECT_EQ(tile.getPanel(k)->getTitle(), s.titles[(size_t)k]);
            // Reading past the end of a StringArray gives an empty string, so a menu that is too
            // short fails here and does not crash.
            EXPECT_EQ(menu[k], s.titles[(size_t)k]);
            EXPECT_EQ(tile.getPanel(k)->getModuleId(), s.modules[(size_t)k]);
        }
    }
    // The kinds with sub-presets show their button; the filters, envelopes and voice panels do not.
    const struct
    {
        int slot, panel;
        bool button;
    } buttons[] = { { 10, 0, false }, { 10, 1, false }, { 11, 0, false }, { 11, 1, true }, { 11, 2, true },
                    { 8, 0, true },   { 17, 6, true },  { 5, 0, false },  { 7, 0, false },  { 20, 0, false } };
    // In slot 11 the envelope has no button while the LFO and the sequencer have one, so the
    // button depends on the kind of panel and not on the slot.
    for (const auto& b : buttons)
        EXPECT_EQ(slot(b.slot).getPanel(b.panel)->hasSubPresetButton(), b.button)
            << slot(b.slot).getPanel(b.panel)->getTitle();
    // A chain the instrument does not have gets no panels.
    EXPECT_EQ(VemloMasterFxSlot(&editor, 19, 3, 6).getNumPanels(), 0);
    // Chains count from 0 and the insert slots 8 and 9 use 0 and 1, so chain 2 would be a third.
    EXPECT_EQ(VemloInsertFxSlot(&editor, nullptr, 9, 2).getNumPanels(), 0);
}

TEST_F(PanelBindings, TheGridFillsItsColumnsAndTheEffectsPageNeverScrollsIt)
{
    // Every column ends at the grid's bottom, so the grid scrolls only under a shorter viewport.
    int bottom[3] = {};
    for (int i = 0; i < grid.getNumSlots(); ++i)
    {
        const auto bounds = grid.getSlotAt(i).getBounds();
        // The column is told from the slot's left edge: under 310 is the first, under 642 the
        // second and the rest the third. Moving the columns means moving these limits.
        const int column = bounds.getX() < 310 ? 0 : bounds.getX() < 642 ? 1 : 2;
        // Slots may come in any order within a column, so the lowest edge seen so far is kept.
        bottom[column] = juce::jmax(bottom[column], bounds.getBottom());
        EXPECT_LE(bounds.getRight(), VemloTopPanel::gridWidth);
    }
    for (const int b : bottom)
        EXPECT_EQ(b, VemloTopPanel::gridHeight);
    // The bottoms could be right with a slot missing higher up, so the number of slots is checked
    // on its own.
    EXPECT_EQ(grid.getNumSlots(), VemloTopPanel::numSlots);

    // The three tiles are 324 wide with 3 between them: 6 + 324 = 330, and the next starts at 333.
    // The last ends at 984, which leaves the same 6 to the page's width of 990.
    const juce::Rectangle<int> places[] = { { 6, 5, 324, 182 }, { 333, 5, 324, 182 }, { 660, 5, 324, 182 } };
    for (int i = 0; i < VemloMasterFxPanel::numSlots; ++i)
    {
        EXPECT_EQ(page.getSlot(i).getBounds(), places[i]);
        // The page is built without a listener, so a drag on its panels has nothing to move.
        EXPECT_EQ(page.getSlot(i).getShownPanel()->viewPortListener, nullptr) << "a master panel scrolls nothing";
    }
    scrolling.scrollingAllowed = true;
    auto& insert = *grid.getSlot(8)->getShownPanel();
    // The pointers are compared, so it must be the very listener the grid was built with.
    EXPECT_EQ(insert.viewPortListener, &scrolling) << "a grid panel scrolls the grid";
}
