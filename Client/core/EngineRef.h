#pragma once

#include <cassert>
#include <cstddef>
#include <utility>

// One counted reference to an engine object (irr::IReferenceCounted): a copy grabs, the
// destructor drops. Make one with adoptRef for the reference a `new` or a createXxx call
// hands over, or with shareRef for an object someone else already holds. What the engine
// keeps on its own (nodes from addXxxSceneNode, meshes from getMesh, textures from
// getTexture) is borrowed through a raw pointer and never put in a handle.
template <class T>
class EngineRef
{
public:
    EngineRef() = default;
    EngineRef(std::nullptr_t) {}
    EngineRef(const EngineRef& other) : object(other.object) { grab(); }
    EngineRef(EngineRef&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    // From a handle of a derived type, as a T* converts from a U*.
    template <class U>
    EngineRef(const EngineRef<U>& other) : object(other.get())
    {
        grab();
    }
    template <class U>
    EngineRef(EngineRef<U>&& other) noexcept : object(other.release())
    {
    }
    ~EngineRef() { drop(); }

    // One assignment for copy and move: the argument holds its own reference, so
    // assigning the object the handle already holds is harmless.
    EngineRef& operator=(EngineRef other) noexcept
    {
        std::swap(object, other.object);
        return *this;
    }

    // Takes over a reference the caller already owns.
    static EngineRef adopt(T* created) { return EngineRef(created); }
    // Takes one more reference on an object held elsewhere.
    static EngineRef share(T* existing)
    {
        EngineRef handle(existing);
        handle.grab();
        return handle;
    }

    T* get() const { return object; }
    T* operator->() const
    {
        assert(object);
        return object;
    }
    T& operator*() const
    {
        assert(object);
        return *object;
    }
    explicit operator bool() const { return object != nullptr; }

    // Drops the reference now; the handle is empty after.
    void reset() { EngineRef().swap(*this); }
    // Gives the reference to the caller, who must drop it.
    [[nodiscard]] T* release() { return std::exchange(object, nullptr); }
    void swap(EngineRef& other) noexcept { std::swap(object, other.object); }

private:
    explicit EngineRef(T* owned) : object(owned) {}
    void grab() const
    {
        if (object)
            object->grab();
    }
    void drop() const
    {
        if (object)
            object->drop();
    }

    T* object = nullptr;
};

template <class T, class U>
bool operator==(const EngineRef<T>& a, const EngineRef<U>& b)
{
    return a.get() == b.get();
}

template <class T, class U>
bool operator!=(const EngineRef<T>& a, const EngineRef<U>& b)
{
    return a.get() != b.get();
}

// adoptRef(new X(...)) or adoptRef(manager->createXxx(...)): the handle owns that reference.
template <class T>
EngineRef<T> adoptRef(T* created)
{
    return EngineRef<T>::adopt(created);
}

// shareRef(node): the handle holds a reference of its own beside the owner's.
template <class T>
EngineRef<T> shareRef(T* existing)
{
    return EngineRef<T>::share(existing);
}

// For an element or node built with `new` and a parent: the parent has taken its own
// reference, so the creation reference is let go here and the result is borrowed.
template <class T>
T* keptByParent(T* created)
{
    assert(created && created->getReferenceCount() > 1);
    created->drop();
    return created;
}
