/*
 * Deactivates the chest before asking the ability manager for the chest window; without a manager
 * the chest just disappears.
 */
#include "run/drops/ChestDropBehavior.h"

#include "abilities/AbilityManager.h"
#include "engine/GameObject.h"
#include "run/stage/StageController.h"

namespace Quellhorn::Core::Drop {

void ChestDropBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    gameObject().SetActive(false);
    if (Abilities::AbilityManager* abilities = StageController::AbilityManager())
        abilities->ShowChest();
}

} // namespace Quellhorn::Core::Drop
