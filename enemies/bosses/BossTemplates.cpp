/*
 * Turns the boss record into named templates that build bosses and their hazards. At process start
 * RegisterDefault loads the record, whose Visit methods list the fields, and Register checks each
 * boss with its Fault function and registers it only when no fault is found. A registered lambda
 * owns a copy of its settings and builds into the root object it is given: hazards go through
 * BuildHazard, bosses through BuildEnemy with a callback that adds the boss's component. Bosses
 * find their hazards by template name, so a boss and the hazards defined here are registered
 * together.
 */
#include "enemies/bosses/BossTemplates.h"

#include "enemies/bosses/CrabBehavior.h"
#include "enemies/bosses/EnemyBellBehavior.h"
#include "enemies/bosses/EnemyMaskBehavior.h"
#include "enemies/bosses/EnemyMegaSlimeBehavior.h"
#include "enemies/bosses/QueenWaspBehavior.h"
#include "enemies/bosses/VoidBehavior.h"
#include "enemies/enemy/EnemyTemplates.h"
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <filesystem>

namespace Quellhorn::Core::Enemy {

namespace {

// The count RegisterDefault returns is dropped here, so a refused boss shows only as an error in
// the log.
Engine::StartupHook registerTemplates{Engine::StartupPhase::ProcessStart,
                                      [] { BossTemplates::RegisterDefault(); }};

// Packs a boss's build settings into the EnemyData that BuildEnemy takes; the fields not set here
// keep their defaults.
EnemyData BossBody(const char* name, const EnemyBuildData& build) {
    EnemyData data;
    data.templateName = name;
    data.build = build;
    return data;
}

// Adds an animator only when its controller file exists in the data folder. An empty name or a
// missing file gives null without a log line and leaves the object without the component, so
// callers must expect null.
Engine::Animator* AddAnimator(const std::string& file, Engine::GameObject& object) {
    if (file.empty())
        return nullptr;
    const std::filesystem::path path = Engine::DataRecords::Folder() / file;
    if (!std::filesystem::exists(path))
        return nullptr;
    auto& animator = object.AddComponent<Engine::Animator>();
    animator.SetController(Engine::AnimatorController::Load(path.string()));
    return &animator;
}

// A particle system under `parent` with the settings of `file`, or null without a file.
Engine::ParticleSystem* AddParticle(const char* name, const std::string& file, Engine::Transform& parent) {
    const std::filesystem::path path = Engine::DataRecords::Folder() / file;
    // The empty name needs its own test: joined to the folder it gives the folder's own path,
    // which would pass as existing.
    if (file.empty() || !std::filesystem::exists(path))
        return nullptr;
    Engine::ParticleSettings settings;
    // Set before Load, so it is a default that Load can still overwrite.
    settings.playOnAwake = false;
    Engine::ParticleSettings::Load(path.string(), settings);
    // The system gets a child object of its own, so it moves with `parent`.
    auto& particle = Engine::GameObject::Create(name, parent).AddComponent<Engine::ParticleSystem>();
    particle.SetSettings(settings);
    return &particle;
}

// A hazard's object: a trigger on the enemy shots' layer (it meets only the hero) with its sprite
// and animator on a child, and `T` on the root.
template <class T> T& BuildHazard(const BossHazardData& data, Engine::GameObject& root) {
    // The sprite is set by name further down, so the default sheet is loaded first.
    Engine::SpriteLibrary::LoadDefaultSheet();
    root.SetLayer(SimpleEnemyProjectileBehavior::LAYER);
    // A kinematic body isn't pushed by forces or gravity, so the hazard moves only when code moves
    // it.
    root.AddComponent<Engine::Rigidbody2D>().SetBodyType(Engine::RigidbodyType2D::Kinematic);
    auto& collider = root.AddComponent<Engine::CircleCollider2D>();
    collider.SetIsTrigger(true);
    collider.SetRadius(data.colliderRadius);
    // The picture is the first child made here, and the registering lambdas fetch it with
    // GetChild(0); a child created before it would be taken for the picture.
    Engine::GameObject& view = Engine::GameObject::Create("Visuals", root.transform());
    auto& sprite = view.AddComponent<Engine::SpriteRenderer>();
    sprite.SetSprite(data.sprite);
    sprite.SetSortingOrder(data.sortingOrder);
    T& hazard = root.AddComponent<T>();
    // Resolved at compile time: a T with a `hideOnHit` member gets it switched off, and a T
    // without one still compiles because the assignment is discarded. A caller that wants it on
    // sets it afterwards, as the bell's orb does.
    if constexpr (requires { hazard.hideOnHit; })
        hazard.hideOnHit = false;
    return hazard;
}

// Returns the key of the first crab value that can't work, or null when all pass; Register puts
// the key in its error line. The comparisons are negated so that NaN fails them as well.
const char* CrabFault(const CrabTemplateData& crab) {
    // Infinity is above 0, so it needs the second test; 0, negative values and NaN fail the first.
    if (!(crab.spikeSpeed > 0) || !std::isfinite(crab.spikeSpeed))
        return "crab.spikeSpeed";
    // Zero passes here, unlike the speed and the health: no wait at all is workable, a negative or
    // NaN one is not.
    if (!(crab.timeBetweenSpikes >= 0))
        return "crab.timeBetweenSpikes";
    if (!(crab.build.hp > 0))
        return "crab.build.hp";
    return nullptr;
}

const char* MaskFault(const MaskTemplateData& mask) {
    if (!(mask.build.hp > 0))
        return "mask.build.hp";
    if (!(mask.attackCooldown >= 0))
        return "mask.attackCooldown";
    // This asks only for a name; whether a template is registered under it isn't checked here.
    if (mask.projectile.empty())
        return "mask.projectile";
    return nullptr;
}

// Health is the one value tested here; the slime's counts and durations are read with limits in
// its Visit instead.
const char* MegaSlimeFault(const MegaSlimeTemplateData& slime) {
    if (!(slime.build.hp > 0))
        return "megaSlime.build.hp";
    return nullptr;
}

// Registers two templates, the sword and the slime. The lambdas capture by value, so each keeps
// its own settings after the record passed in is gone.
void RegisterMegaSlime(const MegaSlimeTemplateData& slime, const DissolveSettings& dissolve) {
    Engine::Template::Register(BossTemplates::SWORD, [slime](Engine::GameObject& root) {
        auto& sword = BuildHazard<EnemyMegaSlimeProjectileBehavior>(slime.sword, root);
        sword.speed = 0;
        // Longer than a sword's whole life: its own routine ends it.
        sword.lifetime = 10;
        Engine::GameObject& view = root.transform().GetChild(0)->gameObject();
        sword.visuals = &view;
        // Asks for the base type and gets the circle collider BuildHazard put on the root.
        sword.projectileCollider = root.GetComponent<Engine::Collider2D>();
        sword.animator = AddAnimator(slime.sword.animator, view);
        sword.hitParticle = AddParticle("Sword Hit", slime.hitParticle, root.transform());
    });
    Engine::Template::Register(BossTemplates::MEGA_SLIME, [slime, dissolve](Engine::GameObject& root) {
        // BuildEnemy makes the common enemy and uses the lambda to add the boss's own component.
        // That lambda takes `slime` by reference, which holds because the outer lambda's copy
        // lives through this call.
        BuildEnemy(BossBody(BossTemplates::MEGA_SLIME, slime.build), dissolve, root,
                   [&slime](Engine::GameObject& object) -> EnemyBehavior& {
                       auto& boss = object.AddComponent<EnemyMegaSlimeBehavior>();
                       boss.swordsWavesCount = slime.swordsWavesCount;
                       boss.durationBetweenSwordWaves = slime.durationBetweenSwordWaves;
                       boss.swordDamage = slime.swordDamage;
                       boss.movingDuration = slime.movingDuration;
                       boss.spawnedEnemyType = slime.spawnedEnemyType;
                       boss.spawningWavesCount = slime.spawningWavesCount;
                       boss.spawnedEnemiesCount = slime.spawnedEnemiesCount;
                       boss.durationBetweenSpawning = slime.durationBetweenSpawning;
                       boss.durationBetweenWarningAndSpawning = slime.durationBetweenWarningAndSpawning;
                       // Looked up when a boss is built, not when it is registered, so the order
                       // of the two registrations doesn't matter as long as both are done by then.
                       boss.swordTemplate = Engine::Template::Named(BossTemplates::SWORD);
                       // Each offset becomes a child object placed relative to the slime: with the
                       // slime at (3, 1), unscaled and unturned, the offset (0.5, 2) gives a point
                       // at (3.5, 3). The points then follow it as it moves.
                       for (const Engine::Vector2 offset : slime.swordSpawnPoints) {
                           Engine::GameObject& point =
                               Engine::GameObject::Create("Sword Spawn Point", object.transform());
                           point.transform().SetLocalPosition(Engine::Vector3(offset));
                           boss.swordSpawnPoints.emplace_back(&point);
                       }
                       boss.spawningParticle =
                           AddParticle("Spawning Ground", slime.spawningParticle, object.transform());
                       return boss;
                   });
        // Comes after BuildEnemy, so that an animator made during the build is found. The handler
        // goes on the animator's own object, where the animation's events arrive, and a boss
        // without an animator gets none.
        if (Engine::Animator* animator = root.GetComponentInChildren<Engine::Animator>(true))
            animator->gameObject().AddComponent<MegaSlimeEventsHandler>();
    });
}

// Follows CrabFault's contract. The keys start with `voidBoss`, the record's name for this boss,
// so the log names the entry as it is stored.
const char* VoidFault(const VoidTemplateData& boss) {
    if (!(boss.build.hp > 0))
        return "voidBoss.build.hp";
    if (boss.projectile.empty())
        return "voidBoss.projectile";
    return nullptr;
}

void RegisterVoid(const VoidTemplateData& boss, const DissolveSettings& dissolve) {
    Engine::Template::Register(BossTemplates::BLACK_HOLE, [boss](Engine::GameObject& root) {
        auto& hole = BuildHazard<VoidBlackHoleBehavior>(boss.blackHole, root);
        Engine::GameObject& view = root.transform().GetChild(0)->gameObject();
        // Must be set before the bounds are read through it below; the renderer is on the picture
        // child, not on the root.
        hole.spriteRenderer = view.GetComponent<Engine::SpriteRenderer>();
        // Measured before any animation scales or turns the picture.
        if (const Engine::Rect bounds = hole.spriteRenderer->bounds(); bounds.width > 0 && bounds.height > 0)
            hole.size = bounds.Size();
        hole.projectileDamage = boss.projectileDamage;
        // The assignment is the condition: the events handler is added only when an animator was
        // made, as there would be no events to handle otherwise.
        if ((hole.animator = AddAnimator(boss.blackHole.animator, view)))
            view.AddComponent<BlackHoleEventsHandler>();
        hole.chargeParticle = AddParticle("Charge", boss.chargeParticle, root.transform());
    });
    Engine::Template::Register(BossTemplates::VOID, [boss, dissolve](Engine::GameObject& root) {
        BuildEnemy(BossBody(BossTemplates::VOID, boss.build), dissolve, root,
                   [&boss](Engine::GameObject& object) -> EnemyBehavior& {
                       auto& body = object.AddComponent<VoidBehavior>();
                       body.blackHoleDamage = boss.blackHoleDamage;
                       body.blackHoleTemplate = Engine::Template::Named(BossTemplates::BLACK_HOLE);
                       // This name comes from the data, not from a constant as the black hole's
                       // does, so a template must be registered under it by the time a boss is
                       // built.
                       body.projectileTemplate = Engine::Template::Named(boss.projectile);
                       return body;
                   });
        if (Engine::Animator* animator = root.GetComponentInChildren<Engine::Animator>(true))
            animator->gameObject().AddComponent<VoidEventsHandler>();
    });
}

// The radius is tested along with the health because it is read without a limit; 0, negative
// values and NaN are refused for both.
const char* QueenWaspFault(const QueenWaspTemplateData& wasp) {
    if (!(wasp.build.hp > 0))
        return "queenWasp.build.hp";
    if (!(wasp.damageRadius > 0))
        return "queenWasp.damageRadius";
    return nullptr;
}

void RegisterQueenWasp(const QueenWaspTemplateData& wasp, const DissolveSettings& dissolve) {
    Engine::Template::Register(BossTemplates::MINE, [wasp](Engine::GameObject& root) {
        auto& mine = BuildHazard<HoneyMineBehavior>(wasp.mine, root);
        Engine::GameObject& view = root.transform().GetChild(0)->gameObject();
        mine.blobObject = &view;
        mine.mineCollider = root.GetComponent<Engine::Collider2D>();
        // A new mine starts with its collider off, so it touches nothing until the collider is
        // enabled again.
        mine.mineCollider->SetEnabled(false);
        mine.damageRadius = wasp.damageRadius;
        mine.animator = AddAnimator(wasp.mine.animator, view);
        mine.explosionParticle = AddParticle("Explosion", wasp.explosionParticle, root.transform());
    });
    Engine::Template::Register(BossTemplates::QUEEN_WASP, [wasp, dissolve](Engine::GameObject& root) {
        BuildEnemy(BossBody(BossTemplates::QUEEN_WASP, wasp.build), dissolve, root,
                   [&wasp](Engine::GameObject& object) -> EnemyBehavior& {
                       auto& boss = object.AddComponent<QueenWaspBehavior>();
                       boss.fenceOffset = wasp.fenceOffset;
                       boss.chargeSpriteDistance = wasp.chargeSpriteDistance;
                       boss.chargeWarningDuration = wasp.chargeWarningDuration;
                       boss.chargeMovementDuration = wasp.chargeMovementDuration;
                       boss.chargeMovementSpeed = wasp.chargeMovementSpeed;
                       boss.chargesCount = wasp.chargesCount;
                       boss.minesAmount = wasp.minesAmount;
                       boss.attacksCount = wasp.attacksCount;
                       boss.timeBetweenAttacks = wasp.timeBetweenAttacks;
                       boss.mineDamageMultiplier = wasp.mineDamageMultiplier;
                       boss.followingPlayerDuration = wasp.followingPlayerDuration;
                       boss.mineTemplate = Engine::Template::Named(BossTemplates::MINE);
                       // One child marks where the mines start, and the shoot particle below is
                       // hung under the same child, so both move with the wasp and share a place.
                       Engine::GameObject& spawnAt =
                           Engine::GameObject::Create("Mine Spawn Position", object.transform());
                       spawnAt.transform().SetLocalPosition(Engine::Vector3(wasp.mineSpawnPosition));
                       boss.mineSpawnPosition = &spawnAt;
                       // Without a sprite name no line object is made and `chargeSprite` isn't
                       // assigned.
                       if (!wasp.chargeSprite.empty()) {
                           Engine::GameObject& line =
                               Engine::GameObject::Create("Charge Line", object.transform());
                           auto& sprite = line.AddComponent<Engine::SpriteRenderer>();
                           sprite.SetSprite(wasp.chargeSprite);
                           sprite.SetDrawMode(Engine::SpriteDrawMode::Sliced);
                           // The width comes from the data and the height starts at 0, so the line
                           // covers no area until its size is set again. Sliced drawing is what
                           // lets a size be set apart from the object's scale.
                           sprite.SetSize({wasp.chargeSpriteWidth, 0});
                           sprite.SetSortingOrder(3);
                           boss.chargeSprite = &sprite;
                       }
                       boss.shootParticle = AddParticle("Shoot", wasp.shootParticle, spawnAt.transform());
                       return boss;
                   });
        if (Engine::Animator* animator = root.GetComponentInChildren<Engine::Animator>(true))
            animator->gameObject().AddComponent<QueenWaspEventsHandler>();
    });
}

// Requires two projectile names besides the health, because the bell takes those templates by
// names from the data. Its counts and waits are read with limits in Visit.
const char* BellFault(const BellTemplateData& bell) {
    if (!(bell.build.hp > 0))
        return "bell.build.hp";
    if (bell.spikeProjectile.empty())
        return "bell.spikeProjectile";
    if (bell.smallProjectile.empty())
        return "bell.smallProjectile";
    return nullptr;
}

// Registers three templates: the orb, its explosion and the bell. The bell gets the first two by
// fixed names and its spike and small shots by names from the data.
void RegisterBell(const BellTemplateData& bell, const DissolveSettings& dissolve) {
    Engine::Template::Register(BossTemplates::ORB, [bell](Engine::GameObject& root) {
        auto& orb = BuildHazard<EnemyBellProjectile>(bell.orb, root);
        // Undoes the `false` BuildHazard has just set, so it must follow that call.
        orb.hideOnHit = true;
        orb.speed = bell.orbSpeed;
        // The launch sets each flight's length.
        orb.lifetime = 10;
    });
    Engine::Template::Register(BossTemplates::ORB_EXPLOSION, [bell](Engine::GameObject& root) {
        // Doesn't use AddParticle: the system sits on the root itself and is added even without a
        // settings file, with playOnAwake off and defaults otherwise. An object made from this
        // template therefore has a ParticleSystem in either case.
        Engine::ParticleSettings settings;
        settings.playOnAwake = false;
        const std::filesystem::path path = Engine::DataRecords::Folder() / bell.explosionParticle;
        if (!bell.explosionParticle.empty() && std::filesystem::exists(path))
            Engine::ParticleSettings::Load(path.string(), settings);
        root.AddComponent<Engine::ParticleSystem>().SetSettings(settings);
    });
    Engine::Template::Register(BossTemplates::BELL, [bell, dissolve](Engine::GameObject& root) {
        BuildEnemy(BossBody(BossTemplates::BELL, bell.build), dissolve, root,
                   [&bell](Engine::GameObject& object) -> EnemyBehavior& {
                       auto& boss = object.AddComponent<EnemyBellBehavior>();
                       boss.attackCooldown = bell.attackCooldown;
                       boss.movementCooldown = bell.movementCooldown;
                       boss.simpleAttackWavesCount = bell.simpleAttackWavesCount;
                       boss.simpleAttackDamage = bell.simpleAttackDamage;
                       boss.simpleAttackProjectileCooldown = bell.simpleAttackProjectileCooldown;
                       boss.simpleAttackStayDuration = bell.simpleAttackStayDuration;
                       boss.slowAttackRadialAmount = bell.slowAttackRadialAmount;
                       boss.slowAttackWavesAmount = bell.slowAttackWavesAmount;
                       boss.slowAttackDamage = bell.slowAttackDamage;
                       boss.slowAttackWaveCooldown = bell.slowAttackWaveCooldown;
                       boss.burstAttackRadialAmount = bell.burstAttackRadialAmount;
                       boss.burstAttackSingleBurstAmount = bell.burstAttackSingleBurstAmount;
                       boss.burstAttackDamage = bell.burstAttackDamage;
                       boss.burstAttackProjectileCooldown = bell.burstAttackProjectileCooldown;
                       boss.projectileTemplate = Engine::Template::Named(BossTemplates::ORB);
                       boss.explosionTemplate = Engine::Template::Named(BossTemplates::ORB_EXPLOSION);
                       boss.spikeProjectileTemplate = Engine::Template::Named(bell.spikeProjectile);
                       boss.smallProjectileTemplate = Engine::Template::Named(bell.smallProjectile);
                       // Orb points are children like the slime's sword points and are appended in
                       // the data's order, so reordering the record's list reorders them on the
                       // boss.
                       for (const Engine::Vector2 offset : bell.projectilePositions) {
                           Engine::GameObject& point =
                               Engine::GameObject::Create("Orb Point", object.transform());
                           point.transform().SetLocalPosition(Engine::Vector3(offset));
                           boss.projectilePositions.emplace_back(&point);
                       }
                       return boss;
                   });
    });
}

} // namespace

// The same list serves reading and writing, so the strings are the stored keys: after changing
// one, existing records no longer supply that value.
void BossHazardData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("sprite", sprite);
    visitor.Field("animator", animator);
    visitor.Field("colliderRadius", colliderRadius);
    visitor.Field("sortingOrder", sortingOrder);
}

