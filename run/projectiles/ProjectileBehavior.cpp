#include "run/projectiles/ProjectileBehavior.h"

namespace Quellhorn::Core {

void ProjectileBehavior::Init() {
    // Emptied in place: enemies keep the effects themselves, never this list, and a pooled
    // projectile launched every frame keeps its storage.
    effects.clear();
}

} // namespace Quellhorn::Core
