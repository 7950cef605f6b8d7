#pragma once

// A bus listener that records every message it receives, with its fields, the thread it arrived
// on and its place in a journal shared by several recorders, so tests can check fields, order of
// delivery across listeners and which thread delivered.

#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageListener.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct BusRecord
{
    int code = 0;
    int intValue1 = 0;
    int intValue2 = 0;
    float floatValue1 = 0.0f;
    float floatValue2 = 0.0f;
    int intValue3 = 0;
    void* pointerValue = nullptr;

    /** Compares the fields a test names: code, the two ints, the first float and the third int. */
    bool sameAs(const BusRecord& other) const
    {
        return code == other.code && intValue1 == other.intValue1 && intValue2 == other.intValue2
               && floatValue1 == other.floatValue1 && intValue3 == other.intValue3;
    }
};

inline std::ostream& operator<<(std::ostream& stream, const BusRecord& r)
{
    return stream << "{" << r.code << ", " << r.intValue1 << ", " << r.intValue2 << ", " << r.floatValue1 << ", "
                  << r.floatValue2 << ", " << r.intValue3 << "}";
}

class BusRecorder : public QorlMessageListener
{
public:
    explicit BusRecorder(std::vector<std::string>* sharedJournal = nullptr, std::string recorderName = {})
        : journal(sharedJournal), name(std::move(recorderName))
    {
    }

    int handleQorlMessage(const QorlMessage* message) override
    {
        records.push_back({ message->messageCode, message->intValue1, message->intValue2, message->floatValue1,
                            message->floatValue2, message->intValue3, message->pointerValue });
        onMessageThread.push_back(juce::MessageManager::existsAndIsCurrentThread());
        if (journal != nullptr)
            journal->push_back(name + " " + std::to_string(message->messageCode));
        if (onMessage)
            onMessage(*message);
        return 0;
    }

    /** The records with this code, in arrival order. */
    std::vector<BusRecord> withCode(int code) const
    {
        std::vector<BusRecord> found;
        for (const auto& r : records)
            if (r.code == code)
                found.push_back(r);
        return found;
    }

    void clear()
    {
        records.clear();
        onMessageThread.clear();
    }

    std::vector<BusRecord> records;
    std::vector<bool> onMessageThread;
    std::function<void(const QorlMessage&)> onMessage;

private:
    std::vector<std::string>* journal;
    std::string name;
};

/** Runs the message loop long enough for posted asynchronous messages to arrive. */
inline void pumpMessageThread(int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

/** Expects `actual` to hold exactly `expected` (fields as BusRecord::sameAs compares them). */
inline ::testing::AssertionResult sameRecords(const std::vector<BusRecord>& actual, const std::vector<BusRecord>& expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " messages, expected " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
        if (!actual[i].sameAs(expected[i]))
            return ::testing::AssertionFailure() << "message " << i << " is " << actual[i] << ", expected " << expected[i];
    return ::testing::AssertionSuccess();
}
