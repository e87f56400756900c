#pragma once

#include "abilities/AbilityLevel.h"
#include "engine/Json.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Core::Abilities {

// One level of the fireball: bursts of fireballs at the closest enemy that burst on contact or at
// the end of their flight, setting every enemy around them burning.
struct FireballAbilityLevel : AbilityLevel {
    // Fireballs per burst; at least 1.
    int32_t projectilesCount = 1;
    // Game seconds between the fireballs of a burst; 0 sends them all at once.
    float timeBetweenFireballs = 0.1f;
    // Game seconds from burst to burst, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 1;
    // Game seconds of flight before a fireball bursts by itself; above 0.
    float fireballLifetime = 1;
    // World units per second of flight; above 0.
    float speed = 5;
    // Share of the hero's damage dealt to each enemy the burst reaches.
    float damage = 1;
    // Scale of a fireball, before the hero's size multiplier.
    float projectileSize = 1;
    // World units the burst reaches (the hero's size multiplier does not widen it).
    float explosionRadius = 1;

    // Read-only views of the fields above.
    int32_t ProjectilesCount() const { return projectilesCount; }
    float TimeBetweenFireballs() const { return timeBetweenFireballs; }
    float AbilityCooldown() const { return abilityCooldown; }
    float FireballLifetime() const { return fireballLifetime; }
    float Speed() const { return speed; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }
    float ExplosionRadius() const { return explosionRadius; }

    std::string Problem() const override {
        if (projectilesCount < 1)
            return "projectilesCount: must be at least 1";
        if (timeBetweenFireballs < 0)
            return "timeBetweenFireballs: must not be below 0";
        if (!(abilityCooldown > 0))
            return "abilityCooldown: must be above 0";
        if (!(fireballLifetime > 0))
            return "fireballLifetime: must be above 0";
        return speed > 0 ? std::string() : "speed: must be above 0";
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("projectilesCount", projectilesCount);
        visitor.Field("timeBetweenFireballs", timeBetweenFireballs);
        visitor.Field("abilityCooldown", abilityCooldown);
        visitor.Field("fireballLifetime", fireballLifetime);
        visitor.Field("speed", speed);
        visitor.Field("damage", damage);
        visitor.Field("projectileSize", projectileSize);
        visitor.Field("explosionRadius", explosionRadius);
    }
};

// One level of the meteor: bursts of meteors falling onto random points of the view.
struct MeteorAbilityLevel : AbilityLevel {
    // Meteors per burst; at least 1.
    int32_t projectilesCount = 1;
    // Game seconds between the meteors of a burst; 0 drops them all at once.
    float timeBetweenProjectiles = 0.2f;
    // Game seconds from burst to burst, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 2;
    // Share of the hero's damage dealt to each enemy an impact reaches.
    float damage = 1;
    // World units an impact reaches.
    float explosionRadius = 1.5f;

    // Read-only views of the fields above.
    int32_t ProjectilesCount() const { return projectilesCount; }
    float TimeBetweenProjectiles() const { return timeBetweenProjectiles; }
    float AbilityCooldown() const { return abilityCooldown; }
    float Damage() const { return damage; }
    float ExplosionRadius() const { return explosionRadius; }

    std::string Problem() const override {
        if (projectilesCount < 1)
            return "projectilesCount: must be at least 1";
        if (timeBetweenProjectiles < 0)
            return "timeBetweenProjectiles: must not be below 0";
        return abilityCooldown > 0 ? std::string() : "abilityCooldown: must be above 0";
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("projectilesCount", projectilesCount);
        visitor.Field("timeBetweenProjectiles", timeBetweenProjectiles);
        visitor.Field("abilityCooldown", abilityCooldown);
        visitor.Field("damage", damage);
        visitor.Field("explosionRadius", explosionRadius);
    }
};

} // namespace Quellhorn::Core::Abilities
