/*
 * Loads and repairs the shooting values of an enemy kind. Visit passes the fields to a record
 * visitor by key, some with limits, and Validate then works on the filled record in place: it logs
 * and replaces what it can mend, and refuses the record only when no shot template is named.
 */
#include "enemies/enemy/RangedAttackData.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::Enemy {

namespace {
// The shot pool of a kind is sized for its largest volley when a run starts, so more shots than
// this would make every run start wait on building them.
constexpr Engine::Limits<int32_t> VolleySize{1, 1000};
} // namespace

void RangedAttackData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("attackType", attackType);
    visitor.Field("minProjectilesPerAttack", minProjectilesPerAttack, VolleySize);
    visitor.Field("maxProjectilesPerAttack", maxProjectilesPerAttack, VolleySize);
    visitor.Field("timeBetweenProjectiles", timeBetweenProjectiles, Engine::Limit::Seconds);
    visitor.Field("projectileDamage", projectileDamage);
    visitor.Field("projectileSpread", projectileSpread);
    visitor.Field("overrideProjectileSpeed", overrideProjectileSpeed);
    visitor.Field("projectileSpeed", projectileSpeed);
    visitor.Field("overrideProjectileLifetime", overrideProjectileLifetime);
    visitor.Field("projectileLifetime", projectileLifetime, Engine::Limit::Seconds);
    visitor.Field("projectile", projectile);
    visitor.Field("rangedAttackCooldown", rangedAttackCooldown, Engine::Limit::Seconds);
    visitor.Field("useAttackAnimation", useAttackAnimation);
    visitor.Field("minDistanceToPlayerForAttacking", minDistanceToPlayerForAttacking);
    visitor.Field("changeSpeedDuringAttackAnimation", changeSpeedDuringAttackAnimation);
    visitor.Field("speedDuringAttackAnimation", speedDuringAttackAnimation);
}

bool RangedAttackData::Validate(std::string_view source) {
    // A number cast to an enum can hold a value that has no enumerator, so both known ones are
    // tested by name.
    if (attackType != AttackType::AtPlayer && attackType != AttackType::Circular) {
        Engine::Log::Error("{}: attackType {} names no attack; using AtPlayer", source,
                           static_cast<int>(attackType));
        attackType = AttackType::AtPlayer;
    }
    // The smallest volley is mended first because the next check compares against it: 0 and -2
    // become 1 and 1. RangedEnemyBehavior relies on the result, since it divides a full circle by
    // the number of shots.
    if (minProjectilesPerAttack < 1) {
        Engine::Log::Error("{}: minProjectilesPerAttack {} is below 1; using 1", source,
                           minProjectilesPerAttack);
        minProjectilesPerAttack = 1;
    }
    if (maxProjectilesPerAttack < minProjectilesPerAttack) {
        Engine::Log::Error("{}: maxProjectilesPerAttack {} is below the smallest volley; using {}", source,
                           maxProjectilesPerAttack, minProjectilesPerAttack);
        maxProjectilesPerAttack = minProjectilesPerAttack;
    }
    // A cooldown of 0 or less (or not a number) would fire a volley every frame.
    if (!(rangedAttackCooldown > 0) || !std::isfinite(rangedAttackCooldown)) {
        Engine::Log::Error("{}: rangedAttackCooldown must be above 0; using {} s", source,
                           RangedAttackData{}.rangedAttackCooldown);
        // The fallback comes from a default-built record, so it follows the header's initialiser,
        // 3 seconds.
        rangedAttackCooldown = RangedAttackData{}.rangedAttackCooldown;
    }
    // Written as a negated comparison so that NaN, which fails every ordering test, is also
    // replaced by 0.
    if (!(timeBetweenProjectiles >= 0)) {
        Engine::Log::Error("{}: timeBetweenProjectiles must not be negative; using 0", source);
        timeBetweenProjectiles = 0;
    }
    // No default could stand in for a missing template. This check comes last, so the other faults
    // are logged and mended even for a refused record.
    if (projectile.empty()) {
        Engine::Log::Error("{}: rangedAttack names no projectile template", source);
        return false;
    }
    return true;
}

} // namespace Quellhorn::Core::Enemy
