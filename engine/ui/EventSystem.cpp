/*
 * Turns one frame of input into handler calls. Process first sends navigation, submit and cancel
 * to the selected object, then runs each reported pointer through ProcessPointer, which hit-tests
 * it and hands it to Hover, Press, Drag and Release in that order. One PointerState per pointer id
 * remembers the entered, pressed and dragged objects between frames, and Refresh copies them into
 * the event data ahead of handler calls. Pointers missing from the input are released and dropped
 * at the end of the frame.
 */
#include "engine/ui/EventSystem.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Engine {

namespace {

GameObject* ParentOf(GameObject* object) {
    Transform* parent = object->transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

} // namespace

EventSystem& EventSystem::Current() {
    return UiSystem::Current().events();
}

// The repeat time can stay as it is: with lastMove at None, the next direction counts as fresh and
// sets it anew.
void EventSystem::Reset() {
    selected.Reset();
    selecting = false;
    pointerStates.clear();
    lastMove = MoveDirection::None;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // A handler that selected something else from inside its own call would nest a second change
    // in a half-finished one.
    if (selecting) {
        Log::Warning("The UI selection was changed from a select or deselect handler; the change is ignored");
        return;
    }
    GameObject* old = selected.Get();
    if (old == object)
        return;
    selecting = true;
    BaseEventData data;
    Execute<IDeselectHandler>(old, data, [](IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); });
    // Assigned between the two calls, so deselect handlers still see the old object as current and
    // select handlers see the new one.
    selected = object;
    Execute<ISelectHandler>(object, data, [](ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); });
    selecting = false;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    for (const PointerState& state : pointerStates)
        if (state.id == id)
            return static_cast<bool>(state.enter);
    return false;
}

// Adding a state may move the others in memory, so a reference from an earlier call must not be
// used after this one.
EventSystem::PointerState& EventSystem::StateFor(int id) {
    for (PointerState& state : pointerStates)
        if (state.id == id)
            return state;
    PointerState& made = pointerStates.emplace_back();
    made.id = id;
    made.data.pointerId = id;
    return made;
}

// The event data holds plain pointers, while the state holds refs that read null once their object
// is destroyed. Copying again before handlers run keeps stale pointers out, and also clears the
// used mark left by the previous event.
void EventSystem::Refresh(PointerState& state) {
    state.data.pointerPress = state.press.Get();
    state.data.rawPointerPress = state.rawPress.Get();
    state.data.pointerDrag = state.drag.Get();
    state.data.used = false;
}

void EventSystem::Process(IUiInputSource& source) {
    // Navigation runs before the pointers, so a submit reaches the object selected before this
    // frame's presses can change the selection.
    Navigate(source);
    source.ReadPointers(inputs);
    for (PointerState& state : pointerStates)
        state.present = false;
    for (const PointerInput& input : inputs) {
        // This has to be asked before StateFor, which creates the missing state. A new pointer
        // then starts at its own position, so its first delta is zero instead of a jump from the
        // origin.
        bool known = std::any_of(pointerStates.begin(), pointerStates.end(),
                                 [&](const PointerState& state) { return state.id == input.id; });
        PointerState& state = StateFor(input.id);
        if (!known)
            state.data.position = input.position;
        state.present = true;
        ProcessPointer(state, input);
    }
    // Pointers that went away (a lifted finger no longer reported) end what they started.
    for (PointerState& state : pointerStates) {
        if (state.present)
            continue;
        // Release still uses the hit of the pointer's last reported frame, so a finger that
        // vanishes over the button it pressed can click it.
        if (state.pressed) {
            state.pressed = false;
            Release(state);
        }
        Hover(state, nullptr);
    }
    std::erase_if(pointerStates, [](const PointerState& state) { return !state.present; });
}

void EventSystem::ProcessPointer(PointerState& state, const PointerInput& input) {
    PointerEventData& data = state.data;
    bool wasPressed = state.pressed;
    // Needs the previous position, so it comes before the overwrite.
    data.delta = input.position - data.position;
    data.position = input.position;
    data.scrollDelta = input.scrollDelta;
    state.touch = input.touch;
    const ICanvasCamera* camera = nullptr;
    data.hit = UiSystem::Current().Raycast(input.position, &camera);
    data.camera = camera;
    // A finger hovers only while it touches the screen.
    if (input.pressed || !input.touch)
        Hover(state, data.hit);
    if (input.pressed && !wasPressed) {
        state.pressed = true;
        Press(state);
    }
    if (input.pressed && state.pressed)
        Drag(state);
    if (!input.pressed && wasPressed) {
        state.pressed = false;
        // For a finger, up and click come before the exit sent below, so those handlers run while
        // the object still counts as hovered.
        Release(state);
        if (input.touch)
            Hover(state, nullptr);
    }
    if (input.scrollDelta != Vector2::Zero()) {
        Refresh(state);
        ExecuteHierarchy<IScrollHandler>(data.hit, data,
                                         [](IScrollHandler& h, PointerEventData& d) { h.OnScroll(d); });
    }
}

void EventSystem::Press(PointerState& state) {
    PointerEventData& data = state.data;
    Refresh(state);
    data.pressPosition = data.position;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    GameObject* hit = data.hit;
    // A press anywhere but on the selected object takes the selection away from it.
    if (GetEventHandler<ISelectHandler>(hit) != selected.Get())
        SetSelectedGameObject(nullptr);
    // The down handler nearest the hit takes the press. Without one, the nearest click handler
    // takes it, so that Release has an object to click.
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        hit, data, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
    if (!pressed)
        pressed = GetEventHandler<IPointerClickHandler>(hit);
    state.press = pressed;
    state.rawPress = hit;
    // Searched from the hit, not from the pressed object, so the two may differ, as with a button
    // inside a scrolling list.
    state.drag = GetEventHandler<IDragHandler>(hit);
    Refresh(state);
}

