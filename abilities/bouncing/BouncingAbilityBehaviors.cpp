/*
 * Drives abilities centred on the hero in three ways: a boulder sent off diagonally, pooled shards
 * launched in random directions, and a circular field that follows the hero and damages enemies in
 * contact. Shared templates hold the mechanics, while the concrete classes decide when shards
 * launch and what a field's hit does. A level change hands a boulder new values and replaces the
 * shards in flight, whereas fields read the current level every frame. Shards in flight sit in one
 * list used by both release and expiry; a field's contact list is filled and emptied by trigger
 * events and walked on each update.
 */
#include "abilities/bouncing/BouncingAbilityBehaviors.h"

#include "abilities/exploding/AreaHits.h"
#include "abilities/weapons/WeaponSupport.h"
#include "core/audio/IAudioManager.h"
#include "enemies/elements/ElementDamageUtility.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "run/player/PlayerBehavior.h"
#include "run/projectiles/Effect.h"
#include "run/projectiles/IPlayerProjectileStats.h"
#include "run/shell/GameController.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::Abilities {

namespace {

// Planar directions shorter than this give a shard no direction.
constexpr float NORMALIZE_EPSILON = 1e-5f;

void PlaySound(int32_t hash) {
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(hash, 1, 1);
}

// A uniformly random planar direction: a point on the unit sphere without its depth, normalised.
Engine::Vector3 RandomDirection() {
    const Engine::Vector3 point = Engine::Random::OnUnitSphere();
    const Engine::Vector2 planar(point.x, point.y);
    const float length = planar.Magnitude();
    // A point near either pole of the sphere has almost no planar part; dividing by that length
    // would blow up, so the result is the zero vector.
    if (length <= NORMALIZE_EPSILON)
        return {};
    return {planar.x / length, planar.y / length, 0};
}

Engine::Vector3 HeroCenter() {
    const Engine::Vector2 center = PlayerBehavior::CenterPosition();
    return {center.x, center.y, 0};
}

} // namespace

// ---- Boulders ----

template <class TData, class TLevel>
void BoulderAbilityBehavior<TData, TLevel>::Init(const std::shared_ptr<AbilityData>& abilityData, int level) {
    AbilityBehavior<TData, TLevel>::Init(abilityData, level);
    BoulderProjectileBehavior* boulder = boulderProjectileBehavior.Get();
    if (!boulder || !this->Data())
        return;
    WeaponSupport::ConfineAttackLayer();
    PlaceBoulder(*boulder);
    // Normalising makes the start direction about (0.707, 0.707), so the diagonal adds nothing to
    // the boulder's speed.
    boulder->SetDirection(Engine::Vector3(1, 1, 0).Normalized());
    PlaySound(LaunchSound());
}

template <class TData, class TLevel> void BoulderAbilityBehavior<TData, TLevel>::SetAbilityLevel(int level) {
    AbilityBehavior<TData, TLevel>::SetAbilityLevel(level);
    if (BoulderProjectileBehavior* boulder = boulderProjectileBehavior.Get()) {
        // Read only after the base call above, which has to select the level before its values can
        // be handed on.
        const TLevel& values = *this->abilityLevel;
        boulder->SetData(values.size, values.damage, values.speed, values.angularSpeed);
    }
}

void RollingStoneAbilityBehavior::PlaceBoulder(BoulderProjectileBehavior& boulder) {
    boulder.transform().SetPosition(HeroCenter());
}

// The template bodies live in this source file, so other files can link only against the
// instantiations listed here; a further boulder ability needs its own line.
template class BoulderAbilityBehavior<RollingStoneAbilityData, RollingStoneAbilityLevel>;
template class BoulderAbilityBehavior<MaceBallAbilityData, MaceBallAbilityLevel>;

// ---- Shards ----

template <class TData, class TLevel> void ShardAbilityBehavior<TData, TLevel>::OnCreate() {
    WeaponSupport::ConfineAttackLayer();
    shardPool = std::make_unique<Pool::PoolComponent<IceShardProjectileBehavior>>(
        poolName, projectileTemplate, POOL_SIZE);
}

