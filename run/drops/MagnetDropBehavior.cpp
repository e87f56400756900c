/*
 * Asks the drop manager, if there is one, for a pull, which is put off while the magnet job runs.
 */
#include "run/drops/MagnetDropBehavior.h"

#include "engine/GameObject.h"
#include "run/drops/DropManager.h"
#include "run/stage/StageController.h"

namespace Quellhorn::Core::Drop {

void MagnetDropBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    if (Core::DropManager* drops = StageController::DropManager())
        drops->PickUpAllDrop();
    gameObject().SetActive(false);
}

} // namespace Quellhorn::Core::Drop
