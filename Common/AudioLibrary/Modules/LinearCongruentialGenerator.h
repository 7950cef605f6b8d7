#pragma once

#include <cstdint>

/** The engine's white-noise generator: a 32-bit linear congruential generator (state times
    196,314,165 plus 907,633,515, wrapping), read as a signed 32-bit integer times 2^-31.

    Every copy starts from the same state, so a module's noise is the same sequence after every
    creation. One per user; not shared between threads. Real-time safe. */
class LinearCongruentialGenerator
{
public:
    static constexpr std::uint32_t initialState = 10000000u;

    /** The next value, in -1..1. */
    [[nodiscard]] float next() noexcept
    {
        // Unsigned arithmetic wraps modulo 2^32 by definition; no signed overflow anywhere.
        state = state * 196314165u + 907633515u;
        return static_cast<float>(asSigned(state)) * 4.656613e-10f;
    }

    /** Restarts the sequence from the initial state. */
    void reset() noexcept { state = initialState; }
    std::uint32_t getState() const noexcept { return state; }

private:
    /** The two's-complement reading of the bits, computed without an implementation-defined cast. */
    static constexpr std::int32_t asSigned(std::uint32_t bits) noexcept
    {
        return bits < 0x80000000u ? static_cast<std::int32_t>(bits)
                                  : static_cast<std::int32_t>(bits - 0x80000000u) - 0x7fffffff - 1;
    }

    std::uint32_t state = initialState;
};
