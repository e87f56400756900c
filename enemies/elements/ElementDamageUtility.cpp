/*
 * Hands a hit and its element to `TakeDamage` in one call, which lays the element before it counts
 * the damage.
 */
#include "enemies/elements/ElementDamageUtility.h"

#include "enemies/enemy/EnemyBehavior.h"

namespace Quellhorn::Gameplay {

void ElementDamageUtility::DealDamage(Core::Enemy::EnemyBehavior* enemy, float damage, ElementType element,
                                      float duration) {
    if (!enemy || !enemy->IsAlive())
        return;
    enemy->TakeDamage(damage, element, duration);
}

} // namespace Quellhorn::Gameplay
