#pragma once

// How long a stress test keeps changing the engine: at least a minimum wall time and at least a
// number of rounds, never longer than a limit. A slow machine (a ThreadSanitizer build in CI) then
// runs longer instead of failing on too few rounds, and a hang still ends.

#include <chrono>

class StressDuration
{
public:
    explicit StressDuration(int requiredRounds, std::chrono::milliseconds minimum = std::chrono::seconds(2),
                            std::chrono::milliseconds limit = std::chrono::seconds(60))
        : rounds(requiredRounds), start(Clock::now()), softEnd(start + minimum), hardEnd(start + limit)
    {
    }

    /** True while the test should start another round after `roundsDone` rounds. */
    bool keepGoing(int roundsDone) const
    {
        const auto now = Clock::now();
        return now < hardEnd && (now < softEnd || roundsDone < rounds);
    }
    /** True until the limit; for waits inside a round. */
    bool beforeLimit() const { return Clock::now() < hardEnd; }
    int requiredRounds() const { return rounds; }

private:
    using Clock = std::chrono::steady_clock;
    int rounds;
    Clock::time_point start, softEnd, hardEnd;
};