template <class TData, class TLevel>
void ShardAbilityBehavior<TData, TLevel>::Launch(
    int count, float size, float damage, float speed,
    std::vector<Engine::Ref<IceShardProjectileBehavior>>* volley) {
    for (int i = 0; i < count; ++i) {
        IceShardProjectileBehavior* shard = shardPool ? shardPool->GetEntity() : nullptr;
        // When the pool gives nothing the volley simply ends short: shards launched so far stay
        // listed and keep flying.
        if (!shard)
            return;
        shard->transform().SetPosition(HeroCenter());
        shard->SetData(size, damage, speed);
        shard->SetDirection(RandomDirection());
        projectiles.emplace_back(shard);
        // A caller that wants to expire these shards together passes a list; without one they are
        // tracked only in the shared list.
        if (volley)
            volley->emplace_back(shard);
    }
}

// Switches the shards off rather than destroying them, and skips references whose shard is already
// gone.
template <class TData, class TLevel> void ShardAbilityBehavior<TData, TLevel>::ReleaseShards() {
    for (const Engine::Ref<IceShardProjectileBehavior>& shard : projectiles)
        if (IceShardProjectileBehavior* alive = shard.Get())
            alive->gameObject().SetActive(false);
    projectiles.clear();
}

template <class TData, class TLevel>
void ShardAbilityBehavior<TData, TLevel>::Expire(
    const std::vector<Engine::Ref<IceShardProjectileBehavior>>& volley) {
    for (const Engine::Ref<IceShardProjectileBehavior>& shard : volley) {
        auto listed = std::find(projectiles.begin(), projectiles.end(), shard);
        // A shard missing from the shared list was already taken back, so this volley no longer
        // has a say over it.
        if (listed == projectiles.end())
            continue;
        if (IceShardProjectileBehavior* alive = shard.Get())
            alive->gameObject().SetActive(false);
        projectiles.erase(listed);
    }
}

template class ShardAbilityBehavior<IceShardAbilityData, IceShardAbilityLevel>;
template class ShardAbilityBehavior<SilverStakesAbilityData, SilverStakesAbilityLevel>;

void IceShardAbilityBehavior::SetAbilityLevel(int level) {
    ShardAbilityBehavior::SetAbilityLevel(level);
    // Without this the previous volley loop would go on beside the new one, and shards with the
    // old level's values would stay in flight.
    Release();
    volleyRoutine = StartRoutine(Volleys());
}

// Stops the routines and takes the shards back first, because the base call ends the ability and
// destroys its object.
void IceShardAbilityBehavior::Clear() {
    Release();
    ShardAbilityBehavior::Clear();
}

int IceShardAbilityBehavior::PendingVolleyTimers() const {
    // Finished timers stay in the list until the next volley prunes it, so the list's size would
    // count too many.
    return static_cast<int>(
        std::count_if(lifetimeTimers.begin(), lifetimeTimers.end(),
                      [](const Engine::RoutineHandle& timer) { return timer.IsRunning(); }));
}

void IceShardAbilityBehavior::Release() {
    volleyRoutine.Stop();
    // A timer left running could later switch off a shard that had been launched again and was
    // back in the shared list.
    for (const Engine::RoutineHandle& timer : lifetimeTimers)
        timer.Stop();
    lifetimeTimers.clear();
    ReleaseShards();
}

Engine::Routine IceShardAbilityBehavior::Volleys() {
    while (true) {
        const IceShardAbilityLevel& level = *abilityLevel;
        std::vector<Engine::Ref<IceShardProjectileBehavior>> volley;
        Launch(level.projectilesCount, level.projectileSize, level.damage, level.projectileSpeed, &volley);
        PlaySound(ICE_SHARD_LAUNCH_HASH);
        // Drops finished timers before adding one; otherwise the list would grow by an entry with
        // every volley.
        std::erase_if(lifetimeTimers, [](const Engine::RoutineHandle& timer) { return !timer.IsRunning(); });
        // Each volley has its own timer because volleys can overlap: with a lifetime of 5 seconds
        // and a cooldown of 2, those launched at 0, 2 and 4 are all out at second 4. The duration
        // multiplier is read at launch, so a later change does not affect a volley already flying.
        lifetimeTimers.push_back(StartRoutine(
            VolleyLifetime(std::move(volley),
                           level.projectileLifetime * IPlayerProjectileStats::CurrentDurationMultiplier())));
        co_await Engine::WaitSeconds(WeaponSupport::Cooldown(level.abilityCooldown));
    }
}

