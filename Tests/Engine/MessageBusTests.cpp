// The bus: synchronous and asynchronous delivery, listener lists, modes, and the life of messages.

#include "Messaging/Qorl_MessageBroadcaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Test double that keeps what it was handed. Since codes gains one entry per delivery, its size
// counts deliveries, duplicates included, while the two last values hold only the latest message.
struct RecordingListener : QorlMessageListener
{
    // The journal is borrowed and may be null. Listeners given the same one append their names to
    // it, which shows the order of calls across listeners; it must outlive them.
    explicit RecordingListener(std::vector<std::string>* journal = nullptr, std::string name = {})
        : journal(journal), name(std::move(name)) {}

    int handleQorlMessage(const QorlMessage* message) override
    {
        // The fields are copied out and the pointer is not kept, so the checks still work once the
        // message is gone.
        codes.push_back(message->messageCode);
        lastIntValue1 = message->intValue1;
        lastFloatValue2 = message->floatValue2;
        if (journal != nullptr)
            journal->push_back(name);
        return QorlStatus::messageNotHandled; // a non-zero result must not stop delivery
    }

    std::vector<int> codes;
    int lastIntValue1 = 0;
    float lastFloatValue2 = 0.0f;
    std::vector<std::string>* journal;
    std::string name;
};

// Returns a heap message. A post in mode 0, 1 or 2 hands it over to the bus; after a refused mode
// the caller still has to delete it. The 0.25 differs from the listener's initial 0.0, so a lost
// field would show.
QorlMessage* makeMessage(int code, int intValue1 = 0)
{
    auto* message = new QorlMessage();
    message->messageCode = code;
    message->intValue1 = intValue1;
    message->floatValue2 = 0.25f;
    return message;
}

// Runs the JUCE message loop for about 20 ms on the calling thread, which must be the message
// thread. Asynchronous deliveries arrive only while this loop runs.
void pumpMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
}
} // namespace

TEST(MessageBus, NullListenersAreRefusedAndListsStayUnchanged)
{
    QorlMessageBroadcaster bus;
    EXPECT_EQ(bus.addQorlSyncListener(nullptr), QorlStatus::nullListener);
    EXPECT_EQ(bus.addQorlASyncListener(nullptr), QorlStatus::nullListener);
    EXPECT_EQ(bus.removeQorlSyncListener(nullptr), QorlStatus::nullListener);
    EXPECT_EQ(bus.removeQorlASyncListener(nullptr), QorlStatus::nullListener);
    EXPECT_EQ(bus.getNumSyncListeners(), 0);
    EXPECT_EQ(bus.getNumASyncListeners(), 0);

    RecordingListener absent;
    EXPECT_EQ(bus.removeQorlSyncListener(&absent), 0) << "removing an absent listener is not an error";
}

TEST(MessageBus, SynchronousDeliveryRunsInsideThePostInRegistrationOrder)
{
    std::vector<std::string> journal;
    RecordingListener first(&journal, "first"), second(&journal, "second");
    QorlMessageBroadcaster bus;
    bus.addQorlSyncListener(&first);
    bus.addQorlSyncListener(&second);

    // The result is 0 although both listeners return messageNotHandled, so listener results do not
    // become the result of the post.
    EXPECT_EQ(bus.postQorlMessage(makeMessage(-20102, 7), 0), 0);
    // No pumping comes before this check, so both calls must have happened inside the post.
    EXPECT_EQ(journal, (std::vector<std::string> { "first", "second" }));
    EXPECT_EQ(first.lastIntValue1, 7);
    EXPECT_FLOAT_EQ(second.lastFloatValue2, 0.25f);
}

TEST(MessageBus, DoubleRegistrationDeliversTwiceAndOneRemovalLeavesOne)
{
    RecordingListener listener;
    QorlMessageBroadcaster bus;
    bus.addQorlSyncListener(&listener);
    bus.addQorlSyncListener(&listener);
    bus.postQorlMessage(makeMessage(-20106), 0);
    EXPECT_EQ(listener.codes.size(), 2u);

    bus.removeQorlSyncListener(&listener);
    bus.postQorlMessage(makeMessage(-20106), 0);
    // Two entries gave 2 deliveries; removing one leaves a single entry, which adds 1 and makes 3.
    EXPECT_EQ(listener.codes.size(), 3u);
}

