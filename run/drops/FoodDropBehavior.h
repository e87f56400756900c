#pragma once

#include "run/drops/DropBehavior.h"

namespace Quellhorn::Core::Drop {

// Food: on arrival it heals the hero, then goes back to its pool.
class FoodDropBehavior : public DropBehavior {
public:
    // Design-time: the health points healed, before the healing upgrade.
    float hp = 10;

    // The heal, then back to the pool.
    void OnPickedUp() override;
};

} // namespace Quellhorn::Core::Drop
