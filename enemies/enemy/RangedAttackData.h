#pragma once

#include "engine/Json.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quellhorn::Core::Enemy {

// How a ranged enemy aims a volley: every shot toward the hero, or a ring whose first shot does.
enum class AttackType : int32_t {
    AtPlayer = 0,
    Circular = 1,
};

// The design values of a ranged enemy kind's shooting, read from its catalogue entry: the
// volley's size and pace, what each shot carries and when the enemy may shoot at all.
struct RangedAttackData {
    // Volley toward the hero or ring.
    AttackType attackType = AttackType::AtPlayer;
    // Shots in one volley, drawn between both ends; the largest also sizes the shot pool.
    int32_t minProjectilesPerAttack = 1;
    int32_t maxProjectilesPerAttack = 1;
    // Game seconds between the shots of a volley; 0 fires them all at once.
    float timeBetweenProjectiles = 0;
    // Health points each shot takes from the hero, not scaled by the stage.
    float projectileDamage = 1;
    // Random deviation of each shot, degrees either way.
    float projectileSpread = 0;
    // When set, each shot flies at `projectileSpeed` (world units per second) instead of its own.
    bool overrideProjectileSpeed = false;
    float projectileSpeed = 1;
    // When set, each shot lives `projectileLifetime` game seconds instead of its own.
    bool overrideProjectileLifetime = false;
    float projectileLifetime = 1;
    // The engine template of the shot.
    std::string projectile;
    // Game seconds between volleys.
    float rangedAttackCooldown = 3;
    // Whether the volley waits for the attack animation's event.
    bool useAttackAnimation = false;
    // World units: the enemy shoots only while the hero is closer than this.
    float minDistanceToPlayerForAttacking = 5;
    // When set, the enemy moves at `speedDuringAttackAnimation` (world units per second) while
    // the attack animation plays.
    bool changeSpeedDuringAttackAnimation = false;
    float speedDuringAttackAnimation = 1;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
    // Mends values that cannot work, logging each with `source` (the file and entry); false when
    // the record names no shot template, so no ranged enemy can be built from it.
    bool Validate(std::string_view source);
};

} // namespace Quellhorn::Core::Enemy