void EventSystem::Drag(PointerState& state) {
    PointerEventData& data = state.data;
    GameObject* dragged = state.drag.Get();
    if (!dragged)
        return;
    Refresh(state);
    if (!data.dragging) {
        bool moved = data.position != data.pressPosition;
        // Squared lengths are compared. With the default threshold of 10, a move of (6, 7) gives
        // 85 against 100 and waits, while (6, 8) gives 100 and starts the drag.
        if (data.useDragThreshold
                ? (data.position - data.pressPosition).SqrMagnitude() < dragThreshold * dragThreshold
                : !moved)
            return;
        Execute<IBeginDragHandler>(dragged, data,
                                   [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
        data.dragging = true;
        // The drag belongs to another object (a list under a button): the press is over.
        GameObject* pressed = state.press.Get();
        // An object that takes both press and drag keeps its press, and is still clicked if the
        // pointer is released over it.
        if (pressed && pressed != dragged) {
            Execute<IPointerUpHandler>(pressed, data,
                                       [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
            data.eligibleForClick = false;
            // With the press forgotten, Release finds nothing to send a second up to.
            state.press.Reset();
            state.rawPress.Reset();
        }
        Refresh(state);
    }
    // The frame that begins the drag gets here too, so its movement is not lost; a pointer held
    // still sends nothing.
    if (data.delta != Vector2::Zero())
        Execute<IDragHandler>(dragged, data, [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& state) {
    PointerEventData& data = state.data;
    Refresh(state);
    GameObject* pressed = state.press.Get();
    Execute<IPointerUpHandler>(pressed, data,
                               [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    // Both ends of the press are compared by click handler, not by exact hit: pressing a button's
    // label and releasing on its icon counts, because both climb to the same button.
    if (pressed && data.eligibleForClick && GetEventHandler<IPointerClickHandler>(data.hit) == pressed)
        Execute<IPointerClickHandler>(
            pressed, data, [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    GameObject* dragged = state.drag.Get();
    // The drag object is chosen at the press, so the dragging flag is what keeps an end from being
    // sent without a begin.
    if (dragged && data.dragging)
        Execute<IEndDragHandler>(dragged, data,
                                 [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    state.press.Reset();
    state.rawPress.Reset();
    state.drag.Reset();
    data.dragging = false;
    data.eligibleForClick = false;
    Refresh(state);
}

// Only objects whose hover state changes are told. Moving from B to C, both children of A, makes
// the chain C, A and the common object A: B hears exit, C hears enter, and A hears nothing. A null
// target sends exit all the way up.
void EventSystem::Hover(PointerState& state, GameObject* target) {
    GameObject* old = state.enter.Get();
    if (old == target)
        return;
    chain.clear();
    for (GameObject* at = target; at; at = ParentOf(at))
        chain.push_back(at);
    GameObject* common = nullptr;
    for (GameObject* at = old; at; at = ParentOf(at))
        if (std::find(chain.begin(), chain.end(), at) != chain.end()) {
            common = at;
            break;
        }
    Refresh(state);
    PointerEventData& data = state.data;
    for (GameObject* at = old; at && at != common; at = ParentOf(at))
        Execute<IPointerExitHandler>(at, data,
                                     [](IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); });
    // Set before the enter calls, so a handler asking IsPointerOverGameObject gets the answer for
    // the new target.
    state.enter = target;
    for (GameObject* at = target; at && at != common; at = ParentOf(at))
        Execute<IPointerEnterHandler>(
            at, data, [](IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); });
}

void EventSystem::Navigate(IUiInputSource& source) {
    Vector2 vector = source.Navigation();
    bool submit = source.SubmitPressed();
    bool cancel = source.CancelPressed();
    MoveDirection direction = MoveDirection::None;
    // A vector of (0.5, 0.5) has length 0.71, which passes the default dead zone of 0.6; equal
    // sides count as vertical, so it moves up.
    if (vector.Magnitude() >= moveDeadZone)
        direction = std::fabs(vector.x) > std::fabs(vector.y)
                        ? (vector.x > 0 ? MoveDirection::Right : MoveDirection::Left)
                        : (vector.y > 0 ? MoveDirection::Up : MoveDirection::Down);
    if (direction == MoveDirection::None) {
        // Letting go makes the next push fresh, even in the same direction, so it moves at once.
        lastMove = MoveDirection::None;
    } else {
        // Real time, so that menus shown while the game is paused repeat too.
        float now = Time::unscaledTime();
        bool fresh = direction != lastMove;
        if (fresh || now >= nextRepeat) {
            // A direction first held at 2.0 s moves at once, again from 2.5 s, then about every
            // 0.1 s with the default timings.
            nextRepeat = now + (fresh ? repeatDelay : repeatRate);
            lastMove = direction;
            AxisEventData move;
            move.moveDir = direction;
            move.moveVector = vector;
            Execute<IMoveHandler>(selected.Get(), move,
                                  [](IMoveHandler& h, AxisEventData& d) { h.OnMove(d); });
        }
    }
    BaseEventData data;
    // The selection is read again here, so a submit in the same frame as a move goes to whatever
    // the move selected.
    if (submit)
        Execute<ISubmitHandler>(selected.Get(), data,
                                [](ISubmitHandler& h, BaseEventData& d) { h.OnSubmit(d); });
    if (cancel)
        Execute<ICancelHandler>(selected.Get(), data,
                                [](ICancelHandler& h, BaseEventData& d) { h.OnCancel(d); });
}

} // namespace Quellhorn::Engine
