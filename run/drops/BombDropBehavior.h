#pragma once

#include "run/drops/DropBehavior.h"

namespace Quellhorn::Core::Drop {

// A bomb: on arrival it is to hurt every enemy on the field by its multiple of the hero's damage,
// then it goes back to its pool.
class BombDropBehavior : public DropBehavior {
public:
    // Design-time: the damage dealt, times the hero's damage.
    float damageMultiplier = 100;

    // Back to the pool.
    void OnPickedUp() override;
};

} // namespace Quellhorn::Core::Drop
