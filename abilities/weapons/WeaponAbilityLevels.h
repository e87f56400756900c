#pragma once

#include "abilities/AbilityLevel.h"
#include "engine/Json.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Core::Abilities {

// One level of a straight-shot weapon: one projectile towards the closest enemy every cooldown.
struct StraightShotWeaponLevel : AbilityLevel {
    // Game seconds between shots, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 1;
    // World units per second, before the hero's projectile speed multiplier.
    float projectileSpeed = 5;
    // Share of the hero's damage per hit.
    float damage = 1;
    // Scale of the projectile, before the hero's size multiplier.
    float projectileSize = 1;
    // Game seconds of flight; 0 or less: until it hits or leaves the view.
    float projectileLifetime = 0;

    // Read-only views of the fields above.
    float AbilityCooldown() const { return abilityCooldown; }
    float ProjectileSpeed() const { return projectileSpeed; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }
    float ProjectileLifetime() const { return projectileLifetime; }

    // A cooldown of 0 or less would fire without end within one frame.
    std::string Problem() const override {
        return abilityCooldown > 0 ? std::string() : "abilityCooldown: must be above 0";
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("abilityCooldown", abilityCooldown, Engine::Limit::Seconds);
        visitor.Field("projectileSpeed", projectileSpeed);
        visitor.Field("damage", damage);
        visitor.Field("projectileSize", projectileSize);
        visitor.Field("projectileLifetime", projectileLifetime, Engine::Limit::Seconds);
    }
};

// A level of the wooden wand.
struct WoodenWandWeaponAbilityLevel : StraightShotWeaponLevel {};
// A level of the ancient scepter.
struct ScepterWeaponAbilityLevel : StraightShotWeaponLevel {};

// One level of the steel sword: bursts of slashes around the hero.
struct SteelSwordWeaponAbilityLevel : AbilityLevel {
    // Game seconds from burst to burst, before the hero's cooldown multiplier.
    float abilityCooldown = 1;
    // Slashes per burst.
    int32_t slashesCount = 1;
    // Share of the hero's damage per slash hit.
    float damage = 1;
    // Scale of a slash, before the hero's size multiplier.
    float slashSize = 1;
    // Game seconds between the slashes of a burst, before the cooldown multiplier.
    float timeBetweenSlashes = 0.1f;

    // Read-only views of the fields above.
    float AbilityCooldown() const { return abilityCooldown; }
    int32_t SlashesCount() const { return slashesCount; }
    float Damage() const { return damage; }
    float SlashSize() const { return slashSize; }
    float TimeBetweenSlashes() const { return timeBetweenSlashes; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("abilityCooldown", abilityCooldown, Engine::Limit::Seconds);
        visitor.Field("slashesCount", slashesCount, Engine::Limit::Count);
        visitor.Field("damage", damage);
        visitor.Field("slashSize", slashSize);
        visitor.Field("timeBetweenSlashes", timeBetweenSlashes, Engine::Limit::Seconds);
    }
};

// One level of the sacred blade: the sword's bursts, each slash also throwing a wave.
struct SacredBladeAbilityLevel : AbilityLevel {
    // As the sword's; every wait of a burst lasts at least a frame, so no value can stall it.
    float abilityCooldown = 1;
    int32_t slashesCount = 1;
    // Share of the hero's damage per slash hit.
    float damage = 1;
    // Share of the hero's damage per wave hit.
    float waveDamage = 1;
    float slashSize = 1;
    float timeBetweenSlashes = 0.1f;

    // Read-only views of the fields above.
    float AbilityCooldown() const { return abilityCooldown; }
    int32_t SlashesCount() const { return slashesCount; }
    float Damage() const { return damage; }
    float WaveDamage() const { return waveDamage; }
    float SlashSize() const { return slashSize; }
    float TimeBetweenSlashes() const { return timeBetweenSlashes; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("abilityCooldown", abilityCooldown, Engine::Limit::Seconds);
        visitor.Field("slashesCount", slashesCount, Engine::Limit::Count);
        visitor.Field("damage", damage);
        visitor.Field("waveDamage", waveDamage);
        visitor.Field("slashSize", slashSize);
        visitor.Field("timeBetweenSlashes", timeBetweenSlashes, Engine::Limit::Seconds);
    }
};

} // namespace Quellhorn::Core::Abilities
