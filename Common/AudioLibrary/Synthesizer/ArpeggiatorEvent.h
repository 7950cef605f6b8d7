#pragma once

#include <array>

/** One note known to the arpeggiator. A plain value, copied into and out of its lists. */
struct ArpeggiatorEvent
{
    int channel = 0;
    /** Note number; for a sounding note, the note actually played (octave offset included). */
    int note = 0;
    /** For a sounding note, the key's note before the octave offset; 0 elsewhere. */
    int keyNote = 0;
    /** Velocity of the key, 0..1. */
    float velocity = 0.0f;
    /** For a sounding note, samples sounded so far (counted in blocks of 64); 0 elsewhere. */
    float elapsedSamples = 0.0f;
};

/** A list of arpeggiator events in a fixed array: the pool the arpeggiator's lists draw from, so
    that nothing is allocated on the audio thread. Used by one thread at a time.

    The capacity is far above what a player can hold; an event that does not fit is not added and
    add() says so, for the owner to count. */
class ArpeggiatorEventList
{
public:
    static constexpr int capacity = 256;

    /** Appends a copy; false (and nothing changed) when the list is full. */
    bool add(const ArpeggiatorEvent& event) noexcept
    {
        if (count == capacity)
            return false;
        events[static_cast<std::size_t>(count++)] = event;
        return true;
    }

    /** Removes every entry of `note`, keeping the order of the rest. */
    void removeNote(int note) noexcept
    {
        keepIf([note](ArpeggiatorEvent& event) { return event.note != note; });
    }

    /** Walks the list in order and keeps the entries for which `keep(event)` is true, in order;
        `keep` may change the entry it is given. Every entry is visited, including those after a
        dropped one. */
    template <typename Keep>
    void keepIf(Keep keep)
    {
        int kept = 0;
        for (int i = 0; i < count; ++i)
        {
            ArpeggiatorEvent& event = events[static_cast<std::size_t>(i)];
            if (keep(event))
                events[static_cast<std::size_t>(kept++)] = event;
        }
        count = kept;
    }

    void clear() noexcept { count = 0; }
    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }
    /** Entry `index`; the caller keeps index inside 0 .. size() - 1. */
    const ArpeggiatorEvent& operator[](int index) const noexcept { return events[static_cast<std::size_t>(index)]; }

private:
    std::array<ArpeggiatorEvent, capacity> events {};
    int count = 0;
};
