/*
 * Drives two strike abilities, which hit a random visible enemy, and two mine abilities, which lay
 * explosives around the hero. OnCreate makes the pools, then Init starts an endless routine that
 * reads the current level afresh as it goes, so an upgrade needs no restart. Effects and mines
 * come from the pools and are switched off again by delayed timers. Once laid, a mine runs on its
 * own timers, apart from the routine that laid it.
 */
#include "abilities/strikes/StrikeAbilityBehaviors.h"

#include "abilities/weapons/WeaponSupport.h"
#include "core/audio/IAudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "enemies/elements/ElementDamageUtility.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "run/player/PlayerBehavior.h"
#include "run/projectiles/IPlayerProjectileStats.h"
#include "run/projectiles/SimplePlayerProjectileBehavior.h"
#include "run/shell/GameController.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::Abilities {

namespace {

// Directions shorter than this have no direction.
constexpr float NORMALIZE_EPSILON = 1e-5f;
// Where a strike with no target shows, from the hero's own position.
const Engine::Vector3 NO_TARGET_OFFSET(-1, 1, 0);

void PlaySound(int32_t hash) {
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(hash, 1, 1);
}

// Read at the moment of a hit, not stored. Without a hero it gives 0, so a mine exploding then
// deals hits of 0.
float HeroDamage() {
    const PlayerBehavior* player = PlayerBehavior::Player();
    return player ? player->Damage() : 0;
}

// The hero object's own position (not its centre), or the origin without a hero.
Engine::Vector3 HeroPosition() {
    const PlayerBehavior* player = PlayerBehavior::Player();
    return player ? player->transform().position() : Engine::Vector3();
}

// (0, 1) turned counter-clockwise by `degrees`.
Engine::Vector2 Turned(float degrees) {
    const float radians = degrees * Engine::Deg2Rad;
    return {-std::sin(radians), std::cos(radians)};
}

// An even star of `count` projectiles from `from`, turned by a random angle in [0, 180].
void ReleaseStar(Pool::PoolComponent<SimplePlayerProjectileBehavior>& pool, int32_t count,
                 Engine::Vector2 from, float damageMultiplier) {
    if (count <= 0)
        return;
    float r = Engine::Random::Range(0.0f, 180.0f);
    const float step = 360.0f / static_cast<float>(count);
    // The step is added before use, so the random start is only an offset. With count 4 and r at
    // 30 the step is 90 and the angles are 120, 210, 300 and 390, the last being the same as 30.
    for (int32_t i = 0; i < count; ++i) {
        r += step;
        SimplePlayerProjectileBehavior* projectile = pool.GetEntity();
        if (!projectile)
            return;
        projectile->Init(from, Turned(r));
        projectile->SetKickBack(false);
        projectile->SetDamageMultiplier(damageMultiplier);
    }
}

// Every enemy within `radius` of `point`, through the spawner; empty without one.
std::vector<Enemy::EnemyBehavior*> EnemiesAround(Engine::Vector2 point, float radius) {
    Enemy::EnemiesSpawner* spawner = Enemy::EnemiesSpawner::Instance();
    return spawner ? spawner->GetEnemiesInRadius(point, radius) : std::vector<Enemy::EnemyBehavior*>{};
}

Enemy::EnemyBehavior* RandomVisibleEnemy() {
    Enemy::EnemiesSpawner* spawner = Enemy::EnemiesSpawner::Instance();
    return spawner ? spawner->GetRandomVisibleEnemy() : nullptr;
}

// A point on the circle of `radius` (give or take a tenth) around the hero's centre, in a direction
// uniform over the circle.
Engine::Vector3 MinePlace(float radius) {
    // The x and y of a point uniform on a sphere have a uniform direction but a varying length, so
    // they are scaled to length 1: (0.3, 0.4) becomes (0.6, 0.8). A radius of 2 then puts the mine
    // 1.8 to 2.2 from the centre.
    const Engine::Vector3 onSphere = Engine::Random::OnUnitSphere();
    Engine::Vector2 direction(onSphere.x, onSphere.y);
    const float length = direction.Magnitude();
    // Near the sphere's poles x and y are almost 0; the zero vector avoids dividing by that and
    // puts the mine on the hero's centre.
    direction = length > NORMALIZE_EPSILON ? direction * (1 / length) : Engine::Vector2{};
    const Engine::Vector2 at =
        PlayerBehavior::CenterPosition() + direction * (radius * Engine::Random::Range(0.9f, 1.1f));
    return {at.x, at.y, 0};
}

} // namespace

template <class TData, class TLevel> void StrikeAbilityBehavior<TData, TLevel>::OnCreate() {
    lightningPool = std::make_unique<Pool::PoolComponent<Engine::ParticleSystem>>(
        lightningPoolName, lightningTemplate, POOL_SIZE);
}

