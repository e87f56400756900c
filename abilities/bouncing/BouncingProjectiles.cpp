/*
 * Moves and turns two kinds of projectile whose travel and heading come from
 * CameraSpaceProjectile. SetData stores a level's values; each OnUpdate then runs the base step
 * first and adjusts the picture to the resulting direction. GetBounds supplies the box: a square
 * of fixed side for the boulder, the collider's own box for the shard.
 */
#include "abilities/bouncing/BouncingProjectiles.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "run/projectiles/IPlayerProjectileStats.h"

#include <cmath>

namespace Quellhorn::Core::Abilities {

void BoulderProjectileBehavior::SetData(float size, float share, float unitsPerSecond,
                                        float degreesPerSecond) {
    // Unmultiplied scale; OnUpdate applies the hero's size multiplier on the next frame.
    transform().SetLocalScale(Engine::Vector3::One() * size);
    SetDamageMultiplier(share);
    Size = size;
    AngularSpeed = degreesPerSecond;
    SetSpeed(unitsPerSecond);
    SetKickBack(kickBack);
}

Engine::Rect BoulderProjectileBehavior::GetBounds() const {
    const Engine::Transform& picture = boulderTransform ? boulderTransform->transform() : transform();
    const Engine::Vector2 center(picture.position());
    // Size leaves out the hero's multiplier, so a larger picture keeps the same square. Size 2
    // centred on (5, 3) gives corner (4, 2).
    return {center.x - Size / 2, center.y - Size / 2, Size, Size};
}

void BoulderProjectileBehavior::OnUpdate() {
    CameraSpaceProjectile::OnUpdate();
    transform().SetLocalScale(Engine::Vector3::One() *
                              (Size * IPlayerProjectileStats::CurrentSizeMultiplier()));
    // A direction with no horizontal part counts as travelling right, on every machine alike.
    const float sign = Direction().x < 0 ? -1.0f : 1.0f;
    // Negative degrees turn clockwise, so the boulder rolls the way it travels: 180 degrees per
    // second over 0.02 s heading right gives -3.6 at multiplier 1.
    const float degrees = -sign * Engine::Time::deltaTime() * AngularSpeed *
                          IPlayerProjectileStats::CurrentProjectileSpeedMultiplier();
    Engine::Transform& picture = boulderTransform ? boulderTransform->transform() : transform();
    picture.SetLocalRotation(picture.localRotation() * Engine::Quaternion::AroundZ(degrees));
}

void IceShardProjectileBehavior::SetData(float size, float share, float unitsPerSecond) {
    Init();
    // Unlike the boulder's, this scale is not refreshed in OnUpdate.
    transform().SetLocalScale(Engine::Vector3::One() *
                              (size * IPlayerProjectileStats::CurrentSizeMultiplier()));
    SetDamageMultiplier(share);
    SetSpeed(unitsPerSecond);
}

Engine::Rect IceShardProjectileBehavior::GetBounds() const {
    // The collider's own box as the physics sees it: turning the size vector instead gives a box of
    // negative extent once the shard heads down, and it would bounce late.
    if (const Engine::BoxCollider2D* collider = boxCollider.Get())
        return collider->bounds();
    const Engine::Vector2 at(transform().position());
    return {at.x, at.y, 0, 0};
}

void IceShardProjectileBehavior::OnUpdate() {
    CameraSpaceProjectile::OnUpdate();
    const Engine::Vector3 heading = Direction();
    // A zero heading keeps the last rotation. The angle is measured from up: (0, 1) gives 0
    // degrees, (1, 0) gives -90.
    if (heading.x != 0 || heading.y != 0)
        transform().SetRotation(
            Engine::Quaternion::AroundZ(std::atan2(-heading.x, heading.y) * Engine::Rad2Deg));
}

} // namespace Quellhorn::Core::Abilities
