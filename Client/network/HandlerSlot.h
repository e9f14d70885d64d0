#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

// Memory for one asynchronous operation at a time. A link has at most one read, one write
// and one delivery to the main thread in flight, so giving each its own slot means the
// per-packet operations allocate nothing. A second request while the slot is taken (or a
// larger one) falls back to the heap. The slot is taken on one thread and may be given
// back on another, hence the atomic flag.
class HandlerSlot
{
public:
    HandlerSlot() = default;
    HandlerSlot(const HandlerSlot&) = delete;
    HandlerSlot& operator=(const HandlerSlot&) = delete;

    void* allocate(std::size_t size)
    {
        bool expected = false;
        if (size <= sizeof(storage) && inUse.compare_exchange_strong(expected, true, std::memory_order_acquire))
            return storage;
        return ::operator new(size);
    }

    void deallocate(void* pointer)
    {
        if (pointer == storage)
            inUse.store(false, std::memory_order_release);
        else
            ::operator delete(pointer);
    }

private:
    alignas(std::max_align_t) unsigned char storage[256];
    std::atomic<bool> inUse{false};
};

// The allocator the network library asks a handler for (its associated allocator).
template <typename T>
class HandlerSlotAllocator
{
public:
    using value_type = T;

    explicit HandlerSlotAllocator(HandlerSlot& slot) noexcept : slot(&slot) {}
    template <typename U>
    HandlerSlotAllocator(const HandlerSlotAllocator<U>& other) noexcept : slot(other.slot)
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(slot->allocate(sizeof(T) * count)); }
    void deallocate(T* pointer, std::size_t) { slot->deallocate(pointer); }

    template <typename U>
    bool operator==(const HandlerSlotAllocator<U>& other) const noexcept
    {
        return slot == other.slot;
    }
    template <typename U>
    bool operator!=(const HandlerSlotAllocator<U>& other) const noexcept
    {
        return slot != other.slot;
    }

private:
    template <typename U>
    friend class HandlerSlotAllocator;

    HandlerSlot* slot;
};

// A completion handler whose operation memory comes from a slot. The slot must outlive
// the operation: the handler holds the link that owns the slot.
template <typename Handler>
class SlotBoundHandler
{
public:
    using allocator_type = HandlerSlotAllocator<Handler>;

    SlotBoundHandler(HandlerSlot& slot, Handler handler) : slot(&slot), handler(std::move(handler)) {}

    allocator_type get_allocator() const noexcept { return allocator_type(*slot); }

    template <typename... Args>
    void operator()(Args&&... args)
    {
        handler(std::forward<Args>(args)...);
    }

private:
    HandlerSlot* slot;
    Handler handler;
};

template <typename Handler>
SlotBoundHandler<Handler> bindToSlot(HandlerSlot& slot, Handler handler)
{
    return SlotBoundHandler<Handler>(slot, std::move(handler));
}