template <class TData, class TLevel>
void StrikeAbilityBehavior<TData, TLevel>::Init(const std::shared_ptr<AbilityData>& abilityData, int level) {
    AbilityBehavior<TData, TLevel>::Init(abilityData, level);
    // StrikeRoutine reads abilityLevel without a null check, so it starts only after the base Init
    // has left data in place.
    if (this->Data())
        routine = this->StartRoutine(StrikeRoutine());
}

template <class TData, class TLevel> void StrikeAbilityBehavior<TData, TLevel>::Clear() {
    // The routine stops first so that no new strike draws on the pools, then the timers, and only
    // then do the pools go, a subclass's own included.
    routine.Stop();
    for (const PendingTimer& pending : pendingTimers)
        Easing::EasingExtensions::StopIfExists(pending.timer);
    pendingTimers.clear();
    DestroyPools();
    AbilityBehavior<TData, TLevel>::Clear();
}

template <class TData, class TLevel> void StrikeAbilityBehavior<TData, TLevel>::DestroyPools() {
    if (lightningPool)
        lightningPool->Destroy();
}

template <class TData, class TLevel>
Engine::ParticleSystem* StrikeAbilityBehavior<TData, TLevel>::ShowEffect(Enemy::EnemyBehavior* target) {
    Engine::ParticleSystem* effect = lightningPool->GetEntity();
    if (!effect)
        return nullptr;
    effect->transform().SetPosition(target ? target->transform().position()
                                           : HeroPosition() + NO_TARGET_OFFSET);
    effect->Play();
    Engine::Ref<Engine::GameObject> shown(&effect->gameObject());
    // The finish action is built before DoAfter returns its timer, so it can't refer to the timer
    // itself; a counter gives it an id by which to find its own list entry.
    const uint64_t id = ++lastTimerId;
    std::shared_ptr<Easing::IEasingCoroutine> timer =
        Easing::EasingManager::DoAfter(EFFECT_DURATION, [this, shown, id] {
            if (shown)
                shown->SetActive(false);
            std::erase_if(pendingTimers, [id](const PendingTimer& pending) { return pending.id == id; });
        });
    // Ends with the ability's object, whose list the finish action edits.
    timer->SetTarget(this->gameObject());
    pendingTimers.push_back({id, std::move(timer)});
    return effect;
}

template <class TData, class TLevel> Engine::Routine StrikeAbilityBehavior<TData, TLevel>::StrikeRoutine() {
    while (true) {
        // With 3 lightnings, a gap of 0.2 and a cooldown of 2, strikes fall at 0.2, 0.4 and 0.6;
        // the wait of 2 - 0.2 and the next cycle's opening gap put the following strike at 2.6,
        // one full cooldown after the last.
        for (int i = 0; i < this->abilityLevel->lightningsCount; ++i) {
            co_await Engine::WaitSeconds(this->abilityLevel->durationBetweenHits);
            Strike();
        }
        // No lower bound: a cooldown shorter than one gap starts the next cycle on the next frame.
        co_await Engine::WaitSeconds(WeaponSupport::Cooldown(this->abilityLevel->abilityCooldown) -
                                     this->abilityLevel->durationBetweenHits);
    }
}

// The template's members are defined in this source file, so other files can link only to the
// types instantiated here; a further strike ability needs its own line.
template class StrikeAbilityBehavior<LightningAmuletAbilityData, LightningAmuletAbilityLevel>;
template class StrikeAbilityBehavior<ThunderRingAbilityData, ThunderRingAbilityLevel>;

void LightningAmuletAbilityBehavior::Strike() {
    Enemy::EnemyBehavior* target = RandomVisibleEnemy();
    ShowEffect(target);
    if (target) {
        const LightningAmuletAbilityLevel& level = *abilityLevel;
        // Copied before the hit, so the splash stays centred where the target stood, whatever the
        // hit does to it.
        const Engine::Vector3 at = target->transform().position();
        Gameplay::ElementDamageUtility::DealDamage(target, HeroDamage() * level.damage,
                                                   Gameplay::ElementType::Shock, STRUCK_SHOCK_DURATION);
        // The struck enemy lies within its own splash and must be skipped. With hero damage 10,
        // damage 2 and additionalDamage 0.5 it takes 20, not 25, and its neighbours take 5 each.
        for (Enemy::EnemyBehavior* enemy : EnemiesAround({at.x, at.y}, level.additionalDamageRadius))
            if (enemy != target)
                Gameplay::ElementDamageUtility::DealDamage(enemy, HeroDamage() * level.additionalDamage,
                                                           Gameplay::ElementType::Shock,
                                                           SPLASH_SHOCK_DURATION);
    }
    PlaySound(LIGHTNING_AMULET_HASH);
}

