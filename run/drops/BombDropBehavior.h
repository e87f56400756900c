#pragma once

#include "run/drops/DropBehavior.h"

namespace Quellhorn::Core::Drop {

// A bomb: on arrival it hurts every enemy on the field (bosses excepted) by its multiple of the
// hero's damage through the enemies spawner, which rolls the drops of those it kills,
// then it goes back to its pool.
class BombDropBehavior : public DropBehavior {
public:
    // Design-time: the damage dealt, times the hero's damage.
    float damageMultiplier = 100;

    // Back to the pool.
    void OnPickedUp() override;
};

} // namespace Quellhorn::Core::Drop