// These fields are read without limits, so CrabFault is where the spike speed, the wait between
// spikes and the health are tested before the crab is registered.
void CrabTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("build", build);
    visitor.Field("burrowedDuration", burrowedDuration);
    visitor.Field("burrowedMoveSpeed", burrowedMoveSpeed);
    visitor.Field("chargingWavesCount", chargingWavesCount);
    visitor.Field("spikeSpeed", spikeSpeed);
    visitor.Field("timeBetweenSpikes", timeBetweenSpikes);
    visitor.Field("spikeDamage", spikeDamage);
    visitor.Field("spikeStartPoint", spikeStartPoint);
    visitor.Field("spike", spike);
    visitor.Field("hitParticle", hitParticle);
    visitor.Field("burrowingParticle", burrowingParticle);
    visitor.Field("burrowingTrail", burrowingTrail);
}

// Nothing is corrected while reading; MaskFault later tests the health, the cooldown and the
// projectile name.
void MaskTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("build", build);
    visitor.Field("attackCooldown", attackCooldown);
    visitor.Field("projectilesCount", projectilesCount);
    visitor.Field("handDamage", handDamage);
    visitor.Field("projectile", projectile);
    visitor.Field("hand", hand);
}

void MegaSlimeTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("build", build);
    visitor.Field("swordsWavesCount", swordsWavesCount, Engine::Limit::Count);
    visitor.Field("durationBetweenSwordWaves", durationBetweenSwordWaves, Engine::Limit::Seconds);
    visitor.Field("swordDamage", swordDamage);
    visitor.Field("swordSpawnPoints", swordSpawnPoints);
    // Checked on reading only. The surplus is cut from the end, so the first SWORDS_POOL_SIZE
    // points stay and the slime remains usable with the problem reported; a list two points too
    // long loses its last two.
    if (visitor.IsReading() && swordSpawnPoints.size() > EnemyMegaSlimeBehavior::SWORDS_POOL_SIZE) {
        visitor.Refuse("swordSpawnPoints", "more points than the slime has swords");
        swordSpawnPoints.resize(EnemyMegaSlimeBehavior::SWORDS_POOL_SIZE);
    }
    visitor.Field("movingDuration", movingDuration, Engine::Limit::Seconds);
    visitor.Field("spawnedEnemyType", spawnedEnemyType);
    visitor.Field("spawningWavesCount", spawningWavesCount, Engine::Limit::Count);
    visitor.Field("spawnedEnemiesCount", spawnedEnemiesCount, Engine::Limit::Count);
    visitor.Field("durationBetweenSpawning", durationBetweenSpawning, Engine::Limit::Seconds);
    visitor.Field("durationBetweenWarningAndSpawning", durationBetweenWarningAndSpawning,
                  Engine::Limit::Seconds);
    visitor.Field("sword", sword);
    visitor.Field("hitParticle", hitParticle);
    visitor.Field("spawningParticle", spawningParticle);
}

void VoidTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("build", build);
    visitor.Field("blackHoleDamage", blackHoleDamage);
    visitor.Field("projectileDamage", projectileDamage);
    visitor.Field("projectile", projectile);
    visitor.Field("blackHole", blackHole);
    visitor.Field("chargeParticle", chargeParticle);
}

// Limits are passed for the durations and counts; distances, speed, multiplier and radius are read
// plain, and of those QueenWaspFault tests the radius.
void QueenWaspTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("build", build);
    visitor.Field("fenceOffset", fenceOffset);
    visitor.Field("chargeSprite", chargeSprite);
    visitor.Field("chargeSpriteDistance", chargeSpriteDistance);
    visitor.Field("chargeSpriteWidth", chargeSpriteWidth);
    visitor.Field("chargeWarningDuration", chargeWarningDuration, Engine::Limit::Seconds);
    visitor.Field("chargeMovementDuration", chargeMovementDuration, Engine::Limit::Seconds);
    visitor.Field("chargeMovementSpeed", chargeMovementSpeed);
    visitor.Field("chargesCount", chargesCount, Engine::Limit::Count);
    visitor.Field("minesAmount", minesAmount, Engine::Limit::Count);
    visitor.Field("attacksCount", attacksCount, Engine::Limit::Count);
    visitor.Field("timeBetweenAttacks", timeBetweenAttacks, Engine::Limit::Seconds);
    visitor.Field("mineSpawnPosition", mineSpawnPosition);
    visitor.Field("mineDamageMultiplier", mineDamageMultiplier);
    visitor.Field("followingPlayerDuration", followingPlayerDuration, Engine::Limit::Seconds);
    visitor.Field("mine", mine);
    visitor.Field("damageRadius", damageRadius);
    visitor.Field("shootParticle", shootParticle);
    visitor.Field("explosionParticle", explosionParticle);
}

void BellTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("build", build);
    visitor.Field("attackCooldown", attackCooldown, Engine::Limit::Seconds);
    visitor.Field("movementCooldown", movementCooldown, Engine::Limit::Seconds);
    visitor.Field("simpleAttackWavesCount", simpleAttackWavesCount, Engine::Limit::Count);
    visitor.Field("simpleAttackDamage", simpleAttackDamage);
    visitor.Field("simpleAttackProjectileCooldown", simpleAttackProjectileCooldown, Engine::Limit::Seconds);
    visitor.Field("simpleAttackStayDuration", simpleAttackStayDuration, Engine::Limit::Seconds);
    visitor.Field("slowAttackRadialAmount", slowAttackRadialAmount, Engine::Limit::Count);
    visitor.Field("slowAttackWavesAmount", slowAttackWavesAmount, Engine::Limit::Count);
    visitor.Field("slowAttackDamage", slowAttackDamage);
    visitor.Field("slowAttackWaveCooldown", slowAttackWaveCooldown, Engine::Limit::Seconds);
    visitor.Field("burstAttackRadialAmount", burstAttackRadialAmount, Engine::Limit::Count);
    visitor.Field("burstAttackSingleBurstAmount", burstAttackSingleBurstAmount, Engine::Limit::Count);
    visitor.Field("burstAttackDamage", burstAttackDamage);
    visitor.Field("burstAttackProjectileCooldown", burstAttackProjectileCooldown, Engine::Limit::Seconds);
    visitor.Field("projectilePositions", projectilePositions);
    visitor.Field("orb", orb);
    // Kept so that a bad speed can be put back to what it was before the read.
    const float speedBefore = orbSpeed;
    visitor.Field("orbSpeed", orbSpeed);
    // The test is negated to catch NaN, and infinity needs isfinite. With 6 before the read, a
    // stored 0 or -2 is refused and leaves 6, while 9 is taken. Putting the value back here keeps
    // the bell, where a key returned by BellFault drops the whole boss.
    if (visitor.IsReading() && !(orbSpeed > 0 && std::isfinite(orbSpeed))) {
        visitor.Refuse("orbSpeed", "an orb's speed must be above 0");
        orbSpeed = speedBefore;
    }
    visitor.Field("spikeProjectile", spikeProjectile);
    visitor.Field("smallProjectile", smallProjectile);
    visitor.Field("explosionParticle", explosionParticle);
}

