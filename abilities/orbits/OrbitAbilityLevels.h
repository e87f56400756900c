#pragma once

#include "abilities/AbilityLevel.h"
#include "abilities/strikes/StrikeAbilityLevels.h"
#include "engine/Json.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Core::Abilities {

// One level of the shooting stars: stars that circle the hero for a while and withdraw into him
// until the cooldown brings a new set.
struct ShootingStartAbilityLevel : AbilityLevel {
    // Share of the hero's damage per touch.
    float damage = 1;
    // Game seconds from set to set, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 0;
    // Game seconds a set is out, before the hero's duration multiplier; above 0.
    float projectileLifetime = 0;
    // Stars per set, evenly spaced; at least 1.
    int32_t projectilesCount = 2;
    // World units from the hero's centre, before the hero's size multiplier.
    float radius = 2.5f;
    // Degrees per second, counter-clockwise when positive, before the projectile speed multiplier.
    float angularSpeed = -200;

    // Read-only views of the fields above.
    float Damage() const { return damage; }
    float AbilityCooldown() const { return abilityCooldown; }
    float ProjectileLifetime() const { return projectileLifetime; }
    int32_t ProjectilesCount() const { return projectilesCount; }
    float Radius() const { return radius; }
    float AngularSpeed() const { return angularSpeed; }

    std::string Problem() const override {
        return LevelChecks::First(LevelChecks::AboveZero("abilityCooldown", abilityCooldown),
                                  LevelChecks::AboveZero("projectileLifetime", projectileLifetime),
                                  LevelChecks::AtLeastOne("projectilesCount", projectilesCount));
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("damage", damage);
        visitor.Field("abilityCooldown", abilityCooldown);
        visitor.Field("projectileLifetime", projectileLifetime);
        visitor.Field("projectilesCount", projectilesCount);
        visitor.Field("radius", radius);
        visitor.Field("angularSpeed", angularSpeed);
    }
};

// One level of the void stars: stars that circle the hero for good.
struct VoidStartAbilityLevel : AbilityLevel {
    // Share of the hero's damage per touch.
    float damage = 1;
    // Stars, evenly spaced; at least 1.
    int32_t projectilesCount = 2;
    // World units from the hero's centre, before the hero's size multiplier.
    float radius = 2.5f;
    // Degrees per second, counter-clockwise when positive, before the projectile speed multiplier.
    float angularSpeed = -200;

    // Read-only views of the fields above.
    float Damage() const { return damage; }
    int32_t ProjectilesCount() const { return projectilesCount; }
    float Radius() const { return radius; }
    float AngularSpeed() const { return angularSpeed; }

    std::string Problem() const override {
        return LevelChecks::AtLeastOne("projectilesCount", projectilesCount);
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("damage", damage);
        visitor.Field("projectilesCount", projectilesCount);
        visitor.Field("radius", radius);
        visitor.Field("angularSpeed", angularSpeed);
    }
};

// One level of the solar magnifier: bursts of sun rays that lock onto random visible enemies,
// burn them and splash around them, and find the nearest enemy when theirs is gone.
struct SolarMagnifierAbilityLevel : AbilityLevel {
    // Game seconds from burst to burst, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 0;
    // Game seconds a ray lives, before the hero's duration multiplier; above 0.
    float projectileLifetime = 0;
    // Game seconds between the rays of a burst; above 0.
    float timeBetweenProjectiles = 0;
    // Rays per burst; at least 1.
    int32_t projectileCount = 0;
    // Share of the hero's damage per second on the locked enemy.
    float damagePerSecond = 0;
    // Damage ticks per second; above 0.
    float damageRate = 0;
    // Share of the hero's damage per second on every other enemy near the ray.
    float additionalDamagePerSecond = 0;
    // World units around the ray that the splash reaches.
    float additionalDamageRadius = 0;
    // World units per second of a ray's flight to a new target, before the projectile speed
    // multiplier; above 0.
    float projectileSpeed = 0;

    // Read-only views of the fields above.
    float AbilityCooldown() const { return abilityCooldown; }
    float ProjectileLifetime() const { return projectileLifetime; }
    float TimeBetweenProjectiles() const { return timeBetweenProjectiles; }
    int32_t ProjectileCount() const { return projectileCount; }
    float DamagePerSecond() const { return damagePerSecond; }
    float DamageRate() const { return damageRate; }
    float AdditionalDamagePerSecond() const { return additionalDamagePerSecond; }
    float AdditionalDamageRadius() const { return additionalDamageRadius; }
    float ProjectileSpeed() const { return projectileSpeed; }

    std::string Problem() const override {
        return LevelChecks::First(LevelChecks::AboveZero("abilityCooldown", abilityCooldown),
                                  LevelChecks::AboveZero("projectileLifetime", projectileLifetime),
                                  LevelChecks::AboveZero("timeBetweenProjectiles", timeBetweenProjectiles),
                                  LevelChecks::AtLeastOne("projectileCount", projectileCount),
                                  LevelChecks::AboveZero("damageRate", damageRate),
                                  LevelChecks::AboveZero("projectileSpeed", projectileSpeed));
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("abilityCooldown", abilityCooldown);
        visitor.Field("projectileLifetime", projectileLifetime);
        visitor.Field("timeBetweenProjectiles", timeBetweenProjectiles);
        visitor.Field("projectileCount", projectileCount);
        visitor.Field("damagePerSecond", damagePerSecond);
        visitor.Field("damageRate", damageRate);
        visitor.Field("additionalDamagePerSecond", additionalDamagePerSecond);
        visitor.Field("additionalDamageRadius", additionalDamageRadius);
        visitor.Field("projectileSpeed", projectileSpeed);
    }
};

// One level of the lunar projector: volleys of eclipse rays that spiral in on the launch point.
struct LunarProjectorAbilityLevel : AbilityLevel {
    // Rays per volley, evenly spaced; at least 1.
    int32_t projectileCount = 0;
    // Game seconds of a spiral, before the hero's duration multiplier; above 0.
    float projectileLifetime = 0;
    // Game seconds from volley to volley, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 0;
    // World units the spiral starts at, before the hero's size multiplier.
    float initialRadius = 0;
    // Degrees per second, counter-clockwise when positive, before the projectile speed multiplier.
    float angularSpeed = 0;
    // Share of the hero's damage per touch.
    float damage = 0;

    // Read-only views of the fields above.
    int32_t ProjectileCount() const { return projectileCount; }
    float ProjectileLifetime() const { return projectileLifetime; }
    float AbilityCooldown() const { return abilityCooldown; }
    float InitialRadius() const { return initialRadius; }
    float AngularSpeed() const { return angularSpeed; }
    float Damage() const { return damage; }

    std::string Problem() const override {
        return LevelChecks::First(LevelChecks::AtLeastOne("projectileCount", projectileCount),
                                  LevelChecks::AboveZero("projectileLifetime", projectileLifetime),
                                  LevelChecks::AboveZero("abilityCooldown", abilityCooldown));
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("projectileCount", projectileCount);
        visitor.Field("projectileLifetime", projectileLifetime);
        visitor.Field("abilityCooldown", abilityCooldown);
        visitor.Field("initialRadius", initialRadius);
        visitor.Field("angularSpeed", angularSpeed);
        visitor.Field("damage", damage);
    }
};

} // namespace Quellhorn::Core::Abilities
