/*
 * Places the object at the hero's position plus offset, and leaves it alone while no hero exists.
 */
#include "run/player/FollowPlayerBehavior.h"

#include "engine/GameObject.h"
#include "run/player/PlayerBehavior.h"

namespace Quellhorn::Core {

void FollowPlayerBehavior::OnUpdate() {
    if (PlayerBehavior* hero = PlayerBehavior::Player())
        transform().SetPosition(hero->transform().position() + offset);
}

} // namespace Quellhorn::Core
