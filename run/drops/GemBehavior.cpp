/*
 * Switches the gem off before AddXP, which can raise a level and call its listeners; without a
 * manager no points are given.
 */
#include "run/drops/GemBehavior.h"

#include "engine/GameObject.h"
#include "run/experience/ExperienceManager.h"
#include "run/stage/StageController.h"

namespace Quellhorn::Core::Drop {

void GemBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    gameObject().SetActive(false);
    if (Core::ExperienceManager* experience = StageController::ExperienceManager())
        experience->AddXP(xp);
}

} // namespace Quellhorn::Core::Drop
