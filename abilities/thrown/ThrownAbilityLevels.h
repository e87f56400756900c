#pragma once

#include "abilities/AbilityLevel.h"
#include "engine/Json.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Core::Abilities {

// One level of the boomerang: bursts of boomerangs towards the closest enemy that fly out and
// come back along their curve.
struct BoomerangAbilityLevel : AbilityLevel {
    // Boomerangs per burst.
    int32_t projectileCount = 1;
    // Game seconds of one flight, before the hero's projectile speed multiplier.
    float projectileLifetime = 1;
    // Game seconds between the boomerangs of a burst.
    float timeBetweenProjectiles = 0.1f;
    // Game seconds from burst to burst, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 1;
    // World units of reach, before the hero's size and duration multipliers.
    float projectileTravelDistance = 3;
    // Share of the hero's damage per hit.
    float damage = 1;
    // Scale of a boomerang, before the hero's size multiplier.
    float projectileSize = 1;

    // Read-only views of the fields above.
    int32_t ProjectileCount() const { return projectileCount; }
    float ProjectileLifetime() const { return projectileLifetime; }
    float TimeBetweenProjectiles() const { return timeBetweenProjectiles; }
    float AbilityCooldown() const { return abilityCooldown; }
    float ProjectileTravelDistance() const { return projectileTravelDistance; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }

    std::string Problem() const override {
        return abilityCooldown > 0 ? std::string() : "abilityCooldown: must be above 0";
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("projectileCount", projectileCount, Engine::Limit::Count);
        visitor.Field("projectileLifetime", projectileLifetime, Engine::Limit::Seconds);
        visitor.Field("timeBetweenProjectiles", timeBetweenProjectiles, Engine::Limit::Seconds);
        visitor.Field("abilityCooldown", abilityCooldown, Engine::Limit::Seconds);
        visitor.Field("projectileTravelDistance", projectileTravelDistance);
        visitor.Field("damage", damage);
        visitor.Field("projectileSize", projectileSize);
    }
};

// One level of the recoiler: a pair of blades spiralling out from the hero, up and down.
struct RecoilerAbilityLevel : AbilityLevel {
    // Game seconds of one flight, before the hero's duration multiplier; above 0.
    float projectileLifetime = 1;
    // Game seconds from pair to pair, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 1;
    // World units of reach, before the hero's size multiplier.
    float projectileTravelDistance = 3;
    // Degrees per second, counter-clockwise when positive, before the projectile speed multiplier.
    float angularSpeed = 180;
    // Share of the hero's damage per hit.
    float damage = 1;
    // Scale of a blade, before the hero's size multiplier.
    float projectileSize = 1;

    // Read-only views of the fields above.
    float ProjectileLifetime() const { return projectileLifetime; }
    float AbilityCooldown() const { return abilityCooldown; }
    float ProjectileTravelDistance() const { return projectileTravelDistance; }
    float AngularSpeed() const { return angularSpeed; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }

    // A flight of no time has no outward speed (reach / duration).
    std::string Problem() const override {
        if (!(projectileLifetime > 0))
            return "projectileLifetime: must be above 0";
        return abilityCooldown > 0 ? std::string() : "abilityCooldown: must be above 0";
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("projectileLifetime", projectileLifetime, Engine::Limit::Seconds);
        visitor.Field("abilityCooldown", abilityCooldown, Engine::Limit::Seconds);
        visitor.Field("projectileTravelDistance", projectileTravelDistance);
        visitor.Field("angularSpeed", angularSpeed);
        visitor.Field("damage", damage);
        visitor.Field("projectileSize", projectileSize);
    }
};

// One level of the flying dagger: bursts of daggers thrown upward in a fan, falling in an arc.
struct FlyingDaggerAbilityLevel : AbilityLevel {
    // Daggers per burst.
    int32_t projectileCount = 1;
    // Game seconds a dagger lives.
    float projectileLifetime = 1;
    // Game seconds between the daggers of a burst.
    float timeBetweenProjectiles = 0.1f;
    // Game seconds from burst to burst, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 1;
    // The impulse of a throw, before the hero's projectile speed multiplier.
    float throwingForce = 5;
    // Degrees: the full width of the fan around straight up.
    float spread = 30;
    // Share of the hero's damage per hit.
    float damage = 1;
    // Scale of a dagger, before the hero's size multiplier.
    float projectileSize = 1;

    // Read-only views of the fields above.
    int32_t ProjectileCount() const { return projectileCount; }
    float ProjectileLifetime() const { return projectileLifetime; }
    float TimeBetweenProjectiles() const { return timeBetweenProjectiles; }
    float AbilityCooldown() const { return abilityCooldown; }
    float ThrowingForce() const { return throwingForce; }
    float Spread() const { return spread; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }

    std::string Problem() const override {
        return abilityCooldown > 0 ? std::string() : "abilityCooldown: must be above 0";
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("projectileCount", projectileCount, Engine::Limit::Count);
        visitor.Field("projectileLifetime", projectileLifetime, Engine::Limit::Seconds);
        visitor.Field("timeBetweenProjectiles", timeBetweenProjectiles, Engine::Limit::Seconds);
        visitor.Field("abilityCooldown", abilityCooldown, Engine::Limit::Seconds);
        visitor.Field("throwingForce", throwingForce);
        visitor.Field("spread", spread);
        visitor.Field("damage", damage);
        visitor.Field("projectileSize", projectileSize);
    }
};

// One level of the twin daggers: a star of daggers all round the hero at once.
struct TwinDaggerAbilityLevel : AbilityLevel {
    // Daggers per volley, evenly spaced; at least 1.
    int32_t projectileCount = 2;
    // Game seconds from volley to volley, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 1;
    // Share of the hero's damage per hit.
    float damage = 1;

    // Read-only views of the fields above.
    int32_t ProjectileCount() const { return projectileCount; }
    float AbilityCooldown() const { return abilityCooldown; }
    float Damage() const { return damage; }

    // The star's spacing is 360 / count degrees.
    std::string Problem() const override {
        if (projectileCount < 1)
            return "projectileCount: must be at least 1";
        return abilityCooldown > 0 ? std::string() : "abilityCooldown: must be above 0";
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("projectileCount", projectileCount, Engine::Limit::Count);
        visitor.Field("abilityCooldown", abilityCooldown, Engine::Limit::Seconds);
        visitor.Field("damage", damage);
    }
};

} // namespace Quellhorn::Core::Abilities
