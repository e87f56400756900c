#pragma once

#include "run/drops/DropBehavior.h"

namespace Quellhorn::Core::Drop {

// An experience gem (the four gem kinds differ only in their points): on arrival it goes back to
// its pool and gives its points to the run's experience manager.
class GemBehavior : public DropBehavior {
public:
    // Design-time: the experience points given, before the hero's multiplier.
    float xp = 1;

    float XP() const { return xp; }

    // Back to the pool, then the points.
    void OnPickedUp() override;
};

} // namespace Quellhorn::Core::Drop
