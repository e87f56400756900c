#pragma once

#include "engine/Math.h"

namespace Quellhorn::Engine {

// A camera a canvas can be drawn through: converts between world points and screen pixels
// (bottom-left origin). An overlay canvas has none, and its world space is the screen.
class ICanvasCamera {
public:
    virtual ~ICanvasCamera() = default;
    // The screen pixel that `world` is seen at.
    virtual Vector2 WorldToScreenPoint(Vector3 world) const = 0;
    // The world point seen at screen pixel `screen`, on the camera's drawing plane.
    virtual Vector3 ScreenToWorldPoint(Vector2 screen) const = 0;
};

} // namespace Quellhorn::Engine
