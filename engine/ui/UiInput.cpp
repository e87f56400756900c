/*
 * Holds input set by code until it is read. Pointers and the navigation vector persist between
 * reads, while wheel turns, submit and cancel are consumed by the read that reports them.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <utility>

namespace Quellhorn::Engine {

// Moving a known pointer leaves its waiting wheel turn alone.
void ScriptedUiInput::SetPointer(int id, Vector2 position, bool pressed, bool touch) {
    for (PointerInput& pointer : pointers)
        if (pointer.id == id) {
            pointer.position = position;
            pointer.pressed = pressed;
            pointer.touch = touch;
            return;
        }
    pointers.push_back({id, position, pressed, {}, touch});
}

void ScriptedUiInput::RemovePointer(int id) {
    std::erase_if(pointers, [id](const PointerInput& pointer) { return pointer.id == id; });
}

// A second turn before the next read replaces the first, and an unknown id is ignored.
void ScriptedUiInput::Scroll(int id, Vector2 delta) {
    for (PointerInput& pointer : pointers)
        if (pointer.id == id)
            pointer.scrollDelta = delta;
}

void ScriptedUiInput::Clear() {
    pointers.clear();
    navigate = {};
    submit = cancel = false;
}

// The copy must come before the reset, or the wheel turn would never reach the reader.
void ScriptedUiInput::ReadPointers(std::vector<PointerInput>& out) {
    out = pointers;
    for (PointerInput& pointer : pointers)
        pointer.scrollDelta = {};
}

bool ScriptedUiInput::SubmitPressed() {
    return std::exchange(submit, false);
}

bool ScriptedUiInput::CancelPressed() {
    return std::exchange(cancel, false);
}

} // namespace Quellhorn::Engine
