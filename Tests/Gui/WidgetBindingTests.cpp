// The mix-in that carries a control's group look, and the binding that ties a control to one or
// more parameters of the real engine through the editor: registrations for the binding's life,
// values sent and echoed, gestures only for automatable rows, nothing from an unbound control.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_Component.h"
#include "GUI/Widgets/Qorl_ParameterBinding.h"
#include "Gui/GuiRig.h"
#include "Parameters/ParameterInfo.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace
{
// The mix-in on its own, without any widget, so the test sees nothing but its stored state.
struct Look : QorlComponent
{
};

/** A control that keeps every value it is told. */
struct Follower : QorlGUIParameterListener
{
    void update() override {}
    void SetParameterFromFilter(int index, float value, float) override { values.push_back({ index, value }); }
    void SetMidiLearnMode(bool) override {}
    void SetAssignedCC(int, int, bool) override {}
    void removeAssignedCC(int, int, bool) override {}
    void updateAssignedCC() override {}

    // Repeats are kept on purpose: a control registered twice for an index shows up as two equal
    // entries.
    std::vector<std::pair<int, float>> values;
};

class Binding : public ::testing::Test
{
protected:
    /** The first index whose row is (or is not) automatable. */
    int firstIndex(bool automatable)
    {
        // Searches the catalogue instead of fixing an index, so the tests hold when rows move.
        // Gives -1 if no row matches, which must not be used as an index.
        for (int index = 0; index < VemloParameterInfo::numParameters; ++index)
            if ((processor.engine.parameters->getParamInfo(index)->automatable != 0) == automatable)
                return index;
        return -1;
    }

    // The editor refers to the processor, so the processor is declared first and destroyed last.
    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
};
} // namespace

TEST(ComponentMixIn, AFrozenControlKeepsItsLookThroughGroupChanges)
{
    Look look;
    EXPECT_TRUE(look.getEnablement());
    EXPECT_EQ(look.getOpacity(), 1.0f);

    // Set before the freeze: these are the values that have to survive the two changes made while
    // frozen.
    look.setOpacity(0.4f);
    look.setEnablement(false);
    look.setIgnoreChange(true);
    look.setOpacity(0.1f);
    look.setEnablement(true);
    EXPECT_EQ(look.getOpacity(), 0.4f);
    EXPECT_FALSE(look.getEnablement());

    look.setIgnoreChange(false);
    look.setOpacity(0.7f);
    EXPECT_EQ(look.getOpacity(), 0.7f);
}

TEST_F(Binding, RegistersForItsLifeAndASentValueComesBackToEveryControlOfTheIndex)
{
    constexpr int index = 30;
    // Declared outside the inner block, so they outlive their bindings and can be asked afterwards
    // whether anything still arrives.
    Follower sender, twice;
    {
        QorlParameterBinding sending(sender, &editor, index);
        QorlParameterBinding following(twice, &editor, index);
        // The constructor has already registered this index, so following it again makes a second
        // registration and each value then arrives twice.
        following.follow(index);
        following.follow(index + 1);
        EXPECT_EQ(sending.getParameterInfo(), processor.engine.parameters->getParamInfo(index));

        EXPECT_TRUE(sending.send(0.25f));
        // The echo comes through the message loop. Waiting for the first one and then pumping once
        // more lets surplus echoes arrive before the exact comparison.
        ASSERT_TRUE(gui::pumpUntil([&] { return !sender.values.empty(); }));
        gui::pump();
        EXPECT_EQ(sender.values, (std::vector<std::pair<int, float>> { { index, 0.25f } }));
        EXPECT_EQ(twice.values, (std::vector<std::pair<int, float>> { { index, 0.25f }, { index, 0.25f } }));
        EXPECT_EQ(sending.read(), 0.25f);
        EXPECT_EQ(sending.readMapped(), editor.getMappedParameter(sending.getParameterInfo()));

        // Only `following` is registered for index + 1, so its list grows from two entries to
        // three.
        EXPECT_TRUE(following.sendTo(index + 1, 0.5f));
        ASSERT_TRUE(gui::pumpUntil([&] { return twice.values.size() == 3; }));
        EXPECT_EQ(twice.values.back(), std::make_pair(index + 1, 0.5f));
    }
    // Emptied after the bindings have died, so an entry found below can only come from a
    // registration that outlived them.
    sender.values.clear();
    twice.values.clear();
    editor.SetParameterFromFilter(index, 0.75f, 0.0f);
    editor.SetParameterFromFilter(index + 1, 0.75f, 0.0f);
    EXPECT_TRUE(sender.values.empty()) << "every registration went with the binding";
    EXPECT_TRUE(twice.values.empty());
}

