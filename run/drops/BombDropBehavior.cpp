#include "run/drops/BombDropBehavior.h"

#include "engine/GameObject.h"

namespace Quellhorn::Core::Drop {

void BombDropBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    // The blast over every enemy comes with the enemies spawner, which this run does not have yet.
    gameObject().SetActive(false);
}

} // namespace Quellhorn::Core::Drop
