#pragma once

#include "engine/Prefetch.h"
#include "engine/Recycler.h"

#include <memory>
#include <type_traits>

namespace Quellhorn::Engine {

class Object;

// The shared record that outlives a scene object so that references to it can tell it is gone:
// `target` is cleared when the object is destroyed.
struct ObjectLife {
    Object* target = nullptr;
};

// The base of everything that lives in a scene (game objects and components). It owns the life
// record that `Ref` watches; destroying the object empties every `Ref` to it. The record comes
// from the recycler, made by the thousand as scenes are: it lies right after the object built.
class Object {
public:
    Object() : life(std::allocate_shared<ObjectLife>(RecyclingAllocator<ObjectLife>{}, ObjectLife{this})) {}
    virtual ~Object() { life->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True until the object has been destroyed (deferred destruction has run).
    bool IsAlive() const { return life->target != nullptr; }
    // The life record, shared with every reference to this object.
    const std::shared_ptr<ObjectLife>& Life() const { return life; }

protected:
    // Marks the object as gone for every reference, ahead of its deletion.
    void EndLife() { life->target = nullptr; }

private:
    std::shared_ptr<ObjectLife> life;
};

// A reference to a scene object or component kept past the current frame. It reads as empty
// once its target is destroyed; a pooled, inactive object is not destroyed. `T` may be an
// interface implemented by a component.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            pointer = target;
            if constexpr (std::is_base_of_v<Object, T>)
                life = static_cast<const Object*>(target)->Life();
            else
                life = dynamic_cast<const Object&>(*target).Life();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or null once it has been destroyed.
    T* Get() const { return life && life->target ? pointer : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        life.reset();
        pointer = nullptr;
    }
    // Asks the processor to fetch what `Get` reads and the target's start, for loops over many
    // scattered refs.
    void Prefetch() const {
        PrefetchLines(life.get());
        PrefetchLines(pointer);
    }

private:
    std::shared_ptr<ObjectLife> life;
    T* pointer = nullptr;
};

} // namespace Quellhorn::Engine
