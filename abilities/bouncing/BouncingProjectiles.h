#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "run/projectiles/CameraSpaceProjectile.h"

namespace Quellhorn::Engine {
class BoxCollider2D;
class GameObject;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Abilities {

// The rolling boulder of the rolling stone and the mace ball: a contact projectile that rolls
// round the view for as long as its ability lives, bouncing off the edges of the view and the
// field with a square of side `Size` (the hero's size multiplier enlarges its picture, not that
// square). Its picture spins clockwise while it travels right and counter-clockwise while it
// travels left; straight up or down counts as right, so it turns the same way everywhere.
class BoulderProjectileBehavior : public CameraSpaceProjectile {
public:
    // Design-time: whether a touch pushes the enemy back, and the spinning picture (may be empty:
    // the boulder's own transform then stands for it).
    bool kickBack = false;
    Engine::Ref<Engine::GameObject> boulderTransform;

    // The side of the bounce square (and the scale before the hero's size multiplier) and the
    // picture's degrees per second, as the last `SetData` gave them.
    float Size = 1;
    float AngularSpeed = 0;

    // Takes a level's values; the boulder keeps rolling where it is.
    void SetData(float size, float share, float unitsPerSecond, float degreesPerSecond);

    // The square of side `Size` centred on the picture.
    Engine::Rect GetBounds() const override;
    // Rolls and bounces, then sizes and spins the picture.
    void OnUpdate() override;
};

// A shard of the ice shard and the silver stakes: a contact projectile that flies along its
// direction, bouncing off the edges of the view and the field with the axis-aligned box around
// its turned collider, and turns its up axis along its direction.
class IceShardProjectileBehavior : public CameraSpaceProjectile {
public:
    // Design-time: the trigger whose box the bounces use.
    Engine::Ref<Engine::BoxCollider2D> boxCollider;

    // Takes a launch's values: scale `size` times the hero's size multiplier now, the share of the
    // hero's damage and the speed; starts a new flight with no effects.
    void SetData(float size, float share, float unitsPerSecond);

    // The world box around the collider as it is turned now; the shard's position alone without
    // a collider.
    Engine::Rect GetBounds() const override;
    // Flies and bounces, then points along the direction.
    void OnUpdate() override;
};

} // namespace Quellhorn::Core::Abilities
