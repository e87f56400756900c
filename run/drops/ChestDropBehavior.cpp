#include "run/drops/ChestDropBehavior.h"

#include "engine/GameObject.h"

namespace Quellhorn::Core::Drop {

void ChestDropBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    gameObject().SetActive(false);
    // The chest window opens through the ability manager, which this run does not have yet.
}

} // namespace Quellhorn::Core::Drop