void ThunderRingAbilityBehavior::OnCreate() {
    WeaponSupport::ConfineAttackLayer();
    StrikeAbilityBehavior::OnCreate();
    ballLightningPool = std::make_unique<Pool::PoolComponent<SimplePlayerProjectileBehavior>>(
        ballPoolName, ballTemplate, POOL_SIZE);
}

void ThunderRingAbilityBehavior::Strike() {
    Enemy::EnemyBehavior* target = RandomVisibleEnemy();
    Engine::ParticleSystem* effect = ShowEffect(target);
    if (target)
        target->TakeDamage(HeroDamage() * abilityLevel->damage);
    // The effect was placed before the hit, so its position still marks where the strike fell. The
    // other branches cover a pool that gave no effect.
    const Engine::Vector3 from =
        effect ? effect->transform().position()
               : (target ? target->transform().position() : HeroPosition() + NO_TARGET_OFFSET);
    ReleaseStar(*ballLightningPool, abilityLevel->ballLightningCount, {from.x, from.y},
                abilityLevel->ballDamage);
    PlaySound(THUNDER_RING_STRIKE_HASH);
}

void ThunderRingAbilityBehavior::DestroyPools() {
    StrikeAbilityBehavior::DestroyPools();
    if (ballLightningPool)
        ballLightningPool->Destroy();
}

void MagicRuneMineBehavior::SetData(const MagicRuneAbilityLevel& level) {
    Lay(level.mineSize, level.mineTriggerRadius, level.damage, level.mineDamageRadius, level.mineLifetime);
}

void MagicRuneMineBehavior::Lay(float mineSize, float triggerRadius, float damage, float damageRadius,
                                float lifetime) {
    // Timers left from an earlier laying would arm or explode this one early.
    StopTimers();
    exploded = false;
    const float size = IPlayerProjectileStats::CurrentSizeMultiplier();
    const float s = mineSize * size;
    transform().SetLocalScale(Engine::Vector3::One() * s);
    Engine::CircleCollider2D* trigger = mineTriggerCollider.Get();
    if (trigger) {
        // The transform's scale also stretches the collider, so dividing by it keeps the touch
        // radius in world units: mineSize 0.5 and size 1.5 give s = 0.75, and a triggerRadius of
        // 0.6 is stored as 0.8. The size multiplier thus enlarges the blast but not the touch
        // radius.
        trigger->SetRadius(triggerRadius / s);
        // A reused mine comes back disarmed, like a fresh copy.
        trigger->SetEnabled(false);
    }
    // Only the share is kept here; the hero's damage is multiplied in at the explosion, so changes
    // in between count. The blast radius, by contrast, is fixed at laying.
    DamageMultiplier = damage;
    DamageRadius = damageRadius * size;
    if (Engine::GameObject* visuals = mineVisuals.Get())
        visuals->SetActive(true);
    armTimer = Easing::EasingManager::DoAfter(ARM_DELAY, [this] {
        armTimer.reset();
        if (Engine::CircleCollider2D* armed = mineTriggerCollider.Get())
            armed->SetEnabled(true);
    });
    armTimer->SetTarget(gameObject());
    lifetimeTimer = Easing::EasingManager::DoAfter(lifetime, [this] {
        lifetimeTimer.reset();
        Explode();
    });
    lifetimeTimer->SetTarget(gameObject());
}

void MagicRuneMineBehavior::Explode() {
    // A step may report several touches at once; the first sets the mine off, the rest find it spent.
    if (exploded)
        return;
    // Set before any damage is dealt, so a call that comes back here during the explosion does
    // nothing.
    exploded = true;
    if (Engine::CircleCollider2D* trigger = mineTriggerCollider.Get())
        trigger->SetEnabled(false);
    if (Engine::GameObject* visuals = mineVisuals.Get())
        visuals->SetActive(false);
    const Engine::Vector3 at = transform().position();
    for (Enemy::EnemyBehavior* enemy : EnemiesAround({at.x, at.y}, DamageRadius))
        enemy->TakeDamage(DamageMultiplier * HeroDamage());
    if (Engine::ParticleSystem* particle = explosionParticle.Get())
        particle->Play();
    OnExploded();
    // After a touch the lifetime timer is still pending and has to go. With a lifetime shorter
    // than ARM_DELAY the arming timer is pending too, and would switch a spent mine's trigger back
    // on.
    Easing::EasingExtensions::StopIfExists(lifetimeTimer);
    lifetimeTimer.reset();
    Easing::EasingExtensions::StopIfExists(armTimer);
    armTimer.reset();
    PlaySound(ExplosionSound());
    // The object stays active with its visuals hidden, which leaves the explosion particle time to
    // play.
    returnTimer = Easing::EasingManager::DoAfter(RETURN_DELAY, [this] {
        // Cleared first because switching the object off runs OnDisable, whose StopTimers would
        // otherwise stop the timer that is running this action.
        returnTimer.reset();
        gameObject().SetActive(false);
    });
    returnTimer->SetTarget(gameObject());
}

