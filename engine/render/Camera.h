#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Quellhorn::Engine {

// An orthographic camera looking down the z axis from its object's position: it sees a
// rectangle of the world `orthographicSize` units from its centre to the top and bottom edges
// and `orthographicSize * aspect` to the sides. It owns the conversions between world, screen
// (pixels from the bottom-left of the screen) and viewport (0 to 1 over the camera's own
// rectangle) coordinates. Cameras do not rotate; the z of a point passes through unchanged.
// Cameras draw in `depth` order, the lowest first.
class Camera : public Component {
public:
    // The live camera with the lowest depth (the first enabled among equals), or null.
    static Camera* main();

    // Half the view's height in world units; at least 0.0001.
    float orthographicSize() const { return size; }
    void SetOrthographicSize(float value);
    // Width over height of the view: the viewport's pixel aspect unless set explicitly.
    float aspect() const;
    // Fixes the aspect; 0 or less returns to the viewport's aspect.
    void SetAspect(float value) { fixedAspect = value; }
    // The colour the camera's viewport is cleared to before it draws.
    Color backgroundColor() const { return background; }
    void SetBackgroundColor(Color value) { background = value; }
    float depth() const { return drawDepth; }
    void SetDepth(float value) { drawDepth = value; }
    // The part of the screen the camera draws to, as fractions of the screen (x, y from the
    // bottom-left, width, height).
    Rect rect() const { return viewport; }
    void SetRect(Rect value) { viewport = value; }
    // The camera's rectangle on the screen in pixels, from the bottom-left.
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }

    // The world rectangle the camera sees.
    Rect ViewRect() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;
    // World to the camera's own space (the camera at the origin).
    Matrix4x4 worldToCameraMatrix() const;
    // Camera space to clip space: the view rectangle maps onto [-1, 1] on both axes.
    Matrix4x4 projectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    float size = 5;
    float fixedAspect = 0;
    float drawDepth = -1;
    Color background{0.07f, 0.08f, 0.11f, 1};
    Rect viewport{0, 0, 1, 1};
    uint64_t enableSequence = 0;
};

} // namespace Quellhorn::Engine
