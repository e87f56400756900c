#pragma once

#include "abilities/AbilityLevel.h"
#include "engine/Json.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Core::Abilities {

// One level of a stat passive: the single factor it gives one of the hero's stats while it is
// owned. The stat passives differ only in which stat the factor reaches, so they share this
// shape; each has its own level class (below) so the catalogue keeps their tables and keys apart.
struct StatFactorAbilityLevel : AbilityLevel {
    // The factor given to the stat at this level (1 leaves it as it is).
    float value = 1;
};

// A stat passive's level stored under the key `Key`.
template <const char* Key> struct StatPassiveAbilityLevel : StatFactorAbilityLevel {
    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) { visitor.Field(Key, value); }
};

inline constexpr char RADIUS_MULTIPLIER_KEY[] = "radiusMultiplier";
inline constexpr char SPEED_MULTIPLIER_KEY[] = "speedMultiplier";
inline constexpr char DAMAGE_MULTIPLIER_KEY[] = "damageMultiplier";
inline constexpr char MAX_HP_MULTIPLIER_KEY[] = "maxHPMultiplier";
inline constexpr char XP_MULTIPLIER_KEY[] = "xpMultiplier";
inline constexpr char PROJECTILE_SPEED_MULTIPLIER_KEY[] = "projectileSpeedMultiplier";
inline constexpr char SIZE_MULTIPLIER_KEY[] = "sizeMultiplier";
inline constexpr char DURATION_MULTIPLIER_KEY[] = "durationMultiplier";
inline constexpr char GOLD_MULTIPLIER_KEY[] = "goldMultiplier";

// A level of the magnet: the factor on the pick-up radius.
struct MagnetAbilityLevel : StatPassiveAbilityLevel<RADIUS_MULTIPLIER_KEY> {
    // Read-only view of `value`.
    float RadiusMultiplier() const { return value; }
};
// A level of the move speed passive: the factor on the hero's speed.
struct MoveSpeedAbilityLevel : StatPassiveAbilityLevel<SPEED_MULTIPLIER_KEY> {
    // Read-only view of `value`.
    float SpeedMultiplier() const { return value; }
};
// A level of the damage passive: the factor on the hero's damage.
struct DamageAbilityLevel : StatPassiveAbilityLevel<DAMAGE_MULTIPLIER_KEY> {
    // Read-only view of `value`.
    float DamageMultiplier() const { return value; }
};
// A level of the health passive: the factor on the maximum health.
struct MaxHPAbilityLevel : StatPassiveAbilityLevel<MAX_HP_MULTIPLIER_KEY> {
    // Read-only view of `value`.
    float MaxHPMultiplier() const { return value; }
};
// A level of the experience passive: the factor on experience gained.
struct XPAbilityLevel : StatPassiveAbilityLevel<XP_MULTIPLIER_KEY> {
    // Read-only view of `value`.
    float XPMultiplier() const { return value; }
};
// A level of the projectile speed passive.
struct ProjectileSpeedAbilityLevel : StatPassiveAbilityLevel<PROJECTILE_SPEED_MULTIPLIER_KEY> {
    // Read-only view of `value`.
    float ProjectileSpeedMultiplier() const { return value; }
};
// A level of the size passive: the factor on the scale of what abilities launch.
struct SizeAbilityLevel : StatPassiveAbilityLevel<SIZE_MULTIPLIER_KEY> {
    // Read-only view of `value`.
    float SizeMultiplier() const { return value; }
};
// A level of the duration passive: the factor on lifetimes and reaches.
struct DurationAbilityLevel : StatPassiveAbilityLevel<DURATION_MULTIPLIER_KEY> {
    // Read-only view of `value`.
    float DurationMultiplier() const { return value; }
};
// A level of the gold passive: the factor on gold picked up.
struct GoldAbilityLevel : StatPassiveAbilityLevel<GOLD_MULTIPLIER_KEY> {
    // Read-only view of `value`.
    float GoldMultiplier() const { return value; }
};

// A level of the cooldown passive: the factor on every ability's cooldown, 0.1 to 1 by design.
struct CooldownAbilityLevel : AbilityLevel {
    // The factor on every cooldown at this level.
    float cooldownMultiplier = 1;

    // Read-only view of `cooldownMultiplier`.
    float CooldownMultiplier() const { return cooldownMultiplier; }

    // A factor of 0 or less would let every ability fire on every frame.
    std::string Problem() const override {
        return cooldownMultiplier > 0 ? std::string() : "cooldownMultiplier: must be above 0";
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("cooldownMultiplier", cooldownMultiplier, Engine::Limits<float>{0, 1});
    }
};

// A level of the healing passive: a share of the maximum health restored every cooldown.
struct RestoreHPAbilityLevel : AbilityLevel {
    // Percent of the maximum health per heal, 0 to 20 by design.
    int32_t restoredHPPercent = 1;
    // Game seconds between heals, before the hero's cooldown multiplier; above 0.
    float cooldown = 0;

    // Read-only view of `restoredHPPercent`.
    int32_t RestoredHPPercent() const { return restoredHPPercent; }
    // Read-only view of `cooldown`.
    float Cooldown() const { return cooldown; }

    // A cooldown of 0 or less would heal on every frame.
    std::string Problem() const override {
        return cooldown > 0 ? std::string() : "cooldown: must be above 0";
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("restoredHPPercent", restoredHPPercent, Engine::Limits<int32_t>{0, 20});
        visitor.Field("cooldown", cooldown, Engine::Limit::Seconds);
    }
};

// A level of the armour passive: percent of damage taken away, 1 to 99 by design.
struct DamageReductionAbilityLevel : AbilityLevel {
    // Percent taken away at this level.
    int32_t damageReductionPercent = 10;

    // Read-only view of `damageReductionPercent`.
    int32_t DamageReductionPercent() const { return damageReductionPercent; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("damageReductionPercent", damageReductionPercent, Engine::Limits<int32_t>{1, 99});
    }
};

// The level of the heal filler: percent of the maximum health restored at each pick, 0 to 100.
struct HealEndgameAbilityLevel : AbilityLevel {
    // Percent of the maximum health per pick.
    int32_t healPersentage = 40;

    // Read-only view of `healPersentage`.
    int32_t HealPersentage() const { return healPersentage; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("healPersentage", healPersentage, Engine::Limits<int32_t>{0, 100});
    }
};

// The level of the gold filler: gold paid into the run at each pick, before the gold multiplier.
struct GoldEndgameAbilityLevel : AbilityLevel {
    // Whole gold units per pick, before the gold multiplier.
    int32_t goldAmount = 40;

    // Read-only view of `goldAmount`.
    int32_t GoldAmount() const { return goldAmount; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) { visitor.Field("goldAmount", goldAmount); }
};

} // namespace Quellhorn::Core::Abilities
