/*
 * Launches the single projectiles of a burst. Each `Throw` takes one from the pool, giving up if
 * there is none, fills in the current level's values and calls `Init` last, because the launch
 * reads them.
 */
#include "abilities/exploding/ExplodingAbilityBehaviors.h"

#include "run/camera/CameraManager.h"

#include <cmath>

namespace Quellhorn::Core::Abilities {

void FireballAbilityBehavior::Throw() {
    FireballProjectileBehavior* fireball = Take();
    if (!fireball)
        return;
    const FireballAbilityLevel& level = *abilityLevel;
    const Engine::Vector2 from(fireball->transform().position());
    // A target straight to the right gives (1, 0); the turn is then atan2(-1, 0) = -90 degrees,
    // swinging the up axis clockwise onto it. `Init` flies along that axis, so the turn must come
    // first.
    const Engine::Vector2 direction = WeaponSupport::AimAtClosestEnemy(from);
    // The up axis along the direction: (0, 1) turned counter-clockwise by the angle.
    fireball->transform().SetRotation(
        Engine::Quaternion::AroundZ(std::atan2(-direction.x, direction.y) * Engine::Rad2Deg));
    fireball->Size = level.projectileSize;
    fireball->DamageMultiplier = level.damage;
    fireball->ExplosionRadius = level.explosionRadius;
    fireball->Lifetime = level.fireballLifetime;
    fireball->Speed = level.speed;
    fireball->Init();
}

void MeteorAbilityBehavior::Throw() {
    MeteorProjectileBehavior* meteor = Take();
    if (!meteor)
        return;
    const MeteorAbilityLevel& level = *abilityLevel;
    meteor->DamageMultiplier = level.damage;
    meteor->ExplosionRadius = level.explosionRadius;
    const Engine::Vector2 center = PlayerBehavior::CenterPosition();
    // Starting at the centre makes the first distance 0, so at least one point is drawn.
    Engine::Vector2 impact = center;
    for (int draws = 0; (impact - center).Magnitude() < MIN_IMPACT_DISTANCE && draws < MAX_IMPACT_DRAWS;
         ++draws)
        impact = CameraManager::GetPointInsideCamera(0);
    meteor->Init(impact);
}

} // namespace Quellhorn::Core::Abilities