// Takes the volley by value so that the list lives in the coroutine's own frame; a reference would
// dangle once the launching loop moved on during the wait.
Engine::Routine
IceShardAbilityBehavior::VolleyLifetime(std::vector<Engine::Ref<IceShardProjectileBehavior>> volley,
                                        float seconds) {
    co_await Engine::WaitSeconds(seconds);
    Expire(volley);
}

void SilverStakesAbilityBehavior::Init(const std::shared_ptr<AbilityData>& abilityData, int level) {
    ShardAbilityBehavior::Init(abilityData, level);
    // Played here and not in SetAbilityLevel, so later level changes relaunch the stakes silently.
    PlaySound(SILVER_STAKES_LAUNCH_HASH);
}

void SilverStakesAbilityBehavior::SetAbilityLevel(int level) {
    ShardAbilityBehavior::SetAbilityLevel(level);
    // Stakes have no lifetime timer, so the old set must be taken back here or each level would
    // add its stakes to those already flying.
    ReleaseShards();
    const SilverStakesAbilityLevel& values = *abilityLevel;
    Launch(values.projectilesCount, values.projectileSize, values.damage, values.projectileSpeed);
}

void SilverStakesAbilityBehavior::Clear() {
    ReleaseShards();
    ShardAbilityBehavior::Clear();
}

// ---- Auras ----

template <class TData, class TLevel>
void AuraAbilityBehavior<TData, TLevel>::Init(const std::shared_ptr<AbilityData>& abilityData, int level) {
    WeaponSupport::ConfineAttackLayer();
    AbilityBehavior<TData, TLevel>::Init(abilityData, level);
    // Places and sizes the field at once instead of leaving it where it was created until the
    // first late update.
    if (this->abilityLevel)
        Follow();
}

template <class TData, class TLevel>
void AuraAbilityBehavior<TData, TLevel>::OnTriggerEnter(Engine::Collider2D& other) {
    auto* enemy = other.gameObject().GetComponent<Enemy::EnemyBehavior>();
    if (!enemy || !this->abilityLevel)
        return;
    for (const Inside& inside : enemies)
        if (inside.enemy == enemy)
            return;
    // Listed before the hit, so that if the hit ends the contact, the exit finds the entry and
    // undoes what Entered did.
    enemies.push_back({Engine::Ref<Enemy::EnemyBehavior>(enemy), Engine::Time::time()});
    Entered(*enemy);
    Hit(*enemy);
}

template <class TData, class TLevel>
void AuraAbilityBehavior<TData, TLevel>::OnTriggerExit(Engine::Collider2D& other) {
    auto* enemy = other.gameObject().GetComponent<Enemy::EnemyBehavior>();
    if (!enemy)
        return;
    for (auto inside = enemies.begin(); inside != enemies.end(); ++inside) {
        if (inside->enemy != enemy)
            continue;
        Left(*enemy);
        // Erasing during the walk would shift later entries: with A, B, C and B removed at index
        // 1, C would move to 1 and be skipped. The entry is only emptied, and OnUpdate removes it
        // afterwards.
        if (walking)
            inside->enemy = nullptr;
        else
            enemies.erase(inside);
        return;
    }
}

template <class TData, class TLevel> void AuraAbilityBehavior<TData, TLevel>::OnUpdate() {
    if (!this->abilityLevel)
        return;
    const float now = Engine::Time::time();
    const float cooldown = WeaponSupport::Cooldown(this->abilityLevel->damageCooldown);
    walking = true;
    // By index: a hit that kills may end a contact, and the enemy is then only marked.
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy::EnemyBehavior* enemy = enemies[i].enemy.Get();
        // The comparison is strict: with a cooldown of 0.5 and a last hit at 2.0, time 2.5 still
        // waits. A long frame gives one hit, not several, since the clock restarts from the
        // current time.
        if (!enemy || !(now - enemies[i].lastHit > cooldown))
            continue;
        enemies[i].lastHit = now;
        Hit(*enemy);
    }
    walking = false;
    std::erase_if(enemies, [](const Inside& inside) { return !inside.enemy; });
    // SoundAfterFrame chooses between this point and the late update, so the sound is tried once
    // per frame either way.
    if (!SoundAfterFrame())
        TrySound();
}

