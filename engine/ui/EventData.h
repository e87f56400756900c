#pragma once

#include "engine/Math.h"

namespace Quellhorn::Engine {

class GameObject;
class ICanvasCamera;

// The four directions of keyboard and gamepad navigation.
enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

// What every UI event carries: whether a handler has used it up. The objects named in event
// data are valid for the call only.
struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

// One pointer (the mouse or one finger) as the event system sees it in this frame. Positions
// are screen pixels, bottom-left origin; `delta` is the move since the last frame.
struct PointerEventData : BaseEventData {
    // -1 for the mouse, the finger's id for touches.
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    // The wheel's turn this frame (y positive away from the player).
    Vector2 scrollDelta;
    // The top-most object under the pointer, or null.
    GameObject* hit = nullptr;
    // The object that took the press, the one first under it, and the one being dragged.
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    // The camera of the canvas under the pointer (null for overlay canvases).
    const ICanvasCamera* camera = nullptr;
    bool eligibleForClick = false;
    bool dragging = false;
    // Set at each press; a down handler may clear it so that its drag starts with the first
    // move (an on-screen stick) instead of after the event system's drag threshold.
    bool useDragThreshold = true;
};

// A navigation move: its direction and the stick or key vector that made it.
struct AxisEventData : BaseEventData {
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;
};

} // namespace Quellhorn::Engine
