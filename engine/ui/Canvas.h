#pragma once

#include "engine/Object.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <vector>

namespace Quellhorn::Engine {

class Camera;
class Graphic;

// Where a canvas is drawn.
enum class RenderMode {
    ScreenSpaceOverlay = 0, // over everything, its world space is the screen in pixels
    ScreenSpaceCamera = 1,  // through a camera, covering its view
};

// A graphic that can take pointer hits this frame, with its screen rectangle and the part of
// the screen its masks leave visible.
struct RaycastTarget {
    Ref<Graphic> graphic;
    Rect screen;
    Rect clip;
};

// The root of one screen of UI: its object's rectangle covers the screen (divided by the scale
// factor its scaler picks), and everything below it is laid out, hit-tested and drawn with it.
// Canvases are drawn in sorting order, the higher on top; an enabled canvas takes part, a
// disabled one is neither drawn nor hit. A canvas below another canvas is part of that one.
class Canvas : public UiBehaviour {
public:
    RenderMode renderMode() const { return mode; }
    void SetRenderMode(RenderMode value) { mode = value; }
    // A camera of the render system for the camera mode; a destroyed one reads as none.
    Camera* renderCamera() const;
    void SetRenderCamera(Camera* value);
    // Any other camera for the camera mode, in place of a render camera. Not owned: it must
    // outlive the canvas or be cleared first.
    ICanvasCamera* worldCamera() const { return cameraSource; }
    void SetWorldCamera(ICanvasCamera* value) { cameraSource = value; }
    // The camera conversions go through: the world camera in camera mode, else null (overlay).
    const ICanvasCamera* camera() const;
    int sortingOrder() const { return order; }
    void SetSortingOrder(int value) { order = value; }
    // Screen pixels per canvas unit, as found by the last layout (or set without a scaler).
    float scaleFactor() const { return factor; }
    // The factor used when the object has no scaler; at least 0.01.
    void SetScaleFactor(float value) { factor = value < 0.01f ? 0.01f : value; }
    float referencePixelsPerUnit() const { return pixelsPerUnit; }
    // True when no canvas is above this one.
    bool isRootCanvas() const;

    // The quads drawn by the last render, back to front.
    const UiDrawList& drawList() const { return quads; }
    // The graphics that take hits, in drawing order, as of the last layout.
    const std::vector<RaycastTarget>& raycastTargets() const { return targets; }

    // Lays out and rebuilds every enabled canvas now, as the frame does before its events and
    // before drawing; for code that reads screen rectangles right after building a window.
    static void ForceUpdateCanvases();

    // Picks the scale factor and places the root over the screen (the UI's layout calls it).
    void UpdateRoot();
    // Maps a point of the world onto the screen through this canvas's camera.
    Vector2 WorldToScreen(Vector3 world) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    // Converts through a render camera.
    class CameraView : public ICanvasCamera {
    public:
        Ref<Camera> camera;
        Vector2 WorldToScreenPoint(Vector3 world) const override;
        Vector3 ScreenToWorldPoint(Vector2 screen) const override;
    };

    CameraView renderView;
    RenderMode mode = RenderMode::ScreenSpaceOverlay;
    ICanvasCamera* cameraSource = nullptr;
    int order = 0;
    float factor = 1;
    float pixelsPerUnit = 100;
    uint64_t registration = 0;
    UiDrawList quads;
    std::vector<RaycastTarget> targets;
};

} // namespace Quellhorn::Engine
