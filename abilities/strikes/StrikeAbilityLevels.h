#pragma once

#include "abilities/AbilityLevel.h"
#include "engine/Json.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Core::Abilities {

// The checks the strike, mine, orbit and ray levels share: a count, an interval or a lifetime of
// zero or less would fire without end or never end, so such a level is refused with its key.
namespace LevelChecks {

inline std::string AtLeastOne(const char* key, int32_t value) {
    return value >= 1 ? std::string() : std::string(key) + ": must be at least 1";
}
inline std::string NotNegative(const char* key, int32_t value) {
    return value >= 0 ? std::string() : std::string(key) + ": must not be negative";
}
inline std::string AboveZero(const char* key, float value) {
    return value > 0 ? std::string() : std::string(key) + ": must be above 0";
}
// The first problem of the list, or empty.
template <class... T> std::string First(T... problems) {
    std::string found;
    ((found.empty() ? void(found = problems) : void()), ...);
    return found;
}

} // namespace LevelChecks

// One level of the lightning amulet: strikes on random visible enemies that shock the struck one
// and splash shock on those around it.
struct LightningAmuletAbilityLevel : AbilityLevel {
    // Share of the hero's damage dealt to the struck enemy.
    float damage = 1;
    // Share of the hero's damage dealt to each splashed enemy.
    float additionalDamage = 0;
    // World units around the struck enemy that the splash reaches.
    float additionalDamageRadius = 0;
    // Strikes per cycle; at least 1.
    int32_t lightningsCount = 1;
    // Game seconds of the cycle's long wait, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 0;
    // Game seconds before each strike; above 0.
    float durationBetweenHits = 0;

    // Read-only views of the fields above.
    float Damage() const { return damage; }
    float AdditionalDamage() const { return additionalDamage; }
    float AdditionalDamageRadius() const { return additionalDamageRadius; }
    int32_t LightningsCount() const { return lightningsCount; }
    float AbilityCooldown() const { return abilityCooldown; }
    float DurationBetweenHits() const { return durationBetweenHits; }

    std::string Problem() const override {
        return LevelChecks::First(LevelChecks::AtLeastOne("lightningsCount", lightningsCount),
                                  LevelChecks::AboveZero("abilityCooldown", abilityCooldown),
                                  LevelChecks::AboveZero("durationBetweenHits", durationBetweenHits));
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("damage", damage);
        visitor.Field("additionalDamage", additionalDamage);
        visitor.Field("additionalDamageRadius", additionalDamageRadius);
        visitor.Field("lightningsCount", lightningsCount);
        visitor.Field("abilityCooldown", abilityCooldown);
        visitor.Field("durationBetweenHits", durationBetweenHits);
    }
};

// One level of the thunder ring: strikes on random visible enemies that each release an even star
// of ball lightnings.
struct ThunderRingAbilityLevel : AbilityLevel {
    // Share of the hero's damage dealt to the struck enemy.
    float damage = 1;
    // Share of the hero's damage a ball deals on touch.
    float ballDamage = 1;
    // Strikes per cycle; at least 1.
    int32_t lightningsCount = 1;
    // Balls per strike; 0 releases none.
    int32_t ballLightningCount = 1;
    // Game seconds of the cycle's long wait, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 0;
    // Game seconds before each strike; above 0.
    float durationBetweenHits = 0;

    // Read-only views of the fields above.
    float Damage() const { return damage; }
    float BallDamage() const { return ballDamage; }
    int32_t LightningsCount() const { return lightningsCount; }
    int32_t BallLightningCount() const { return ballLightningCount; }
    float AbilityCooldown() const { return abilityCooldown; }
    float DurationBetweenHits() const { return durationBetweenHits; }

    std::string Problem() const override {
        return LevelChecks::First(LevelChecks::AtLeastOne("lightningsCount", lightningsCount),
                                  LevelChecks::NotNegative("ballLightningCount", ballLightningCount),
                                  LevelChecks::AboveZero("abilityCooldown", abilityCooldown),
                                  LevelChecks::AboveZero("durationBetweenHits", durationBetweenHits));
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("damage", damage);
        visitor.Field("ballDamage", ballDamage);
        visitor.Field("lightningsCount", lightningsCount);
        visitor.Field("ballLightningCount", ballLightningCount);
        visitor.Field("abilityCooldown", abilityCooldown);
        visitor.Field("durationBetweenHits", durationBetweenHits);
    }
};

