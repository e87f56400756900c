/*
 * Runs the shared arrival step, heals the hero if there is one, and deactivates the copy either
 * way.
 */
#include "run/drops/FoodDropBehavior.h"

#include "engine/GameObject.h"
#include "run/player/PlayerBehavior.h"

namespace Quellhorn::Core::Drop {

void FoodDropBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    if (PlayerBehavior* hero = PlayerBehavior::Player())
        hero->Heal(hp);
    gameObject().SetActive(false);
}

} // namespace Quellhorn::Core::Drop
