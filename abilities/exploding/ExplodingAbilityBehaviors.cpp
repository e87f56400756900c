#include "abilities/exploding/ExplodingAbilityBehaviors.h"

#include "engine/Random.h"
#include "run/camera/CameraManager.h"

#include <cmath>

namespace Quellhorn::Core::Abilities {

namespace {

// Directions shorter than this have no direction.
constexpr float NORMALIZE_EPSILON = 1e-5f;

Engine::Vector2 Normalized(Engine::Vector2 v) {
    const float length = v.Magnitude();
    return length > NORMALIZE_EPSILON ? v * (1 / length) : Engine::Vector2{};
}

} // namespace

void FireballAbilityBehavior::Throw() {
    FireballProjectileBehavior* fireball = Take();
    if (!fireball)
        return;
    const FireballAbilityLevel& level = *abilityLevel;
    const Engine::Vector2 from(fireball->transform().position());
    Engine::Vector2 enemy;
    const Engine::Vector2 direction = WeaponSupport::FindClosestEnemy(from, enemy)
                                          ? Normalized(enemy - from)
                                          : Normalized(Engine::Random::InsideUnitCircle());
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
    Engine::Vector2 impact = center;
    for (int draws = 0; (impact - center).Magnitude() < MIN_IMPACT_DISTANCE && draws < MAX_IMPACT_DRAWS;
         ++draws)
        impact = CameraManager::GetPointInsideCamera(0);
    meteor->Init(impact);
}

} // namespace Quellhorn::Core::Abilities
