/*
 * Enrols enabled canvases with the UI system and fits a root canvas over the screen, in plain
 * pixels or through a camera. Placement and point conversion both rely on camera(), which prefers
 * the custom source, then the render camera, then none.
 */
#include "engine/ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Quellhorn::Engine {

const ICanvasCamera* Canvas::camera() const {
    if (mode != RenderMode::ScreenSpaceCamera)
        return nullptr;
    if (cameraSource)
        return cameraSource;
    // Null here makes a camera-mode canvas without a live camera be placed like an overlay.
    return renderView.camera ? &renderView : nullptr;
}

Camera* Canvas::renderCamera() const {
    return renderView.camera.Get();
}

void Canvas::SetRenderCamera(Camera* value) {
    renderView.camera = value;
}

Vector2 Canvas::CameraView::WorldToScreenPoint(Vector3 world) const {
    Camera* view = camera.Get();
    return view ? Vector2(view->WorldToScreenPoint(world)) : Vector2{world.x, world.y};
}

Vector3 Canvas::CameraView::ScreenToWorldPoint(Vector2 screen) const {
    Camera* view = camera.Get();
    return view ? view->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{screen.x, screen.y, 0};
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

void Canvas::OnCreate() {
    rectTransform().ownCanvas = this;
    RectTransform::InputPartsChanged();
    UpdateRoot();
}

void Canvas::OnEnable() {
    rectTransform().ownCanvas = this;
    RectTransform::InputPartsChanged();
    UiSystem::Current().Register(*this);
}

void Canvas::OnDisable() {
    // The system is looked up with a null check, so a canvas disabled when there is no UI system
    // just skips this.
    if (UiSystem* system = Engine::Current().FindSystem<UiSystem>())
        system->Unregister(*this);
}

void Canvas::UpdateRoot() {
    if (!isRootCanvas())
        return;
    int width = Screen::width(), height = Screen::height();
    if (const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>()) {
        factor = scaler->ComputeScaleFactor(width, height);
        pixelsPerUnit = scaler->referencePixelsPerUnit();
    }
    RectTransform& root = rectTransform();
    // A 1920x1080 screen with a factor of 2 gives a root of 960x540 units, which the scale set
    // below brings back to full size.
    root.SetSizeDelta({width / factor, height / factor});
    Vector2 centre{width * 0.5f, height * 0.5f};
    const ICanvasCamera* view = camera();
    Vector3 position{centre.x, centre.y, 0};
    float unitsPerPixel = 1;
    if (view) {
        position = view->ScreenToWorldPoint(centre);
        // Converting two points one pixel apart measures how long a pixel is in the world. With
        // 0.01 units per pixel and a factor of 2, the scale becomes 0.02.
        unitsPerPixel = (view->ScreenToWorldPoint({centre.x + 1, centre.y}) - position).Magnitude();
    }
    float scale = factor * unitsPerPixel;
    Transform& place = transform();
    // Position, scale and rotation are written only when they differ, so a layout with nothing
    // changed leaves them untouched.
    if (place.position() != position)
        place.SetPosition(position);
    if (place.localScale() != Vector3{scale, scale, 1})
        place.SetLocalScale({scale, scale, 1});
    if (!(place.rotation() == Quaternion::Identity()))
        place.SetRotation(Quaternion::Identity());
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
    return RectTransform::WorldToScreenPoint(camera(), world);
}

void Canvas::ForceUpdateCanvases() {
    UiSystem::Current().Rebuild(true);
}

} // namespace Quellhorn::Engine
