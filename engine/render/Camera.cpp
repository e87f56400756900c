/*
 * Works out which world rectangle a camera sees and which pixels it fills, and converts points
 * between the two. The viewport fractions times the screen size give pixelRect, whose shape gives
 * the aspect unless one is fixed; the aspect and the size give ViewRect. World and screen
 * conversions chain through viewport coordinates, so they rest on those two rectangles. Each call
 * computes them afresh, so no cache needs updating when the object moves or the screen changes
 * size. The render system knows the camera from OnEnable to OnDisable.
 */
#include "engine/render/Camera.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace Quellhorn::Engine {

Camera* Camera::main() {
    if (!Engine::Exists())
        return nullptr;
    RenderSystem* system = Engine::Current().FindSystem<RenderSystem>();
    return system ? system->mainCamera() : nullptr;
}

void Camera::SetOrthographicSize(float value) {
    // NaN fails the comparison too and becomes 0.0001, so the divisions by the view's height never
    // meet zero here.
    size = value > 0.0001f ? value : 0.0001f;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::aspect() const {
    if (fixedAspect > 0)
        return fixedAspect;
    Rect pixels = pixelRect();
    // A viewport without height gives 1 instead of a division by zero.
    return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

Rect Camera::ViewRect() const {
    Vector3 centre = transform().position();
    float halfHeight = size, halfWidth = size * aspect();
    // With size 5 and aspect 2, a camera at the origin sees {-10, -5, 20, 10}.
    return {centre.x - halfWidth, centre.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Rect view = ViewRect();
    return {(world.x - view.x) / view.width, (world.y - view.y) / view.height, world.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    Rect view = ViewRect();
    return {view.x + point.x * view.width, view.y + point.y * view.height, point.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
    Rect pixels = pixelRect();
    return {pixels.x + point.x * pixels.width, pixels.y + point.y * pixels.height, point.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect pixels = pixelRect();
    return {(screen.x - pixels.x) / pixels.width, (screen.y - pixels.y) / pixels.height, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Vector3 centre = transform().position();
    return Matrix4x4::TRS({-centre.x, -centre.y, -centre.z}, Quaternion::Identity(), Vector3::One());
}

Matrix4x4 Camera::projectionMatrix() const {
    // With size 5 and aspect 2 the scales are 0.1 and 0.2, which take the corner (10, 5) to (1,
    // 1).
    return Matrix4x4::TRS(Vector3::Zero(), Quaternion::Identity(),
                          {1.0f / (size * aspect()), 1.0f / size, 1});
}

void Camera::OnEnable() {
    Engine::Current().System<RenderSystem>().AddCamera(*this);
}

void Camera::OnDisable() {
    Engine::Current().System<RenderSystem>().RemoveCamera(*this);
}

} // namespace Quellhorn::Engine