void MagicRuneMineBehavior::OnTriggerEnter(Engine::Collider2D& other) {
    if (other.gameObject().GetComponent<Enemy::EnemyBehavior>())
        Explode();
}

void MagicRuneMineBehavior::OnDisable() {
    StopTimers();
}

void MagicRuneMineBehavior::StopTimers() {
    for (std::shared_ptr<Easing::IEasingCoroutine>* timer : {&lifetimeTimer, &armTimer, &returnTimer}) {
        Easing::EasingExtensions::StopIfExists(*timer);
        timer->reset();
    }
}

void SpikyTrapBehavior::SetData(
    const SpikyTrapAbilityLevel& level,
    const std::shared_ptr<Pool::PoolComponent<SimplePlayerProjectileBehavior>>& spikes) {
    spikesPool = spikes;
    spikesCount = level.spikesCount;
    spikeDamageMultiplier = level.spikeDamage;
    Lay(level.mineSize, level.mineTriggerRadius, level.damage, level.mineDamageRadius, level.mineLifetime);
}

void SpikyTrapBehavior::OnExploded() {
    // The lock keeps the pool alive while the star is released. Once the ability has let its pool
    // go, the trap still deals its area damage but throws no spikes.
    if (auto pool = spikesPool.lock()) {
        const Engine::Vector3 at = transform().position();
        ReleaseStar(*pool, spikesCount, {at.x, at.y}, spikeDamageMultiplier);
    }
}

void MagicRuneAbilityBehavior::OnCreate() {
    WeaponSupport::ConfineAttackLayer();
    minePool =
        std::make_unique<Pool::PoolComponent<MagicRuneMineBehavior>>(minePoolName, mineTemplate, POOL_SIZE);
}

void MagicRuneAbilityBehavior::Init(const std::shared_ptr<AbilityData>& abilityData, int level) {
    AbilityBehavior::Init(abilityData, level);
    if (Data())
        StartRoutine(MineRoutine());
}

Engine::Routine MagicRuneAbilityBehavior::MineRoutine() {
    // Lays first and waits after, unlike the strikes, so the cooldown runs from one laying to the
    // next.
    while (true) {
        for (int i = 0; i < abilityLevel->minesCount; ++i) {
            MagicRuneMineBehavior* mine = minePool->GetEntity();
            if (!mine)
                break;
            mine->transform().SetPosition(MinePlace(abilityLevel->mineSpawnRadius));
            mine->SetData(*abilityLevel);
        }
        PlaySound(MAGIC_RUNE_SETUP_HASH);
        co_await Engine::WaitSeconds(WeaponSupport::Cooldown(abilityLevel->abilityCooldown));
    }
}

void SpikyTrapAbilityBehavior::OnCreate() {
    WeaponSupport::ConfineAttackLayer();
    trapPool =
        std::make_unique<Pool::PoolComponent<SpikyTrapBehavior>>(trapPoolName, trapTemplate, POOL_SIZE);
    // Shared rather than unique, because the traps keep weak pointers to it and those need a
    // shared owner.
    spikePool = std::make_shared<Pool::PoolComponent<SimplePlayerProjectileBehavior>>(
        spikePoolName, spikeBehavior, POOL_SIZE);
}

void SpikyTrapAbilityBehavior::Init(const std::shared_ptr<AbilityData>& abilityData, int level) {
    AbilityBehavior::Init(abilityData, level);
    if (Data())
        StartRoutine(MineRoutine());
}

Engine::Routine SpikyTrapAbilityBehavior::MineRoutine() {
    while (true) {
        for (int i = 0; i < abilityLevel->minesCount; ++i) {
            SpikyTrapBehavior* trap = trapPool->GetEntity();
            if (!trap)
                break;
            trap->transform().SetPosition(MinePlace(abilityLevel->mineSpawnRadius));
            // Handed over at each laying, so a reused trap gets the current spike count and
            // damage.
            trap->SetData(*abilityLevel, spikePool);
        }
        PlaySound(SPIKY_TRAP_SET_UP_HASH);
        co_await Engine::WaitSeconds(WeaponSupport::Cooldown(abilityLevel->abilityCooldown));
    }
}

} // namespace Quellhorn::Core::Abilities
