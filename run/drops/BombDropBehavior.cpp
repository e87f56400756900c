/*
 * Passes the bomb's multiple of the hero's damage to the enemies spawner; without a hero or a
 * spawner the pick-up still plays its effect and leaves the field.
 */
#include "run/drops/BombDropBehavior.h"

#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"

namespace Quellhorn::Core::Drop {

void BombDropBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    const PlayerBehavior* hero = PlayerBehavior::Player();
    if (Enemy::EnemiesSpawner* spawner = StageController::EnemiesSpawner(); spawner && hero)
        spawner->DealDamageToAllEnemies(damageMultiplier * hero->Damage());
    gameObject().SetActive(false);
}

} // namespace Quellhorn::Core::Drop
