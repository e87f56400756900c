/*
 * Drives three kinds of pooled projectile: a star that grows and shrinks, a sun ray that hunts
 * enemies and an eclipse ray that spirals inward. The sun ray is worked by OnUpdate (sticking,
 * burning, lifetime), a position tween (flights) and a waiting routine (the search for a target),
 * which meet in `target` and `IsTargetLocked`. Enemy events reach it through `followed`, so that
 * subscription has to change along with the target. Objects are reused, so tweens and routines of
 * an earlier life must be stopped before new ones start.
 */
#include "abilities/orbits/OrbitProjectiles.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "run/player/PlayerBehavior.h"
#include "run/projectiles/IPlayerProjectileStats.h"

#include <cmath>

namespace Quellhorn::Core {

namespace {

// Directions shorter than this have no direction.
constexpr float NORMALIZE_EPSILON = 1e-5f;
// The first damage tick comes on the first update after a spawn.
constexpr double LONG_AGO = 100000;

// The hero object's own position (not its centre), or the origin without a hero.
Engine::Vector3 HeroPosition() {
    const PlayerBehavior* player = PlayerBehavior::Player();
    return player ? player->transform().position() : Engine::Vector3();
}

float HeroDamage() {
    const PlayerBehavior* player = PlayerBehavior::Player();
    return player ? player->Damage() : 0;
}

// (0, 1) turned counter-clockwise by `degrees`.
Engine::Vector2 Turned(float degrees) {
    // 0 degrees gives (0, 1) and 90 degrees gives (-1, 0).
    const float radians = degrees * Engine::Deg2Rad;
    return {-std::sin(radians), std::cos(radians)};
}

// Whether `enemy` can still be burned: alive and on the field, not back in its pool.
bool OnTheField(const Enemy::EnemyBehavior* enemy) {
    return enemy && enemy->IsAlive() && enemy->gameObject().activeInHierarchy();
}

} // namespace

void ShootingStarProjectile::Spawn() {
    Easing::EasingExtensions::StopIfExists(scaleTween);
    transform().SetLocalScale(Engine::Vector3());
    scaleTween = Easing::EasingExtensions::DoLocalScale(
        transform(), Engine::Vector3::One() * IPlayerProjectileStats::CurrentSizeMultiplier(),
        SCALE_DURATION);
    scaleTween->SetEasing(Easing::EasingType::SineOut);
}

void ShootingStarProjectile::Hide() {
    Easing::EasingExtensions::StopIfExists(scaleTween);
    scaleTween = Easing::EasingExtensions::DoLocalScale(transform(), Engine::Vector3(), SCALE_DURATION);
    scaleTween->SetEasing(Easing::EasingType::SineIn)->SetOnFinish([this] {
        // The finished tween is dropped before the deactivation, so OnDisable finds no tween to
        // stop from inside that tween's own callback.
        scaleTween.reset();
        gameObject().SetActive(false);
    });
}

void ShootingStarProjectile::Clear() {
    Easing::EasingExtensions::StopIfExists(scaleTween);
    scaleTween.reset();
    transform().SetLocalScale(Engine::Vector3::One());
    gameObject().SetActive(false);
}

void ShootingStarProjectile::OnDisable() {
    Easing::EasingExtensions::StopIfExists(scaleTween);
    scaleTween.reset();
}

void SunRayProjectileBehavior::Spawn(Enemy::EnemyBehavior* enemy) {
    target = Engine::Ref<Enemy::EnemyBehavior>(enemy);
    if (enemy) {
        transform().SetPosition(enemy->transform().position());
        IsTargetLocked = true;
        Follow(*enemy);
    } else {
        IsTargetLocked = false;
        transform().SetPosition(HeroPosition() + Engine::Vector3(NO_TARGET_X, NO_TARGET_Y, 0));
        StartWaiting();
    }
    spawnTime = Engine::Time::timeAsDouble();
    lastDamageTime = spawnTime - LONG_AGO;
    // A random point on the sphere is flattened to x and y, then stretched to OFFSET_LENGTH: (0.6,
    // 0, 0.8) has a flat length of 0.6, is multiplied by 0.075 / 0.6 = 0.125 and gives (0.075, 0).
    // A point too near a pole gives no offset, which avoids dividing by almost zero.
    const Engine::Vector3 onSphere = Engine::Random::OnUnitSphere();
    Engine::Vector2 direction(onSphere.x, onSphere.y);
    const float length = direction.Magnitude();
    direction = length > NORMALIZE_EPSILON ? direction * (OFFSET_LENGTH / length) : Engine::Vector2{};
    offset = Engine::Vector3(direction.x, direction.y, 0);
}

// Follows the enemy before the flight starts, so its death on the way is heard. Until the finish
// callback sets the lock, OnUpdate neither places the ray nor burns the target directly.
void SunRayProjectileBehavior::MoveToTarget() {
    Enemy::EnemyBehavior* enemy = target.Get();
    if (!enemy)
        return;
    Follow(*enemy);
    Easing::EasingExtensions::StopIfExists(movement);
    const Engine::Vector3 from = transform().position();
    const Engine::Vector3 to = enemy->transform().position();
    // The flat distance at launch sets the flight time: 6 units at speed 3 take 2 seconds. A speed
    // of zero or less gives a time of 0 instead of a division.
    const float distance = (Engine::Vector2(to.x, to.y) - Engine::Vector2(from.x, from.y)).Magnitude();
    const float speed = Speed * IPlayerProjectileStats::CurrentProjectileSpeedMultiplier();
    movement = Easing::EasingExtensions::DoPosition(transform(), enemy->transform(),
                                                    speed > 0 ? distance / speed : 0);
    movement->SetEasing(Easing::EasingType::SineIn)->SetOnFinish([this] {
        movement.reset();
        IsTargetLocked = true;
    });
}

void SunRayProjectileBehavior::OnEnemyDied(Enemy::EnemyBehavior& enemy) {
    if (&enemy != followed.Get())
        return;
    Retarget();
}

// Lets go of the old enemy, then flies to the closest one or waits if that one is refused. The
// lock is cleared so that OnUpdate does not pull the ray onto its new target during the flight.
// `target` keeps the old enemy until the check is done, because the check must recognise it.
void SunRayProjectileBehavior::Retarget() {
    Unfollow();
    IsTargetLocked = false;
    Easing::EasingExtensions::StopIfExists(movement);
    movement.reset();
    Enemy::EnemiesSpawner* spawner = Enemy::EnemiesSpawner::Instance();
    const Engine::Vector3 at = transform().position();
    Enemy::EnemyBehavior* next = spawner ? spawner->GetClosestEnemy({at.x, at.y}) : nullptr;
    // The spawner lets go of a dying or hidden enemy before the ray hears of it; one it still lists
    // for a moment is no target.
    if (next && (next == target.Get() || !OnTheField(next)))
        next = nullptr;
    target = Engine::Ref<Enemy::EnemyBehavior>(next);
    if (next)
        MoveToTarget();
    else
        StartWaiting();
}

void SunRayProjectileBehavior::Disable() {
    Unfollow();
    Easing::EasingExtensions::StopIfExists(movement);
    movement.reset();
    IsTargetLocked = false;
    waiting.Stop();
    target = {};
    gameObject().SetActive(false);
}

// The order matters: a lost target is replaced first, then a locked ray is placed, and damage is
// dealt from that new position. A waiting ray skips the replacement, since it has no target and
// would restart its routine on every update.
void SunRayProjectileBehavior::OnUpdate() {
    // A target gone without a word (back in its pool, or destroyed) is as good as dead.
    if (!waiting.IsRunning() && !OnTheField(target.Get()))
        Retarget();
    Enemy::EnemyBehavior* enemy = target.Get();
    if (IsTargetLocked && enemy)
        transform().SetPosition(enemy->transform().position() + offset);
    const double now = Engine::Time::timeAsDouble();
    // At most one tick falls in an update: the count restarts from `now`, so a long frame is not
    // made up for with extra ticks.
    if (now > lastDamageTime + DamageInterval) {
        const float damage = HeroDamage();
        if (IsTargetLocked && enemy)
            enemy->TakeDamage(DamageInterval * DamagePerSecond * damage);
        if (Enemy::EnemiesSpawner* spawner = Enemy::EnemiesSpawner::Instance()) {
            // The splash is centred on the ray and leaves out the current target, even while the
            // ray is still flying to it.
            const Engine::Vector3 at = transform().position();
            for (Enemy::EnemyBehavior* other :
                 spawner->GetEnemiesInRadius({at.x, at.y}, AdditionalDamageRadius))
                if (other != target.Get())
                    other->TakeDamage(DamageInterval * AdditionalDamagePerSecond * damage);
        }
        lastDamageTime = now;
    }
    if (now > spawnTime + Lifetime) {
        onFinished(this);
        Disable();
    }
}

void SunRayProjectileBehavior::OnDestroy() {
    Unfollow();
}

void SunRayProjectileBehavior::StartWaiting() {
    waiting.Stop();
    waiting = StartRoutine(Waiting());
}

// Each search comes after a frame's wait, so a failed retarget does not search twice in a row.
// Returning ends `waiting`, which lets OnUpdate watch the new target.
Engine::Routine SunRayProjectileBehavior::Waiting() {
    while (true) {
        co_await Engine::WaitFrame();
        Enemy::EnemiesSpawner* spawner = Enemy::EnemiesSpawner::Instance();
        const Engine::Vector3 at = transform().position();
        Enemy::EnemyBehavior* next = spawner ? spawner->GetClosestEnemy({at.x, at.y}) : nullptr;
        if (next && OnTheField(next)) {
            target = Engine::Ref<Enemy::EnemyBehavior>(next);
            MoveToTarget();
            co_return;
        }
    }
}

// The early return keeps a single subscription to each event when the ray is sent to the enemy it
// already follows.
void SunRayProjectileBehavior::Follow(Enemy::EnemyBehavior& enemy) {
    if (followed.Get() == &enemy)
        return;
    Unfollow();
    enemy.onEnemyDied.Add(this, &SunRayProjectileBehavior::OnEnemyDied);
    // A target hidden back into its pool (a rusher long unseen) ends like a dead one.
    enemy.onEnemyHidden.Add(this, &SunRayProjectileBehavior::OnEnemyDied);
    followed = Engine::Ref<Enemy::EnemyBehavior>(&enemy);
}

void SunRayProjectileBehavior::Unfollow() {
    if (Enemy::EnemyBehavior* enemy = followed.Get()) {
        enemy->onEnemyDied.Remove(this, &SunRayProjectileBehavior::OnEnemyDied);
        enemy->onEnemyHidden.Remove(this, &SunRayProjectileBehavior::OnEnemyDied);
    }
    followed = {};
}

namespace Abilities {

void EclipseRayProjectileBehavior::Spawn(float startingAngle) {
    Init();
    transform().SetLocalScale(Engine::Vector3::One() * IPlayerProjectileStats::CurrentSizeMultiplier());
    SetKickBack(false);
    movement.Stop();
    movement = StartRoutine(Movement(startingAngle));
}

void EclipseRayProjectileBehavior::Disable() {
    movement.Stop();
    gameObject().SetActive(false);
}

// Centre, duration and start radius are read once, so the spiral does not move with the hero. The
// radius shrinks evenly: 3 units over 2 seconds lose 1.5 a second, leaving 1.5 halfway. It is held
// at 0 because a long last frame could make it negative and throw the ray to the far side of the
// centre.
Engine::Routine EclipseRayProjectileBehavior::Movement(float startingAngle) {
    float t = 0;
    const float duration = ProjectileLifetime * IPlayerProjectileStats::CurrentDurationMultiplier();
    const Engine::Vector3 centre = HeroPosition();
    const float r0 = InitialRadius * IPlayerProjectileStats::CurrentSizeMultiplier();
    float r = r0;
    while (true) {
        const float delta = Engine::Time::deltaTime();
        t += delta;
        const float angle =
            startingAngle + t * AngularSpeed * IPlayerProjectileStats::CurrentProjectileSpeedMultiplier();
        // A spiral of no time has no inward speed: the ray stays on its circle and ends at once.
        if (duration > 0)
            r = std::max(0.0f, r - delta * (r0 / duration));
        const Engine::Vector2 at = Engine::Vector2(centre.x, centre.y) + Turned(angle) * r;
        transform().SetPosition(Engine::Vector3(at.x, at.y, 0));
        co_await Engine::WaitFrame();
        // Tested after the wait, so the last position stands for a frame. The ray is already
        // inactive when listeners hear of its end.
        if (t >= duration) {
            gameObject().SetActive(false);
            onFinished(this);
            co_return;
        }
    }
}

} // namespace Abilities

} // namespace Quellhorn::Core
