#pragma once

#include "abilities/AbilityLevel.h"
#include "engine/Json.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Core::Abilities {

// One level of a rolling boulder (the rolling stone and the mace ball): how fast it rolls and
// spins, what a touch deals and how big it is.
struct BoulderAbilityLevel : AbilityLevel {
    // World units per second, before the hero's projectile speed multiplier; above 0.
    float speed = 3;
    // Degrees per second the picture spins, before the projectile speed multiplier.
    float angularSpeed = 180;
    // Share of the hero's damage per touch.
    float damage = 1;
    // Side of the square the boulder bounces with, and its scale before the hero's size multiplier.
    float size = 1;

    // Read-only views of the fields above.
    float Speed() const { return speed; }
    float AngularSpeed() const { return angularSpeed; }
    float Size() const { return size; }

    std::string Problem() const override { return speed > 0 ? std::string() : "speed: must be above 0"; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("speed", speed);
        visitor.Field("angularSpeed", angularSpeed);
        visitor.Field("damage", damage);
        visitor.Field("size", size);
    }
};

// One level of the rolling stone.
struct RollingStoneAbilityLevel : BoulderAbilityLevel {
    float Damage() const { return damage; }
};

// One level of the mace ball, the rolling stone's evolution.
struct MaceBallAbilityLevel : BoulderAbilityLevel {
    float DamageMultiplier() const { return damage; }
};

// One level of the ice shard: volleys of shards in random directions that bounce off the edges of
// the view and the field until their lifetime runs out.
struct IceShardAbilityLevel : AbilityLevel {
    // Game seconds from volley to volley, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 2;
    // World units per second, before the hero's projectile speed multiplier; above 0.
    float projectileSpeed = 4;
    // Share of the hero's damage per touch.
    float damage = 1;
    // Scale of a shard, before the hero's size multiplier.
    float projectileSize = 1;
    // Shards per volley; at least 1.
    int32_t projectilesCount = 2;
    // Game seconds a volley lives, before the hero's duration multiplier; above 0.
    float projectileLifetime = 3;

    // Read-only views of the fields above.
    float AbilityCooldown() const { return abilityCooldown; }
    float ProjectileSpeed() const { return projectileSpeed; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }
    int32_t ProjectilesCount() const { return projectilesCount; }
    float ProjectileLifetime() const { return projectileLifetime; }

    std::string Problem() const override {
        if (!(abilityCooldown > 0))
            return "abilityCooldown: must be above 0";
        if (!(projectileSpeed > 0))
            return "projectileSpeed: must be above 0";
        if (projectilesCount < 1)
            return "projectilesCount: must be at least 1";
        return projectileLifetime > 0 ? std::string() : "projectileLifetime: must be above 0";
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("abilityCooldown", abilityCooldown);
        visitor.Field("projectileSpeed", projectileSpeed);
        visitor.Field("damage", damage);
        visitor.Field("projectileSize", projectileSize);
        visitor.Field("projectilesCount", projectilesCount);
        visitor.Field("projectileLifetime", projectileLifetime);
    }
};

// One level of the silver stakes, the ice shard's evolution: a set of shards that bounce for as
// long as the level lasts.
struct SilverStakesAbilityLevel : AbilityLevel {
    // World units per second, before the hero's projectile speed multiplier; above 0.
    float projectileSpeed = 4;
    // Share of the hero's damage per touch.
    float damage = 1;
    // Scale of a stake, before the hero's size multiplier.
    float projectileSize = 1;
    // Stakes in the set; at least 1.
    int32_t projectilesCount = 3;

    // Read-only views of the fields above.
    float ProjectileSpeed() const { return projectileSpeed; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }
    int32_t ProjectilesCount() const { return projectilesCount; }

    std::string Problem() const override {
        if (!(projectileSpeed > 0))
            return "projectileSpeed: must be above 0";
        return projectilesCount >= 1 ? std::string() : "projectilesCount: must be at least 1";
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("projectileSpeed", projectileSpeed);
        visitor.Field("damage", damage);
        visitor.Field("projectileSize", projectileSize);
        visitor.Field("projectilesCount", projectilesCount);
    }
};

// What the two auras' levels share: the field's radius, the damage of one hit and the game
// seconds between two hits of one enemy.
struct AuraAbilityLevel : AbilityLevel {
    // The smallest radius and damage a level may have.
    static constexpr float MIN_VALUE = 0.1f;

    // World units, before the hero's size multiplier; at least 0.1.
    float fieldRadius = 0.5f;
    // Share of the hero's damage per hit; at least 0.1.
    float damage = 1;
    // Game seconds between two hits of one enemy, before the hero's cooldown multiplier; above 0.
    float damageCooldown = 0.5f;

    float FieldRadius() const { return fieldRadius; }
    float Damage() const { return damage; }
    float DamageCooldown() const { return damageCooldown; }

    // A cooldown of 0 would hit every frame, so the damage would follow the frame rate.
    std::string Problem() const override {
        if (!(fieldRadius >= MIN_VALUE))
            return "fieldRadius: must be at least 0.1";
        if (!(damage >= MIN_VALUE))
            return "damage: must be at least 0.1";
        return damageCooldown > 0 ? std::string() : "damageCooldown: must be above 0";
    }
};

// One level of the guardian eye: an aura that hurts and chills.
struct GuardianEyeAbilityLevel : AuraAbilityLevel {
    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("fieldRadius", fieldRadius);
        visitor.Field("damage", damage);
        visitor.Field("damageCooldown", damageCooldown);
    }
};

// One level of the time gazer, the guardian eye's evolution: an aura that hurts and slows.
struct TimeGazerAbilityLevel : AuraAbilityLevel {
    // The speed factor of enemies inside; at least 0.1.
    float slowDownMultiplier = 0.5f;

    float SlowDownMultiplier() const { return slowDownMultiplier; }

    std::string Problem() const override {
        if (!(slowDownMultiplier >= MIN_VALUE))
            return "slowDownMultiplier: must be at least 0.1";
        return AuraAbilityLevel::Problem();
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("fieldRadius", fieldRadius);
        visitor.Field("slowDownMultiplier", slowDownMultiplier);
        visitor.Field("damage", damage);
        visitor.Field("damageCooldown", damageCooldown);
    }
};

} // namespace Quellhorn::Core::Abilities
