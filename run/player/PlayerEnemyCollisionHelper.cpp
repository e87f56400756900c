/*
 * Hands each contact that starts or ends on the hero's touch area to the hero set in `player`, and
 * drops it when there is none.
 */
#include "run/player/PlayerEnemyCollisionHelper.h"

#include "run/player/PlayerBehavior.h"

namespace Quellhorn::Core {

void PlayerEnemyCollisionHelper::OnTriggerEnter(Engine::Collider2D& other) {
    if (PlayerBehavior* hero = player.Get())
        hero->CheckTriggerEnter2D(other);
}

void PlayerEnemyCollisionHelper::OnTriggerExit(Engine::Collider2D& other) {
    if (PlayerBehavior* hero = player.Get())
        hero->CheckTriggerExit2D(other);
}

} // namespace Quellhorn::Core
