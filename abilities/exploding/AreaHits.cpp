/*
 * Damages enemies in a circle without any projectile contact. The caller works out the amount, for
 * example `HeroDamage` times a level's share, and `HitEnemiesInRadius` walks the spawner's list of
 * enemies in reach.
 */
#include "abilities/exploding/AreaHits.h"

#include "enemies/elements/ElementDamageUtility.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "run/player/PlayerBehavior.h"

#include <vector>

namespace Quellhorn::Core::Abilities::AreaHits {

float HeroDamage() {
    const PlayerBehavior* player = PlayerBehavior::Player();
    return player ? player->Damage() : 0;
}

void HitEnemiesInRadius(Engine::Vector2 point, float radius, float damage, Gameplay::ElementType element,
                        float duration) {
    Enemy::EnemiesSpawner* spawner = Enemy::EnemiesSpawner::Instance();
    if (!spawner)
        return;
    // The list is taken once, before any damage, so an enemy that appears during the walk is not
    // struck by this hit.
    const std::vector<Enemy::EnemyBehavior*> struck = spawner->GetEnemiesInRadius(point, radius);
    // An enemy killed earlier in the walk (by a combo the hit set off) is passed over.
    for (Enemy::EnemyBehavior* enemy : struck) {
        if (element == Gameplay::ElementType::None) {
            // This branch calls the enemy directly, so it checks for null and death itself.
            if (enemy && enemy->IsAlive())
                enemy->TakeDamage(damage);
        } else {
            Gameplay::ElementDamageUtility::DealDamage(enemy, damage, element, duration);
        }
    }
}

} // namespace Quellhorn::Core::Abilities::AreaHits
