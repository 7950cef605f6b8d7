// The parameter registry on its own: who receives which call, how often and in which order, and
// that a walk survives controls that come and go inside their calls.

#include "Editor/Qorl_GUIParameterListener.h"
#include "Editor/Qorl_ParameterChangeBroadcaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
/** Writes every call it receives into a shared log as "name op index value". */
class Recorder : public QorlGUIParameterListener
{
public:
    // The log is held by reference, so it must outlive the recorder; recorders that share one log
    // interleave their entries there, which lets a test compare the call order across listeners.
    Recorder(std::string listenerName, std::vector<std::string>& sharedLog)
        : name(std::move(listenerName)), log(sharedLog)
    {
    }

    void update() override { note("update"); }
    void SetParameterFromFilter(int index, float value, float mapped) override
    {
        // std::to_string prints a float with six decimals, so 0.25f is logged as "0.250000" and
        // the expected strings must spell it that way.
        note("value " + std::to_string(index) + " " + std::to_string(value) + " " + std::to_string(mapped));
        // The hook runs after the note, so a recorder's own call is in the log before the hook
        // changes the registry. An empty std::function would throw when called, hence the check.
        if (onValue)
            onValue();
    }
    void SetMidiLearnMode(bool on) override { note(on ? "learn on" : "learn off"); }
    void SetAssignedCC(int index, int cc, bool repaint) override
    {
        note("cc " + std::to_string(index) + " " + std::to_string(cc) + (repaint ? " repaint" : ""));
    }
    void removeAssignedCC(int index, int cc, bool repaint) override
    {
        note("removed " + std::to_string(index) + " " + std::to_string(cc) + (repaint ? " repaint" : ""));
    }
    void updateAssignedCC() override { note("reload"); }

    std::function<void()> onValue;

private:
    void note(const std::string& what) { log.push_back(name + " " + what); }

    std::string name;
    std::vector<std::string>& log;
};

using Log = std::vector<std::string>;
} // namespace

TEST(ParameterFanOut, AValueReachesTheEntriesOfItsIndexInRegistrationOrder)
{
    Log log;
    Recorder a("A", log), b("B", log), c("C", log);
    QorlParameterChangeBroadcaster registry;
    // B is registered first, but under index 7. The expected A, B, C shows that only the order
    // within index 5 counts, and that B's entry under 7 adds no second call.
    registry.AddListener(7, &b);
    registry.AddListener(5, &a);
    registry.AddListener(5, &b);
    registry.AddListener(5, &c);

    registry.SetParameterFromFilter(5, 0.25f, 2.0f);
    EXPECT_EQ(log,
              (Log { "A value 5 0.250000 2.000000", "B value 5 0.250000 2.000000", "C value 5 0.250000 2.000000" }));

    log.clear();
    registry.SetParameterFromFilter(6, 0.5f, 1.0f);
    EXPECT_TRUE(log.empty()) << "nobody follows index 6";
}

TEST(ParameterFanOut, APairRegisteredTwiceHearsTwiceAndGoesWithOneRemoval)
{
    Log log;
    Recorder a("A", log);
    QorlParameterChangeBroadcaster registry;
    registry.AddListener(3, &a);
    registry.AddListener(3, &a);
    registry.AddListener(9, &a);

    registry.SetParameterFromFilter(3, 1.0f, 1.0f);
    // Duplicates are kept as separate entries, so one value gives two log lines.
    EXPECT_EQ(log.size(), 2u);

    registry.RemoveListener(3, &a);
    // One removal takes out both entries of the pair (3, a), so the count goes from 2 to 0 and not
    // to 1.
    EXPECT_EQ(registry.getNumListeners(3), 0);
    EXPECT_EQ(registry.getNumListeners(9), 1) << "its entry under another index stays";
    registry.RemoveListener(4, &a); // never registered there: nothing happens
    EXPECT_EQ(registry.getNumListeners(), 1);
}

TEST(ParameterFanOut, WholeRegistryCallsGoInIndexOrderOncePerEntry)
{
    Log log;
    Recorder a("A", log), b("B", log);
    QorlParameterChangeBroadcaster registry;
    // Index 7 is registered before index 3 on purpose: registration order would give A, A, B,
    // while index order gives A, B from 3 and then A from 7.
    registry.AddListener(7, &a);
    registry.AddListener(3, &a);
    registry.AddListener(3, &b);

    const struct
    {
        const char* name;
        std::function<void()> call;
        Log expected;
    } cases[] = {
        { "learn", [&] { registry.SetMidiLearnMode(true); }, { "A learn on", "B learn on", "A learn on" } },
        { "update", [&] { registry.updateAll(); }, { "A update", "B update", "A update" } },
        { "reload", [&] { registry.updateAllAssignedCC(); }, { "A reload", "B reload", "A reload" } },
        { "assign 7", [&] { registry.SetMidiCCAssign(7, 74, 1, true); }, { "A cc 7 74 repaint" } },
        { "remove 3",
          [&] { registry.removeMidiCCAssign(3, 74, true); },
          { "A removed 3 74 repaint", "B removed 3 74 repaint" } },
    };
    for (const auto& c : cases)
    {
        // The cases share one log and one registry, so the log is emptied before each call; none
        // of the calls adds or removes a listener.
        log.clear();
        c.call();
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST(ParameterFanOut, AControlRemovedDuringAWalkIsNotCalledAfterwards)
{
    Log log;
    QorlParameterChangeBroadcaster registry;
    // B lives on the heap so that the hook below can destroy it in the middle of a walk.
    auto later = std::make_unique<Recorder>("B", log);
    Recorder first("A", log), last("C", log);
    registry.AddListener(1, &first);
    registry.AddListener(1, later.get());
    registry.AddListener(1, &last);
    // A panel that swaps its controls when it hears a value: B goes, D comes.
    Recorder added("D", log);
    first.onValue = [&]
    {
        // The entry goes before the object does; the other order would leave the registry holding
        // a pointer to a destroyed listener.
        registry.RemoveListener(1, later.get());
        later.reset();
        registry.AddListener(1, &added);
    };

    registry.SetParameterFromFilter(1, 0.0f, 0.0f);
    // The walk skips B, still reaches C behind the gap, and leaves out D, which was registered
    // after the walk had begun.
    EXPECT_EQ(log, (Log { "A value 1 0.000000 0.000000", "C value 1 0.000000 0.000000" }));
    log.clear();
    // Left in place, the hook would run again in the second walk and register D a second time.
    first.onValue = nullptr;
    registry.SetParameterFromFilter(1, 0.0f, 0.0f);
    EXPECT_EQ(log.size(), 3u) << "A, C and the newcomer D";
}
