#pragma once

#include "enemies/enemy/DissolveSettings.h"
#include "enemies/enemy/EnemyData.h"
#include "engine/Json.h"
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core::Enemy {

// The look and size of one of a boss's hazards (a spike, a hand).
struct BossHazardData {
    std::string sprite;
    // The animator controller's file, relative to the data folder; may be empty.
    std::string animator;
    float colliderRadius = 0.3f;
    int32_t sortingOrder = 11;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The crab's design values: its body, its burrow and its spike stars.
struct CrabTemplateData {
    EnemyBuildData build;
    float burrowedDuration = 4;
    float burrowedMoveSpeed = 3;
    float chargingWavesCount = 3;
    // World units per second, above 0.
    float spikeSpeed = 6;
    float timeBetweenSpikes = 0.1f;
    float spikeDamage = 1;
    // Where the stars start, from the crab's centre, world units.
    Engine::Vector2 spikeStartPoint{0, -0.3f};
    BossHazardData spike;
    // Particle settings files, relative to the data folder; any may be empty: the claw's hit, the
    // dust thrown up when it burrows and the trail it leaves while burrowed.
    std::string hitParticle;
    std::string burrowingParticle;
    std::string burrowingTrail;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The mask's design values: its body, its waits, its ring and its hands.
struct MaskTemplateData {
    EnemyBuildData build;
    float attackCooldown = 3;
    int32_t projectilesCount = 4;
    float handDamage = 1;
    // The engine template of its ring shot (an enemy shot).
    std::string projectile;
    BossHazardData hand;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The mega slime's design values: its body, its sword phases and its spawn waves.
struct MegaSlimeTemplateData {
    EnemyBuildData build;
    int32_t swordsWavesCount = 3;
    float durationBetweenSwordWaves = 1;
    float swordDamage = 10;
    // Where a sword rises from, one per point and volley, from the slime's centre, world units.
    std::vector<Engine::Vector2> swordSpawnPoints{{-0.8f, 0.4f}, {0.8f, 0.4f}};
    float movingDuration = 3;
    EnemyType spawnedEnemyType = EnemyType::Slime;
    int32_t spawningWavesCount = 2;
    int32_t spawnedEnemiesCount = 3;
    float durationBetweenSpawning = 1;
    float durationBetweenWarningAndSpawning = 0.5f;
    BossHazardData sword;
    // Particle settings files, relative to the data folder; either may be empty: the sword's
    // landing and the ground breaking while minions come out.
    std::string hitParticle;
    std::string spawningParticle;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The void's design values: its body, its black holes and their shots.
struct VoidTemplateData {
    EnemyBuildData build;
    float blackHoleDamage = 5;
    // Damage of one of a hole's ring shots before the stage scale.
    float projectileDamage = 10;
    // The engine template of the holes' ring shot (an enemy shot).
    std::string projectile;
    BossHazardData blackHole;
    // The particle settings file of a hole's charge, relative to the data folder; may be empty.
    std::string chargeParticle;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The queen wasp's design values: its body, its dashes and its honey mines.
struct QueenWaspTemplateData {
    EnemyBuildData build;
    Engine::Vector2 fenceOffset{0.5f, 0.5f};
    // The warning line's sprite, its full length and width, world units.
    std::string chargeSprite;
    float chargeSpriteDistance = 5;
    float chargeSpriteWidth = 0.3f;
    float chargeWarningDuration = 1;
    float chargeMovementDuration = 0.6f;
    float chargeMovementSpeed = 10;
    int32_t chargesCount = 3;
    int32_t minesAmount = 3;
    int32_t attacksCount = 2;
    float timeBetweenAttacks = 1;
    // Where mines leave the wasp, from its centre, world units.
    Engine::Vector2 mineSpawnPosition{0.3f, -0.2f};
    float mineDamageMultiplier = 1;
    float followingPlayerDuration = 3;
    BossHazardData mine;
    // World units of a mine's blast, above 0.
    float damageRadius = 1.2f;
    // Particle settings files, relative to the data folder; either may be empty.
    std::string shootParticle;
    std::string explosionParticle;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The bell's design values: its body, its wander and its three shot patterns.
struct BellTemplateData {
    EnemyBuildData build;
    float attackCooldown = 5;
    float movementCooldown = 0.5f;
    int32_t simpleAttackWavesCount = 3;
    float simpleAttackDamage = 1;
    float simpleAttackProjectileCooldown = 0.2f;
    float simpleAttackStayDuration = 1;
    int32_t slowAttackRadialAmount = 10;
    int32_t slowAttackWavesAmount = 3;
    float slowAttackDamage = 1;
    float slowAttackWaveCooldown = 1;
    int32_t burstAttackRadialAmount = 10;
    int32_t burstAttackSingleBurstAmount = 3;
    float burstAttackDamage = 1;
    float burstAttackProjectileCooldown = 0.05f;
    // Where the orbs gather, from the bell's centre, world units.
    std::vector<Engine::Vector2> projectilePositions{{-0.6f, 0.2f}, {0, 0.6f}, {0.6f, 0.2f}};
    // The orb's look and its speed, world units per second, above 0 (its flight's length divides by it).
    BossHazardData orb;
    float orbSpeed = 5;
    // The engine templates of the spike and the small shot (enemy shots).
    std::string spikeProjectile;
    std::string smallProjectile;
    // The particle settings file of an orb's burst, relative to the data folder.
    std::string explosionParticle;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The bosses' objects, read from `FILE` and registered as engine templates at every engine start:
// "Boss Crab" with "Earth Spike", "Boss Mask" with "Mask Enemy Hand", "Boss Mega Slime" with
// "Mega Slime Sword", "Boss Void" with "Void Black Hole", "Boss Queen Wasp" with "Honey Mine",
// "Boss Bell" with "Bell Enemy Orb" and "Bell Orb Explosion". A boss whose values can't
// work (a spike speed of 0 or less divides its stars' growth by it) is refused with its file and key
// logged and gets no template, so its fights are skipped.
struct BossTemplates {
    static constexpr std::string_view FILE = "bosses.json";
    static constexpr const char* CRAB = "Boss Crab";
    static constexpr const char* SPIKE = "Earth Spike";
    static constexpr const char* MASK = "Boss Mask";
    static constexpr const char* HAND = "Mask Enemy Hand";
    static constexpr const char* MEGA_SLIME = "Boss Mega Slime";
    static constexpr const char* SWORD = "Mega Slime Sword";
    static constexpr const char* VOID = "Boss Void";
    static constexpr const char* BLACK_HOLE = "Void Black Hole";
    static constexpr const char* QUEEN_WASP = "Boss Queen Wasp";
    static constexpr const char* MINE = "Honey Mine";
    static constexpr const char* BELL = "Boss Bell";
    static constexpr const char* ORB = "Bell Enemy Orb";
    static constexpr const char* ORB_EXPLOSION = "Bell Orb Explosion";

    DissolveSettings dissolveSettings;
    CrabTemplateData crab;
    MaskTemplateData mask;
    MegaSlimeTemplateData megaSlime;
    VoidTemplateData voidBoss;
    QueenWaspTemplateData queenWasp;
    BellTemplateData bell;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
    // Registers the usable bosses of `record`; returns how many.
    static int Register(const BossTemplates& record, std::string_view file);
    // Reads `FILE` and registers its bosses.
    static int RegisterDefault();
};

} // namespace Quellhorn::Core::Enemy
