#pragma once

#include "run/drops/DropBehavior.h"

namespace Quellhorn::Core::Drop {

// A chest, left by bosses: on arrival it goes back to its pool and is to open the chest window.
class ChestDropBehavior : public DropBehavior {
public:
    // Back to the pool.
    void OnPickedUp() override;
};

} // namespace Quellhorn::Core::Drop
