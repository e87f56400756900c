#pragma once

#include "run/drops/DropBehavior.h"

namespace Quellhorn::Core::Drop {

// A magnet: on arrival it pulls every drop the magnet affects, wherever it lies, then goes back to
// its pool.
class MagnetDropBehavior : public DropBehavior {
public:
    // The pull, then back to the pool.
    void OnPickedUp() override;
};

} // namespace Quellhorn::Core::Drop
