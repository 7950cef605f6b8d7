#pragma once

#include <array>

/** The keys held in mono mode, oldest first, in a fixed array (the note operations run on the
    audio thread and allocate nothing). Used by the one thread that plays notes.

    When full, a push drops the oldest key: a key held that long without a release is the one the
    player can least expect to come back. */
class MonoNoteStack
{
public:
    static constexpr int capacity = 256;

    void push(int note) noexcept
    {
        if (count == capacity)
        {
            for (int i = 1; i < count; ++i)
                notes[static_cast<std::size_t>(i - 1)] = notes[static_cast<std::size_t>(i)];
            --count;
        }
        notes[static_cast<std::size_t>(count++)] = note;
    }

    /** Removes the oldest entry of `note`; nothing when the note is not on the stack. */
    void removeFirst(int note) noexcept
    {
        for (int i = 0; i < count; ++i)
            if (notes[static_cast<std::size_t>(i)] == note)
            {
                for (int j = i + 1; j < count; ++j)
                    notes[static_cast<std::size_t>(j - 1)] = notes[static_cast<std::size_t>(j)];
                --count;
                return;
            }
    }

    void clear() noexcept { count = 0; }
    int size() const noexcept { return count; }
    /** Entry `index` from the oldest (0); the caller keeps index below size(). */
    int at(int index) const noexcept { return notes[static_cast<std::size_t>(index)]; }
    /** The newest entry; only when size() > 0. */
    int top() const noexcept { return at(count - 1); }

private:
    std::array<int, capacity> notes {};
    int count = 0;
};