template <class TData, class TLevel> void AuraAbilityBehavior<TData, TLevel>::OnLateUpdate() {
    if (!this->abilityLevel)
        return;
    // Repeated every frame, so the field tracks the hero and picks up changes of level or size
    // multiplier.
    Follow();
    if (SoundAfterFrame())
        TrySound();
}

template <class TData, class TLevel> void AuraAbilityBehavior<TData, TLevel>::OnDisable() {
    // Enemies still inside must be told they left, or an effect given on entry would stay on them:
    // once the list is cleared, a later exit finds no entry.
    for (const Inside& inside : enemies)
        if (Enemy::EnemyBehavior* enemy = inside.enemy.Get())
            Left(*enemy);
    enemies.clear();
}

template <class TData, class TLevel> void AuraAbilityBehavior<TData, TLevel>::Follow() {
    this->transform().SetPosition(HeroCenter());
    // A field radius of 1.5 with a size multiplier of 1.2 gives 1.8: the collider takes that
    // radius, while the picture is scaled to the diameter, 3.6.
    const float radius = this->abilityLevel->fieldRadius * IPlayerProjectileStats::CurrentSizeMultiplier();
    if (Engine::GameObject* picture = visuals.Get())
        picture->transform().SetLocalScale(Engine::Vector3(2 * radius, 2 * radius, 1));
    if (Engine::CircleCollider2D* collider = abilityCollider.Get())
        collider->SetRadius(radius);
}

template <class TData, class TLevel> void AuraAbilityBehavior<TData, TLevel>::TrySound() {
    const float now = Engine::Time::time();
    // The interval belongs to the whole field, not to each enemy, and the sound does not depend on
    // anyone being hit.
    if (!(now - lastTimeSound > SOUND_INTERVAL))
        return;
    lastTimeSound = now;
    PlaySound(Sound());
}

template class AuraAbilityBehavior<GuardianEyeAbilityData, GuardianEyeAbilityLevel>;
template class AuraAbilityBehavior<TimeGazerAbilityData, TimeGazerAbilityLevel>;

void GuardianEyeAbilityBehavior::Hit(Enemy::EnemyBehavior& enemy) {
    Gameplay::ElementDamageUtility::DealDamage(&enemy, abilityLevel->damage * AreaHits::HeroDamage(),
                                               Gameplay::ElementType::Chill, CHILL_DURATION);
}

// Starts with a neutral modifier of 1 until a level sets the real one. The same effect object is
// added and removed for every enemy, so removal names exactly what was added.
TimeZoneAbilityBehavior::TimeZoneAbilityBehavior()
    : slowDownEffect(std::make_shared<Effect>(EffectType::Speed, 1)) {}

void TimeZoneAbilityBehavior::SetAbilityLevel(int level) {
    AuraAbilityBehavior::SetAbilityLevel(level);
    slowDownEffect->SetModifier(abilityLevel->slowDownMultiplier);
}

void TimeZoneAbilityBehavior::Hit(Enemy::EnemyBehavior& enemy) {
    // An enemy may already be dead while its contact is still listed, so it is checked before
    // taking damage.
    if (enemy.IsAlive())
        enemy.TakeDamage(abilityLevel->damage * AreaHits::HeroDamage());
}

void TimeZoneAbilityBehavior::Entered(Enemy::EnemyBehavior& enemy) {
    enemy.AddEffect(slowDownEffect);
}

void TimeZoneAbilityBehavior::Left(Enemy::EnemyBehavior& enemy) {
    enemy.RemoveEffect(slowDownEffect);
}

} // namespace Quellhorn::Core::Abilities