TEST(MessageBus, InvalidModesDeliverNothingAndLeaveTheMessageToTheCaller)
{
    RecordingListener listener;
    QorlMessageBroadcaster bus;
    bus.addQorlSyncListener(&listener);
    bus.addQorlASyncListener(&listener);

    // -1 and 3 sit just outside the modes 0 to 2 used by the other tests.
    for (int mode : { -1, 3, 5 })
    {
        SCOPED_TRACE(mode);
        QorlMessage* message = makeMessage(-20112);
        EXPECT_EQ(bus.postQorlMessage(message, mode), QorlStatus::invalidPostingMode);
        EXPECT_EQ(message->messageCode, -20112) << "the message is untouched and still ours";
        delete message;
    }
    // Gives a wrongly queued message the chance to arrive before the list is checked.
    pumpMessages();
    EXPECT_TRUE(listener.codes.empty());
}

TEST(MessageBus, AsynchronousDeliveryHappensLaterOnTheMessageThread)
{
    RecordingListener syncListener, asyncListener;
    QorlMessageBroadcaster bus;
    bus.addQorlSyncListener(&syncListener);
    bus.addQorlASyncListener(&asyncListener);

    bus.postQorlMessage(makeMessage(-20112, 3), 1);
    EXPECT_TRUE(asyncListener.codes.empty()) << "not inside the post";
    pumpMessages();
    EXPECT_EQ(asyncListener.codes, std::vector<int> { -20112 });
    EXPECT_EQ(asyncListener.lastIntValue1, 3);
    EXPECT_TRUE(syncListener.codes.empty()) << "mode 1 reaches the asynchronous list only";
}

TEST(MessageBus, ModeTwoReachesSynchronousListenersFirstThenAsynchronousOnes)
{
    std::vector<std::string> journal;
    RecordingListener syncListener(&journal, "sync"), asyncListener(&journal, "async");
    QorlMessageBroadcaster bus;
    bus.addQorlSyncListener(&syncListener);
    bus.addQorlASyncListener(&asyncListener);

    bus.postQorlMessage(makeMessage(-20106, 60), 2);
    // Before the loop runs only the synchronous half has happened; the shared journal then proves
    // the order.
    EXPECT_EQ(journal, std::vector<std::string> { "sync" });
    pumpMessages();
    EXPECT_EQ(journal, (std::vector<std::string> { "sync", "async" }));
    EXPECT_EQ(syncListener.lastIntValue1, 60) << "the copy carries every field";
    EXPECT_FLOAT_EQ(syncListener.lastFloatValue2, 0.25f);
}

TEST(MessageBus, ActiveFlagIsReadAtDeliveryTime)
{
    RecordingListener listener;
    QorlMessageBroadcaster bus;
    bus.addQorlSyncListener(&listener);
    bus.addQorlASyncListener(&listener);

    listener.setListenerInActive();
    EXPECT_FALSE(listener.isListenerActive());
    bus.postQorlMessage(makeMessage(-20120), 0);
    bus.postQorlMessage(makeMessage(-20121), 1);
    EXPECT_TRUE(listener.codes.empty());

    listener.setListenerActive(); // active again before the message thread delivers
    pumpMessages();
    // -20120 met an inactive listener inside its post and is lost for good. -20121 was posted
    // while inactive too, but its delivery came after the reactivation.
    EXPECT_EQ(listener.codes, std::vector<int> { -20121 });
}

TEST(MessageBus, ListenerAddedDuringDeliveryIsReachedByThatDelivery)
{
    QorlMessageBroadcaster bus;
    RecordingListener late;
    // Grows the synchronous list while the bus is walking it, so the walk must survive an
    // insertion and notice the new end. Each delivery would add toAdd again, because duplicates
    // are accepted; one post therefore gives exactly one call.
    struct Adder : QorlMessageListener
    {
        QorlMessageBroadcaster* bus = nullptr;
        QorlMessageListener* toAdd = nullptr;
        int handleQorlMessage(const QorlMessage*) override { return bus->addQorlSyncListener(toAdd); }
    } adder;
    adder.bus = &bus;
    adder.toAdd = &late;
    bus.addQorlSyncListener(&adder);

    bus.postQorlMessage(makeMessage(-20115), 0);
    EXPECT_EQ(late.codes.size(), 1u);
}

TEST(MessageBus, MessagesOfADestroyedBroadcasterAreDroppedUndelivered)
{
    // Declared outside the inner scope so that it outlives the bus, and a late delivery would be
    // recorded here.
    RecordingListener listener;
    {
        QorlMessageBroadcaster bus;
        bus.addQorlASyncListener(&listener);
        bus.postQorlMessage(makeMessage(-20112), 1);
    }
    // The message was still queued when the bus died; running the loop now shows that it reaches
    // nobody.
    pumpMessages();
    EXPECT_TRUE(listener.codes.empty());
}