TEST_F(Binding, SendsNoValueThatIsNotFiniteAndNothingWhenUnbound)
{
    constexpr int index = 31;
    Follower control;
    // Without an editor the binding is unbound: sending reports false, and reading gives 0 and no
    // parameter info.
    QorlParameterBinding bound(control, &editor, index), unbound(control, nullptr, index);
    const float before = editor.GetParameterFromFilter(index);
    for (float value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity() })
        EXPECT_FALSE(bound.send(value));
    EXPECT_FALSE(unbound.send(0.5f));
    // A gesture and a touch must be harmless without an editor; the empty gestureStarts below
    // shows that nothing reached the processor.
    unbound.beginGesture();
    unbound.touched();
    gui::pump();
    EXPECT_TRUE(control.values.empty());
    EXPECT_EQ(editor.GetParameterFromFilter(index), before);
    EXPECT_EQ(unbound.getParameterInfo(), nullptr);
    EXPECT_EQ(unbound.read(), 0.0f);
    EXPECT_TRUE(processor.gestureStarts.empty());
}

TEST_F(Binding, BracketsOneGestureOnlyForAnAutomatableRow)
{
    struct Case
    {
        bool automatable;
        int gestures;
    };
    for (const Case& c : { Case { true, 1 }, Case { false, 0 } })
    {
        SCOPED_TRACE(c.automatable);
        // One processor serves both cases, so the gesture of the first has to be cleared or the
        // second would count it.
        processor.gestureStarts.clear();
        processor.gestureEnds.clear();
        const int index = firstIndex(c.automatable);
        ASSERT_GE(index, 0);
        Follower control;
        QorlParameterBinding binding(control, &editor, index);
        // Begun and ended twice to show that the pair is not nested: the second begin and the
        // second end add nothing.
        binding.beginGesture();
        binding.beginGesture();
        EXPECT_EQ(binding.isGestureOpen(), c.automatable);
        binding.endGesture();
        binding.endGesture();
        // With round brackets this is a count and a value: one gesture expects { index }, none
        // expects an empty list.
        EXPECT_EQ(processor.gestureStarts, std::vector<int>(c.gestures, index));
        EXPECT_EQ(processor.gestureEnds, std::vector<int>(c.gestures, index));
    }
}

TEST_F(Binding, AGestureLeftOpenEndsWithTheBindingAndATouchShowsTheOscPath)
{
    struct Text : OSCTextListener
    {
        void SetCurrentOSCText(juce::String path) override { paths.add(path); }
        juce::StringArray paths;
    } text;
    editor.addOSCTextListener(&text);
    const int index = firstIndex(true);
    {
        // The control comes before the binding, so it is still alive when the binding unregisters
        // it at the end of the block.
        Follower control;
        QorlParameterBinding binding(control, &editor, index);
        binding.touched();
        // No end follows: the block's end destroys the binding, and the destructor has to close
        // the gesture.
        binding.beginGesture();
    }
    EXPECT_EQ(processor.gestureEnds, std::vector<int> { index });
    EXPECT_EQ(text.paths, juce::StringArray(processor.engine.parameters->getParamInfo(index)->oscPath));
    // `text` is a local and dies before the fixture's editor, so it must not stay registered.
    editor.removeOSCTextListener(&text);
}
