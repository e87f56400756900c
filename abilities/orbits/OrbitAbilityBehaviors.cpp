/*
 * Runs four hero abilities: two keep pooled stars on a turning circle, two launch rays in bursts
 * or volleys. The circle's base class holds the star list, the angle and a radius multiplier;
 * spawning fills the list, a tween drives the multiplier, and the late update combines all three
 * into positions. Its subclasses decide when stars come and go. The ray abilities are endless
 * coroutines that take a projectile, fill in its fields, spawn it last and then wait. All of them
 * read their numbers through abilityLevel, which must be set before stars or rays are launched.
 */
#include "abilities/orbits/OrbitAbilityBehaviors.h"

#include "abilities/weapons/WeaponSupport.h"
#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "run/player/PlayerBehavior.h"
#include "run/projectiles/IPlayerProjectileStats.h"

#include <algorithm>

namespace Quellhorn::Core::Abilities {

namespace {

// The hero object's own position (not its centre), or the origin without a hero.
Engine::Vector3 HeroPosition() {
    const PlayerBehavior* player = PlayerBehavior::Player();
    return player ? player->transform().position() : Engine::Vector3();
}

// (0, 1) turned counter-clockwise by `degrees`.
Engine::Vector2 Turned(float degrees) {
    // 0 degrees gives (0, 1), straight up; 90 gives (-1, 0), to the left.
    const float radians = degrees * Engine::Deg2Rad;
    return {-std::sin(radians), std::cos(radians)};
}

} // namespace

template <class TData, class TLevel> void OrbitAbilityBehavior<TData, TLevel>::OnCreate() {
    WeaponSupport::ConfineAttackLayer();
    // SpawnStars uses this pool without a null check, so OnCreate must run before a level is set.
    // The pool's name and template must be filled in by then.
    projectilesPool =
        std::make_unique<Pool::PoolComponent<ShootingStarProjectile>>(poolName, starTemplate, POOL_SIZE);
}

template <class TData, class TLevel> void OrbitAbilityBehavior<TData, TLevel>::OnLateUpdate() {
    const TLevel* level = this->abilityLevel;
    if (!level)
        return;
    const Engine::Vector2 center = PlayerBehavior::CenterPosition();
    const Engine::Vector3 at(center.x, center.y, 0);
    this->transform().SetPosition(at);
    // Advanced even with no stars listed, so a new set joins the circle wherever it has turned to.
    // At -200 degrees per second, a 0.02 second frame with multiplier 1 turns it by -4 degrees,
    // clockwise.
    angle += level->angularSpeed * IPlayerProjectileStats::CurrentProjectileSpeedMultiplier() *
             Engine::Time::deltaTime();
    if (stars.empty())
        return;
    // Three stars stand 120 degrees apart: at angle 30 they are at 30, 150 and 270. A listed star
    // that no longer exists still counts, so its slot stays open and the others keep their places.
    const float step = 360.0f / static_cast<float>(stars.size());
    const float reach = level->radius * radiusMultiplier * IPlayerProjectileStats::CurrentSizeMultiplier();
    for (size_t k = 0; k < stars.size(); ++k)
        if (ShootingStarProjectile* star = stars[k].Get()) {
            const Engine::Vector2 offset = Turned(step * static_cast<float>(k) + angle) * reach;
            star->transform().SetPosition(at + Engine::Vector3(offset.x, offset.y, 0));
        }
}

template <class TData, class TLevel> void OrbitAbilityBehavior<TData, TLevel>::Clear() {
    // The work stops first, so it cannot spawn stars or start a tween during the teardown. The
    // stars are cleared before their pool is destroyed, and the base Clear comes last because the
    // steps before it still use this object's fields.
    StopWork();
    Easing::EasingExtensions::StopIfExists(radiusTween);
    radiusTween.reset();
    for (const Engine::Ref<ShootingStarProjectile>& star : stars)
        if (ShootingStarProjectile* listed = star.Get())
            listed->Clear();
    stars.clear();
    if (projectilesPool)
        projectilesPool->Destroy();
    AbilityBehavior<TData, TLevel>::Clear();
}

// Unlike Clear, this leaves the pool standing, so SpawnStars can be called right after it.
template <class TData, class TLevel> void OrbitAbilityBehavior<TData, TLevel>::DropStars() {
    for (const Engine::Ref<ShootingStarProjectile>& star : stars)
        if (ShootingStarProjectile* listed = star.Get())
            listed->gameObject().SetActive(false);
    stars.clear();
}

// Appends to the list, so callers empty it first; leftovers would take slots on the circle.
template <class TData, class TLevel>
void OrbitAbilityBehavior<TData, TLevel>::SpawnStars(int32_t count, float damage) {
    for (int32_t i = 0; i < count; ++i) {
        ShootingStarProjectile* star = projectilesPool->GetEntity();
        // A short set still spreads evenly, since spacing follows the list: 3 stars out of 4 stand
        // 120 degrees apart, not 90.
        if (!star)
            break;
        star->Init();
        star->SetKickBack(true);
        star->SetDamageMultiplier(damage);
        star->Spawn();
        stars.emplace_back(star);
    }
}

template <class TData, class TLevel>
void OrbitAbilityBehavior<TData, TLevel>::TweenRadius(float from, float to) {
    // Two running tweens would both write radiusMultiplier and pull the stars back and forth.
    Easing::EasingExtensions::StopIfExists(radiusTween);
    // Set at once, so stars placed before the tween's first step already stand at `from`.
    radiusMultiplier = from;
    radiusTween = Easing::EasingManager::DoFloat(from, to, RADIUS_DURATION,
                                                 [this](float value) { radiusMultiplier = value; });
    // Ends with the ability's object, whose field it writes.
    radiusTween->SetEasing(Easing::EasingType::SineOut)->SetTarget(this->gameObject());
}

// The member bodies live in this source file, so each data and level pair used elsewhere needs its
// instantiation here.
template class OrbitAbilityBehavior<ShootingStarAbilityData, ShootingStartAbilityLevel>;
template class OrbitAbilityBehavior<VoidStarAbilityData, VoidStartAbilityLevel>;

void ShootingStarsAbilityBehavior::SetAbilityLevel(int level) {
    OrbitAbilityBehavior::SetAbilityLevel(level);
    // Stopped before the new set comes: the old routine works on the same list and would later
    // hide and clear the new stars.
    routine.Stop();
    DropStars();
    routine = StartRoutine(StarRoutine());
}

Engine::Routine ShootingStarsAbilityBehavior::StarRoutine() {
    while (true) {
        // Both times are fixed for the whole set, so a changed multiplier counts from the next set
        // on.
        const float lifetime =
            abilityLevel->projectileLifetime * IPlayerProjectileStats::CurrentDurationMultiplier();
        const float cooldown = WeaponSupport::Cooldown(abilityLevel->abilityCooldown);
        SpawnStars(abilityLevel->projectilesCount, abilityLevel->damage);
        TweenRadius(0, 1);
        // The withdrawal is part of the lifetime: with 3 seconds, the stars start drawing in after
        // 2.5.
        co_await Engine::WaitSeconds(lifetime - RADIUS_DURATION);
        // Hidden stars stay listed, so OnLateUpdate keeps carrying them inward as the radius
        // shrinks.
        for (const Engine::Ref<ShootingStarProjectile>& star : stars)
            if (ShootingStarProjectile* listed = star.Get())
                listed->Hide();
        TweenRadius(1, 0);
        if (Audio::IAudioManager* audio = GameController::AudioManager())
            audio->PlaySound(SHOOTING_STARS_LAUNCH_HASH, 1, 1);
        // Cooldown 5 and lifetime 3 wait 2 seconds. When the difference is under 0.5, the floor
        // gives the stars time to draw in before the list is emptied.
        co_await Engine::WaitSeconds(std::max(cooldown - lifetime, RADIUS_DURATION));
        stars.clear();
    }
}

void VoidStarAbilityBehavior::Init(const std::shared_ptr<AbilityData>& abilityData, int level) {
    OrbitAbilityBehavior::Init(abilityData, level);
    if (!Data())
        return;
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(VOID_STARS_LAUNCH_HASH, 1, 1);
}

// No routine runs here: the set stays until the next level change or Clear. The angle is kept, so
// the new stars continue the old turn.
void VoidStarAbilityBehavior::SetAbilityLevel(int level) {
    OrbitAbilityBehavior::SetAbilityLevel(level);
    DropStars();
    SpawnStars(abilityLevel->projectilesCount, abilityLevel->damage);
    TweenRadius(0, 1);
}

Engine::Routine SolarMagnifierAbilityBehavior::AttackRoutine() {
    while (true) {
        for (int i = 0; i < abilityLevel->projectileCount; ++i) {
            // When no ray is to be had, the sound and the pause still follow, which keeps the
            // burst's rhythm.
            if (SunRayProjectileBehavior* ray = Take()) {
                Enemy::EnemiesSpawner* spawner = Enemy::EnemiesSpawner::Instance();
                // Picked anew for each ray, so several may share an enemy. Without a spawner it is
                // null, and Spawn gets that null.
                Enemy::EnemyBehavior* target = spawner ? spawner->GetRandomVisibleEnemy() : nullptr;
                const SolarMagnifierAbilityLevel& level = *abilityLevel;
                ray->DamagePerSecond = level.damagePerSecond;
                // Ticks per second become seconds per tick: a rate of 4 gives 0.25. The level's
                // Problem check requires a rate above 0.
                ray->DamageInterval = 1 / level.damageRate;
                ray->AdditionalDamagePerSecond = level.additionalDamagePerSecond;
                ray->AdditionalDamageRadius = level.additionalDamageRadius;
                ray->Lifetime =
                    level.projectileLifetime * IPlayerProjectileStats::CurrentDurationMultiplier();
                ray->Speed = level.projectileSpeed;
                ray->Spawn(target);
            }
            PlaySound(SOLAR_MAGNIFIER_LAUNCH_HASH);
            co_await Engine::WaitSeconds(abilityLevel->timeBetweenProjectiles);
        }
        // The burst's own pauses come off the cooldown: with 5 seconds and 3 rays 0.5 apart, 3.5
        // remain.
        const SolarMagnifierAbilityLevel& level = *abilityLevel;
        // No lower bound: a burst longer than the cooldown is followed by the next on the next frame.
        co_await Engine::WaitSeconds(WeaponSupport::Cooldown(level.abilityCooldown) -
                                     level.timeBetweenProjectiles *
                                         static_cast<float>(level.projectileCount));
    }
}

Engine::Routine LunarProjectorAbilityBehavior::AttackRoutine() {
    while (true) {
        // Read once, so the whole volley, launched without a wait in between, shares one spacing.
        const int32_t count = abilityLevel->projectileCount;
        for (int32_t i = 0; i < count; ++i) {
            EclipseRayProjectileBehavior* ray = Take();
            // A ray that cannot be had leaves a gap; the others keep their angles, which depend
            // only on `i` and `count`.
            if (!ray)
                continue;
            const LunarProjectorAbilityLevel& level = *abilityLevel;
            ray->transform().SetPosition(HeroPosition());
            ray->SetDamageMultiplier(level.damage);
            ray->InitialRadius = level.initialRadius;
            ray->ProjectileLifetime = level.projectileLifetime;
            ray->AngularSpeed = level.angularSpeed;
            // Four rays start at 0, 90, 180 and 270 degrees.
            ray->Spawn(360.0f / static_cast<float>(count) * static_cast<float>(i));
        }
        PlaySound(LUNAR_PROJECTOR_LAUNCH_HASH);
        co_await Engine::WaitSeconds(WeaponSupport::Cooldown(abilityLevel->abilityCooldown));
    }
}

} // namespace Quellhorn::Core::Abilities
