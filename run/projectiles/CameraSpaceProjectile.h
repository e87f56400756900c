#pragma once

#include "engine/Math.h"
#include "run/projectiles/ProjectileBehavior.h"

namespace Quellhorn::Core {

// A player projectile that roams the screen: it moves along its direction every frame and bounces
// off the edges of the view and of the stage field, turning back only when it is heading out and
// then stepping back along its new direction so that its bounds end on the edge it crossed. What
// it looks like and how big it is belong to the derived projectile, which supplies its bounds.
class CameraSpaceProjectile : public ProjectileBehavior {
public:
    // The flight direction; all three components move the projectile.
    Engine::Vector3 Direction() const { return direction; }
    void SetDirection(Engine::Vector3 value) { direction = value; }
    // World units per second before the hero's projectile speed multiplier.
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    // The projectile's world rectangle (minimum corner and size), read every frame.
    virtual Engine::Rect GetBounds() const = 0;

    void OnUpdate() override;

private:
    Engine::Vector3 direction;
    float speed = 0;
};

} // namespace Quellhorn::Core
