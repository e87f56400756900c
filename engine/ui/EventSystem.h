#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UiInput.h"

#include <vector>

namespace Quellhorn::Engine {

// Routes pointers and navigation to the UI. Each frame it reads an input source: every pointer
// (the mouse and each finger alike) is hit-tested against the canvases from the top, and
// enter, exit, down, up, click, begin drag, drag, end drag and scroll go to the handlers from
// the hit upward; a press that turns into a drag on another object (a list scrolled by a
// finger that started on a button) cancels the click. It also owns the selected object (the
// keyboard and gamepad focus): navigation moves (with key repeat on real time), submit and
// cancel go to it, and select and deselect tell it when it changes. One per engine, owned by
// the UI system.
class EventSystem {
public:
    // The event system of the running engine.
    static EventSystem& Current();

    // The selected object, or null (also once it has been destroyed).
    GameObject* currentSelectedGameObject() const { return selected.Get(); }
    // Selects `object` (null clears), telling the old one first. Ignored, with a warning,
    // while a select or deselect handler is running.
    void SetSelectedGameObject(GameObject* object);
    bool alreadySelecting() const { return selecting; }
    // True when the pointer `id` is over a UI object that takes hits.
    bool IsPointerOverGameObject(int id = -1) const;
    // Screen pixels a press must move before it becomes a drag (see `useDragThreshold`).
    float dragThreshold = 10;
    // Real seconds before a held navigation repeats, and between repeats.
    float repeatDelay = 0.5f;
    float repeatRate = 0.1f;
    // Below this length the navigation vector counts as released.
    float moveDeadZone = 0.6f;

    // Runs one frame of event processing from `source`.
    void Process(IUiInputSource& source);
    // Forgets every pointer and the selection (a new engine).
    void Reset();

    // Calls `call(handler, data)` on every live component of `target` that is an `H`; true when
    // there was one.
    template <class H, class D, class F> static bool Execute(GameObject* target, D& data, F call);
    // The first object from `start` upward with a live `H`, or null.
    template <class H> static GameObject* GetEventHandler(GameObject* start);
    // Executes on the first object from `start` upward that has an `H`; returns it, or null.
    template <class H, class D, class F>
    static GameObject* ExecuteHierarchy(GameObject* start, D& data, F call);

private:
    struct PointerState {
        int id = -1;
        bool present = false;
        bool pressed = false;
        bool touch = false;
        PointerEventData data;
        Ref<GameObject> enter;
        Ref<GameObject> press;
        Ref<GameObject> rawPress;
        Ref<GameObject> drag;
    };

    PointerState& StateFor(int id);
    void Refresh(PointerState& state);
    void ProcessPointer(PointerState& state, const PointerInput& input);
    void Press(PointerState& state);
    void Release(PointerState& state);
    void Drag(PointerState& state);
    void Hover(PointerState& state, GameObject* target);
    void Navigate(IUiInputSource& source);

    Ref<GameObject> selected;
    bool selecting = false;
    std::vector<PointerState> pointerStates;
    std::vector<PointerInput> inputs;
    std::vector<GameObject*> chain;
    MoveDirection lastMove = MoveDirection::None;
    float nextRepeat = 0;
};

template <class H, class D, class F> bool EventSystem::Execute(GameObject* target, D& data, F call) {
    if (!target || !target->activeInHierarchy())
        return false;
    // A handler may add or remove components; walk a copy taken before the first call.
    std::vector<Ref<Component>> found;
    for (const auto& component : target->Components())
        if (dynamic_cast<H*>(component.get()) && component->isActiveAndEnabled())
            found.emplace_back(component.get());
    for (const Ref<Component>& component : found)
        if (Component* live = component.Get(); live && live->isActiveAndEnabled())
            call(*dynamic_cast<H*>(live), data);
    return !found.empty();
}

template <class H> GameObject* EventSystem::GetEventHandler(GameObject* start) {
    for (GameObject* at = start; at;
         at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr)
        for (const auto& component : at->Components())
            if (dynamic_cast<H*>(component.get()) && component->isActiveAndEnabled())
                return at;
    return nullptr;
}

template <class H, class D, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* start, D& data, F call) {
    GameObject* handler = GetEventHandler<H>(start);
    if (handler)
        Execute<H>(handler, data, call);
    return handler;
}

} // namespace Quellhorn::Engine
