#pragma once

#include "enemies/elements/ElementType.h"

namespace Quellhorn::Core::Enemy {
class EnemyBehavior;
}

namespace Quellhorn::Gameplay {

class EnemyElementStatus;

// The combos set off when an elemental hit leaves two different elements on one enemy: burn and
// chill make a steam burst around it, chill and shock a static freeze, burn and shock an extra
// burn tick on the enemy itself. Stateless; the enemy's damage intake calls it after laying the
// hit's element. Each burst is counted in the run record and marks the codex's first combo.
class ComboResolver {
public:
    // Radii (world units) of the two area combos, the share of the combo damage the burst deals,
    // and the game seconds the freeze chills for.
    static constexpr float STEAM_BURST_RADIUS = 2.5f;
    static constexpr float STEAM_BURST_FACTOR = 0.75f;
    static constexpr float STATIC_FREEZE_RADIUS = 2.0f;
    static constexpr float STATIC_FREEZE_DURATION = 0.5f;

    // Runs every combo the elements on `sourceEnemy` make, with `playerDamage` (the hit's raw
    // damage) times the combo multiplier; true when at least one ran.
    static bool TryTriggerCombo(EnemyElementStatus* status, Core::Enemy::EnemyBehavior* sourceEnemy,
                                float playerDamage);
    // The factor on combo damage: 1 plus the held relics' combo bonus.
    static float GetComboDamageMultiplier();
    // Hurts every living enemy within the burst radius of `source`, `source` included.
    static void TriggerSteamBurst(Core::Enemy::EnemyBehavior* source, float damage);
    // Chills, briefly, every living enemy within the freeze radius that has been hit before.
    static void TriggerStaticFreeze(Core::Enemy::EnemyBehavior* source);
    // Whether `mask` holds every bit of `flag`.
    static bool Has(ElementType mask, ElementType flag) { return (mask & flag) == flag; }
};

} // namespace Quellhorn::Gameplay