// One level of the magic rune: mines laid around the hero that explode at a touch or at the end
// of their lifetime.
struct MagicRuneAbilityLevel : AbilityLevel {
    // Mines per laying; at least 1.
    int32_t minesCount = 1;
    // Game seconds between layings, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 7;
    // World units from the hero's centre a mine lands at (give or take a tenth).
    float mineSpawnRadius = 0;
    // Game seconds a mine waits before it explodes untouched; above 0.
    float mineLifetime = 10;
    // Share of the hero's damage dealt by an explosion.
    float damage = 10;
    // Scale of a mine, before the hero's size multiplier.
    float mineSize = 1;
    // World units of the touch that sets a mine off, whatever its scale.
    float mineTriggerRadius = 1;
    // World units an explosion reaches, before the hero's size multiplier.
    float mineDamageRadius = 1;

    // Read-only views of the fields above.
    int32_t MinesCount() const { return minesCount; }
    float AbilityCooldown() const { return abilityCooldown; }
    float MineSpawnRadius() const { return mineSpawnRadius; }
    float MineLifetime() const { return mineLifetime; }
    float Damage() const { return damage; }
    float MineSize() const { return mineSize; }
    float MineTriggerRadius() const { return mineTriggerRadius; }
    float MineDamageRadius() const { return mineDamageRadius; }

    // A mine of no size has no trigger radius to divide by.
    std::string Problem() const override {
        return LevelChecks::First(LevelChecks::AtLeastOne("minesCount", minesCount),
                                  LevelChecks::AboveZero("abilityCooldown", abilityCooldown),
                                  LevelChecks::AboveZero("mineLifetime", mineLifetime),
                                  LevelChecks::AboveZero("mineSize", mineSize));
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("minesCount", minesCount);
        visitor.Field("abilityCooldown", abilityCooldown);
        visitor.Field("mineSpawnRadius", mineSpawnRadius);
        visitor.Field("mineLifetime", mineLifetime);
        visitor.Field("damage", damage);
        visitor.Field("mineSize", mineSize);
        visitor.Field("mineTriggerRadius", mineTriggerRadius);
        visitor.Field("mineDamageRadius", mineDamageRadius);
    }
};

// One level of the spiky trap: the magic rune's mines, each also throwing an even ring of spikes
// when it explodes.
struct SpikyTrapAbilityLevel : AbilityLevel {
    // Mines per laying; at least 1.
    int32_t minesCount = 1;
    // Spikes per explosion; 0 throws none.
    int32_t spikesCount = 6;
    // Game seconds between layings, before the hero's cooldown multiplier; above 0.
    float abilityCooldown = 7;
    // World units from the hero's centre a trap lands at (give or take a tenth).
    float mineSpawnRadius = 0;
    // Game seconds a trap waits before it explodes untouched; above 0.
    float mineLifetime = 10;
    // Share of the hero's damage dealt by an explosion, and by a spike on touch.
    float damage = 10;
    float spikeDamage = 10;
    // Scale of a trap, before the hero's size multiplier.
    float mineSize = 1;
    // World units of the touch that sets a trap off, whatever its scale.
    float mineTriggerRadius = 1;
    // World units an explosion reaches, before the hero's size multiplier.
    float mineDamageRadius = 1;

    // Read-only views of the fields above.
    int32_t MinesCount() const { return minesCount; }
    int32_t SpikesCount() const { return spikesCount; }
    float AbilityCooldown() const { return abilityCooldown; }
    float MineSpawnRadius() const { return mineSpawnRadius; }
    float MineLifetime() const { return mineLifetime; }
    float Damage() const { return damage; }
    float SpikeDamage() const { return spikeDamage; }
    float MineSize() const { return mineSize; }
    float MineTriggerRadius() const { return mineTriggerRadius; }
    float MineDamageRadius() const { return mineDamageRadius; }

    std::string Problem() const override {
        return LevelChecks::First(LevelChecks::AtLeastOne("minesCount", minesCount),
                                  LevelChecks::NotNegative("spikesCount", spikesCount),
                                  LevelChecks::AboveZero("abilityCooldown", abilityCooldown),
                                  LevelChecks::AboveZero("mineLifetime", mineLifetime),
                                  LevelChecks::AboveZero("mineSize", mineSize));
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("minesCount", minesCount);
        visitor.Field("spikesCount", spikesCount);
        visitor.Field("abilityCooldown", abilityCooldown);
        visitor.Field("mineSpawnRadius", mineSpawnRadius);
        visitor.Field("mineLifetime", mineLifetime);
        visitor.Field("damage", damage);
        visitor.Field("spikeDamage", spikeDamage);
        visitor.Field("mineSize", mineSize);
        visitor.Field("mineTriggerRadius", mineTriggerRadius);
        visitor.Field("mineDamageRadius", mineDamageRadius);
    }
};

} // namespace Quellhorn::Core::Abilities
