// The OSC receiver's hand-over from its receive thread to the message thread, and the sender's
// host look-up thread, under ThreadSanitizer in CI: a peer thread sends datagrams without pause
// while the message thread delivers, stops and starts the receiver and changes the sender's host.
// Bounded by rounds and a time limit, never synchronised by sleeps.

#include "Shell/OscPeers.h"

#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageListener.h"
#include "PeldsOSCLib/OscMessage.h"
#include "Support/StressDuration.h"
#include "Synthesizer/OscClient.h"
#include "Synthesizer/OscServer.h"
#include "Utils/Qorl_Status.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
struct RangeCheck : QorlMessageListener
{
    int handleQorlMessage(const QorlMessage* m) override
    {
        ++delivered;
        if (m->intValue1 < 0 || m->intValue1 >= 8 || !std::isfinite(m->floatValue1) || m->floatValue1 < 0.0f ||
            m->floatValue1 > 1.0f)
            ++bad;
        return 0;
    }
    long delivered = 0;
    long bad = 0;
};
} // namespace

TEST(OscStress, ValuesCrossFromTheReceiveThreadWhileTheReceiverStopsAndStarts)
{
    OscServer server("5123");
    for (int index = 0; index < 8; ++index)
        server.addParameterToOscServer("P" + juce::String(index), index);
    RangeCheck check;
    server.addQorlASyncListener(&check);
    const int port = oscpeers::freeUdpPort();
    const juce::String portText(port);
    ASSERT_EQ(server.enableOscServer(portText.toRawUTF8()), QorlStatus::oscServerStarted);

    OscClient client("5124", "127.0.0.1");
    client.changePortAddress(juce::String(oscpeers::freeUdpPort()));
    client.setEnabled(1);

    std::atomic<bool> stop { false };
    std::thread peer(
        [&]
        {
            oscpeers::UdpSender sender(port);
            juce::Random random(7);
            while (!stop.load())
            {
                OSC::Message m;
                m.setAddress("/P" + std::to_string(random.nextInt(8)));
                m.addFloat32(random.nextFloat() * 4.0f - 2.0f);
                const int size = m.getSize();
                sender.send(m.getData(), static_cast<size_t>(size));
            }
        });

    StressDuration duration(200, std::chrono::milliseconds(500));
    int rounds = 0;
    while (duration.keepGoing(rounds))
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        if (rounds % 20 == 10)
            server.disableOscServer();
        if (rounds % 20 == 11)
            EXPECT_EQ(server.changePortAddress(portText.toRawUTF8()), QorlStatus::oscServerStarted);
        // Every other round a new host text: each send after a change starts at most one look-up.
        client.changeIpAddress(rounds % 2 == 0 ? "localhost" : "127.0.0.1");
        client.transmitOscMessage("P0", 0.5f);
        ++rounds;
    }
    stop.store(true);
    peer.join();
    EXPECT_GE(rounds, duration.requiredRounds());
    EXPECT_GT(check.delivered, 0);
    EXPECT_EQ(check.bad, 0);
}
