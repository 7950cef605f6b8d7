#pragma once

#include "Misc/RenderEpoch.h"

#include <atomic>
#include <memory>
#include <vector>

/** An owned list of objects (voices, sounds) that the render walks while control operations may
    change it, kept by the rule of RenderEpoch.

    The control side owns the objects and changes the list, one thread at a time (the owner's lock
    serialises it). Every change builds a new snapshot of pointers, publishes it with one atomic
    store and retires the replaced snapshot, and any removed object, to the owner's epoch, which
    frees them once no render block can still see them. The render reads getPublished() only, a
    snapshot that never changes once published, and never the owned list.

    The epoch passed in must outlive the list. */
template <typename T>
class PublishedList
{
public:
    /** The render's view: the pointers in list order. Never changed once published. */
    struct Snapshot
    {
        std::vector<T*> items;

        int size() const noexcept { return static_cast<int>(items.size()); }
        T* operator[](int index) const noexcept { return items[static_cast<std::size_t>(index)]; }
    };

    explicit PublishedList(RenderEpoch& renderEpoch)
        : epoch(renderEpoch), current(std::make_unique<Snapshot>())
    {
        published.store(current.get(), std::memory_order_release);
    }

    PublishedList(const PublishedList&) = delete;
    PublishedList& operator=(const PublishedList&) = delete;

    /** The published snapshot. [audio] and [any]; valid until the end of the current render block
        (the control side: until its next change). Never null. */
    const Snapshot& getPublished() const noexcept { return *published.load(std::memory_order_acquire); }

    /** Takes ownership and appends. [message] Allocates. */
    void add(std::unique_ptr<T> item)
    {
        if (item == nullptr)
            return;
        owned.push_back(std::move(item));
        publish();
    }

    /** Removes the object at `index` and retires it; an index outside the list does nothing.
        [message] */
    void removeAt(int index)
    {
        if (index < 0 || index >= size())
            return;
        std::unique_ptr<T> removed = std::move(owned[static_cast<std::size_t>(index)]);
        owned.erase(owned.begin() + index);
        publish();
        epoch.retire(std::move(removed));
    }

    /** Removes and retires every object. [message] */
    void clear()
    {
        std::vector<std::unique_ptr<T>> removed;
        removed.swap(owned);
        publish();
        for (auto& item : removed)
            epoch.retire(std::move(item));
    }

    /** The owned list, for the control side. [message] */
    int size() const noexcept { return static_cast<int>(owned.size()); }
    T* get(int index) const noexcept
    {
        return index >= 0 && index < size() ? owned[static_cast<std::size_t>(index)].get() : nullptr;
    }

private:
    void publish()
    {
        auto next = std::make_unique<Snapshot>();
        next->items.reserve(owned.size());
        for (const auto& item : owned)
            next->items.push_back(item.get());
        published.store(next.get(), std::memory_order_release);
        epoch.retire(std::move(current));
        current = std::move(next);
    }

    RenderEpoch& epoch;
    std::vector<std::unique_ptr<T>> owned;
    std::unique_ptr<Snapshot> current;
    std::atomic<const Snapshot*> published { nullptr };
};
