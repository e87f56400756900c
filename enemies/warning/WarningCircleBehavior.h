#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>

namespace Quellhorn::Engine {
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Enemy {

// The ground marker drawn where something is about to land: a flat ellipse that grows from
// nothing to its size, stays a while, then gives itself back to its pool ("Warning Circle") by
// deactivating its object. It owns the routine of that one showing and, optionally, a soft
// follow of a target. A circle taken down early by its owner (deactivated) never reports a
// finish, so whoever waits on it learns only of circles that ran their whole course.
class WarningCircleBehavior : public Engine::Component {
public:
    // The name of the run scene's pool of circles and of their template.
    static constexpr const char* POOL_NAME = "Warning Circle";

    // Drawn sliced or tiled, so that its size is the circle's size (world units).
    Engine::Ref<Engine::SpriteRenderer> sprite;

    // Raised with this circle once per completed showing, just before it is deactivated.
    Engine::Event<WarningCircleBehavior&> onFinished;

    // Shows the circle: it grows from 0 to `size` (world units across) over `spawnDuration`
    // game seconds, stays `stayDuration` game seconds, then calls `onFinish` (if given), raises
    // `onFinished` and deactivates. A new `Play` replaces a showing still running.
    void Play(float size, float spawnDuration, float stayDuration, std::function<void()> onFinish = {});
    // After every frame, moves a `drag` share (0 to 1; 1 sticks) of the way to the target's
    // position + `offset` (world units).
    void Follow(Engine::Transform* target, Engine::Vector3 offset, float drag);
    // Stays where it is from now on.
    void StopFollowing();
    // Sets the drawn size to `size` wide and half as tall (world units).
    void SetSize(float size);
    // True while a showing runs.
    bool IsPlaying() const { return routine.IsRunning(); }

    // Wires the sprite when it was left empty.
    void OnCreate() override;
    // Follows.
    void OnLateUpdate() override;
    // Stops the showing (without a finish) and the follow.
    void OnDisable() override;

private:
    Engine::Routine Show(float size, float spawnDuration, float stayDuration, std::function<void()> onFinish);

    Engine::RoutineHandle routine;
    // Counts showings, so a showing replaced from inside its own finish knows it.
    uint64_t showings = 0;
    bool isFollowing = false;
    Engine::Ref<Engine::GameObject> followTarget;
    Engine::Vector3 followOffset;
    float followDrag = 1;
};

} // namespace Quellhorn::Core::Enemy
