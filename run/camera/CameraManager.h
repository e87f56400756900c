#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Quellhorn::Engine {
class Camera;
class GameObject;
class SpriteRenderer;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core {

struct StageData;

// The run scene's camera rig: it follows the hero at the distance it had when the scene was
// built, tints the spotlight sprites for the stage and keeps the shadow sprite covering the view.
// It also publishes the geometry of the visible area as static values, read afresh from the live
// camera on every call, because the spawner, the stage field, abilities and bouncing projectiles
// all place and test things against the view and none of them should hold the camera. Only
// `BiggerSide` is stored: it is refreshed at creation and by `SetSize`, not when the screen's
// aspect changes. With no live manager every geometric value reads as 0.
class CameraManager : public Engine::Component {
public:
    // Follows after every frame's moves, so the view never lags the hero by a frame.
    static constexpr int ExecutionOrder = 100;

    // The live manager of the run scene, or null.
    static CameraManager* instance();
    // Twice the larger half size of the view in world units, as of creation or the last `SetSize`.
    static float BiggerSide();

    // Half the view's height in world units (the camera's orthographic size).
    static float HalfHeight();
    // Half the view's width in world units (orthographic size times width over height).
    static float HalfWidth();
    // The x and y of the camera object's world position.
    static Engine::Vector2 Position();
    // The view's edges in world units.
    static float LeftBound();
    static float RightBound();
    static float TopBound();
    static float BottomBound();

    // Whether `point` lies strictly beyond the view's right edge.
    static bool IsPointOutsideCameraRight(Engine::Vector2 point);
    // Whether `point` lies strictly beyond that edge; `distance` gets how far, or 0 when it does not.
    static bool IsPointOutsideCameraRight(Engine::Vector2 point, float& distance);
    static bool IsPointOutsideCameraLeft(Engine::Vector2 point, float& distance);
    static bool IsPointOutsideCameraTop(Engine::Vector2 point, float& distance);
    static bool IsPointOutsideCameraBottom(Engine::Vector2 point, float& distance);

    // A uniform point inside the view shrunk by `padding` world units on every side (x drawn first).
    static Engine::Vector2 GetPointInsideCamera(float padding);
    // A point `padding` world units beyond one of the view's edges, the edge picked with a chance
    // proportional to its length, spread uniformly along it (corners included).
    static Engine::Vector2 GetRandomPointOutsideCamera(float padding);

    // Design-time wiring, set before the object is first active: the followed object (the hero),
    // the light sprite and the shadow sprite that covers the view. Any may be left empty.
    void SetTarget(Engine::GameObject* value);
    void SetSpotlightRenderer(Engine::SpriteRenderer* value);
    void SetSpotlightShadowRenderer(Engine::SpriteRenderer* value);

    // Tints the spotlight sprites with the stage's colours; called once when the run starts.
    void Init(const StageData& stage);
    // Sets the view's half height in world units, re-covers it with the shadow and refreshes
    // `BiggerSide`.
    void SetSize(float size);

    // The camera on the manager's object, or null when it has none.
    const Engine::Camera* GetCamera() const;
    // The camera position minus the target position, taken at creation.
    Engine::Vector3 offset() const { return followOffset; }

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    void FitShadow();
    void RefreshBiggerSide();

    Engine::Ref<Engine::GameObject> target;
    Engine::Ref<Engine::SpriteRenderer> spotlightRenderer;
    Engine::Ref<Engine::SpriteRenderer> spotlightShadowRenderer;
    Engine::Ref<Engine::Camera> mainCamera;
    Engine::Vector3 followOffset;
};

} // namespace Quellhorn::Core