// The boss keys here are the prefixes the Fault functions use, as in `megaSlime.build.hp`, so
// renaming one means changing the other.
void BossTemplates::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("dissolveSettings", dissolveSettings);
    visitor.Field("crab", crab);
    visitor.Field("mask", mask);
    visitor.Field("megaSlime", megaSlime);
    visitor.Field("voidBoss", voidBoss);
    visitor.Field("queenWasp", queenWasp);
    visitor.Field("bell", bell);
}

// Judges each boss on its own, so one bad entry costs only that boss and its hazards. Returns the
// number of bosses registered, from 0 to 6.
int BossTemplates::Register(const BossTemplates& record, std::string_view file) {
    int registered = 0;
    if (const char* key = CrabFault(record.crab)) {
        Engine::Log::Error("{}: {} can't work (a speed or health of 0 or less); the crab is refused", file,
                           key);
    } else {
        // The lambdas below can run after this call, when `record` may be gone (RegisterDefault's
        // is a local), so they capture a copy.
        const CrabTemplateData crab = record.crab;
        Engine::Template::Register(SPIKE, [crab](Engine::GameObject& root) {
            auto& spike = BuildHazard<EarthSpikeBehavior>(crab.spike, root);
            Engine::GameObject& view = root.transform().GetChild(0)->gameObject();
            spike.visuals = view.GetComponent<Engine::SpriteRenderer>();
            spike.spikeCollider = root.GetComponent<Engine::Collider2D>();
            // The animator sits on the spike's own object, so its hide's end reaches the spike.
            spike.animator = AddAnimator(crab.spike.animator, root);
        });
        Engine::Template::Register(CRAB, [crab,
                                          dissolve = record.dissolveSettings](Engine::GameObject& root) {
            BuildEnemy(BossBody(CRAB, crab.build), dissolve, root,
                       [&crab](Engine::GameObject& object) -> EnemyBehavior& {
                           auto& boss = object.AddComponent<CrabBehavior>();
                           boss.burrowedDuration = crab.burrowedDuration;
                           boss.burrowedMoveSpeed = crab.burrowedMoveSpeed;
                           boss.chargingWavesCount = crab.chargingWavesCount;
                           boss.spikeSpeed = crab.spikeSpeed;
                           boss.timeBetweenSpikes = crab.timeBetweenSpikes;
                           boss.spikeDamage = crab.spikeDamage;
                           boss.spikeTemplate = Engine::Template::Named(SPIKE);
                           // The start point is a child, so it follows the crab, and the claw's
                           // hit particle is hung under it to play at that spot.
                           Engine::GameObject& start =
                               Engine::GameObject::Create("Spike Start Point", object.transform());
                           start.transform().SetLocalPosition(Engine::Vector3(crab.spikeStartPoint));
                           boss.spikeStartPoint = &start;
                           boss.hitParticle = AddParticle("Claw Hit", crab.hitParticle, start.transform());
                           boss.burrowingParticle =
                               AddParticle("Burrowing Dust", crab.burrowingParticle, object.transform());
                           boss.burrowingTrail =
                               AddParticle("Burrowing Trail", crab.burrowingTrail, object.transform());
                           return boss;
                       });
            if (Engine::Animator* animator = root.GetComponentInChildren<Engine::Animator>(true))
                animator->gameObject().AddComponent<CrabEventsHandler>();
        });
        // Counts the boss, not the templates: the crab registers two and adds 1.
        registered += 1;
    }
    if (const char* key = MaskFault(record.mask)) {
        Engine::Log::Error("{}: {} can't work; the mask is refused", file, key);
    } else {
        const MaskTemplateData mask = record.mask;
        Engine::Template::Register(HAND, [mask](Engine::GameObject& root) {
            auto& hand = BuildHazard<EnemyMaskHandBehavior>(mask.hand, root);
            hand.speed = 0;
            // Longer than any sweep: the hide, not the lifetime, ends a hand.
            hand.lifetime = 10;
            Engine::GameObject& view = root.transform().GetChild(0)->gameObject();
            // As with the black hole, the handler is added only when the hand has an animator to
            // send events.
            if ((hand.animator = AddAnimator(mask.hand.animator, view)))
                view.AddComponent<HandEventsHandler>();
        });
        Engine::Template::Register(
            MASK, [mask, dissolve = record.dissolveSettings](Engine::GameObject& root) {
                BuildEnemy(BossBody(MASK, mask.build), dissolve, root,
                           [&mask](Engine::GameObject& object) -> EnemyBehavior& {
                               auto& boss = object.AddComponent<EnemyMaskBehavior>();
                               boss.attackCooldown = mask.attackCooldown;
                               boss.projectilesCount = mask.projectilesCount;
                               boss.handDamage = mask.handDamage;
                               boss.projectileTemplate = Engine::Template::Named(mask.projectile);
                               boss.handTemplate = Engine::Template::Named(HAND);
                               return boss;
                           });
                if (Engine::Animator* animator = root.GetComponentInChildren<Engine::Animator>(true))
                    animator->gameObject().AddComponent<EnemyMaskEventsrHandler>();
            });
        registered += 1;
    }
    // From here on the registration sits in helper functions, but the pattern is that of the crab:
    // log the fault and refuse, or register and count.
    if (const char* key = MegaSlimeFault(record.megaSlime)) {
        Engine::Log::Error("{}: {} can't work; the mega slime is refused", file, key);
    } else {
        RegisterMegaSlime(record.megaSlime, record.dissolveSettings);
        registered += 1;
    }
    if (const char* key = VoidFault(record.voidBoss)) {
        Engine::Log::Error("{}: {} can't work; the void is refused", file, key);
    } else {
        RegisterVoid(record.voidBoss, record.dissolveSettings);
        registered += 1;
    }
    if (const char* key = QueenWaspFault(record.queenWasp)) {
        Engine::Log::Error("{}: {} can't work; the queen wasp is refused", file, key);
    } else {
        RegisterQueenWasp(record.queenWasp, record.dissolveSettings);
        registered += 1;
    }
    if (const char* key = BellFault(record.bell)) {
        Engine::Log::Error("{}: {} can't work; the bell is refused", file, key);
    } else {
        RegisterBell(record.bell, record.dissolveSettings);
        registered += 1;
    }
    // With six entries that pass this is 6; a `bell.build.hp` of 0 alone makes it 5.
    return registered;
}

int BossTemplates::RegisterDefault() {
    // The record starts with its class's defaults, and Load is given it to fill. Register runs
    // whatever Load found, so values left untouched go through the same checks as loaded ones.
    BossTemplates record;
    Engine::DataRecords::Load(FILE, record);
    return Register(record, FILE);
}

} // namespace Quellhorn::Core::Enemy
