#pragma once

#include "engine/Object.h"
#include "engine/Recycler.h"
#include "engine/Routine.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Quellhorn::Engine {

class GameObject;
class Transform;
class Collider2D;

// The callbacks a component class overrides, found at compile time so that the engine keeps a
// component only on the lists it needs: one without `OnUpdate` costs nothing per frame.
enum CallbackBits : uint32_t {
    CallsUpdate = 1u << 0,
    CallsLateUpdate = 1u << 1,
    CallsFocusChanged = 1u << 2,
    CallsQuit = 1u << 3,
    CallsTriggers = 1u << 4,
};

// The base of every game component: a piece of behaviour attached to one game object and
// called back by the engine. All callbacks are optional. `OnCreate` runs once when the object is
// first active; `OnEnable`/`OnDisable` whenever the component starts or stops being live (its
// object active in the hierarchy and the component enabled); `OnStart` once before the first
// `OnUpdate`; `OnDestroy` once at destruction if `OnCreate` ran. Passes walk components by the
// class's `ExecutionOrder` (lower first), then in creation order. Its memory and its life record
// come from the recycler: the components of an object built at a new peak lie beside it in the
// order they are added, where the passes over them find them together, and one added to a warm
// game (a record laid on an enemy's first hit) takes a block of its size freed before.
class Component : public Object, public Recycled {
public:
    // The place of this class in every pass; a class may hide this with its own value.
    static constexpr int ExecutionOrder = 0;

    Component() = default;
    ~Component() override;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider2D&) {}
    virtual void OnTriggerExit(Collider2D&) {}
    virtual void OnFocusChanged(bool) {}
    virtual void OnQuit() {}

    GameObject& gameObject() const { return *owner; }
    // The object's transform, kept here at attachment: it lives inside the object, so it stays
    // put for the component's whole life, and the walks over thousands of components reach it
    // without a call or a visit to the object first.
    Transform& transform() const { return *ownTransform; }
    // True while the object is active in the hierarchy and the component is enabled.
    bool isActiveAndEnabled() const { return live; }
    bool enabled() const { return enabledSelf; }
    // Enabling or disabling raises OnEnable/OnDisable when liveness changes. Disabling a component
    // does not stop its routines; deactivating its object does.
    void SetEnabled(bool value);
    // A component with nothing to do per frame for a while may leave the update (or after-frame)
    // pass until it has work again, so that thousands of idle ones cost the walk nothing. Asking
    // back in during a pass joins from the next pass on; the wish outlasts deactivation.
    void SetWantsUpdate(bool value);
    void SetWantsLateUpdate(bool value);

    // Runs `routine` up to its first wait inside this call; it belongs to this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    int executionOrder() const { return order; }
    uint64_t creationIndex() const { return sequence; }

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    friend struct RoutineState;

    void SetResting(uint32_t pass, bool rest);
    // Links `state` at the end of this component's routines.
    void AdoptRoutine(RoutineState& state);
    // Unlinks `state` from the component that started it, if it is still linked.
    static void ReleaseRoutine(RoutineState& state);

    GameObject* owner = nullptr;
    Transform* ownTransform = nullptr;
    int order = 0;
    uint64_t sequence = 0;
    uint32_t callbacks = 0;
    // The per-frame passes (`CallsUpdate`, `CallsLateUpdate`) it has asked out of.
    uint32_t resting = 0;
    bool enabledSelf = true;
    bool created = false;
    bool started = false;
    bool live = false;
    bool destroyQueued = false;
    bool dying = false;
    bool startQueued = false;
    bool inUpdateLists = false;
    // The routines started here that have not ended, in start order: a list threaded through
    // their records, so starting one allocates nothing and a record unlinks itself as it ends.
    RoutineState* firstRoutine = nullptr;
    RoutineState* lastRoutine = nullptr;
};

// Which callbacks `T` overrides: taking the member's address names the class that declares it.
template <class T> constexpr uint32_t CallbackBitsOf() {
    uint32_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>)
        bits |= CallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>)
        bits |= CallsLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnFocusChanged), void (Component::*)(bool)>)
        bits |= CallsFocusChanged;
    if constexpr (!std::is_same_v<decltype(&T::OnQuit), void (Component::*)()>)
        bits |= CallsQuit;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider2D&)> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider2D&)>)
        bits |= CallsTriggers;
    return bits;
}

} // namespace Quellhorn::Engine
