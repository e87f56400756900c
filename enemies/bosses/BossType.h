#pragma once

#include <cstdint>

namespace Quellhorn::Core::Enemy {

// The six bosses. The value keys the boss catalogue, the boss clips of a stage's timeline and
// the arena fence built for each boss; it is stored in timeline records, so values never change.
enum class BossType : int32_t {
    Mask = 0,
    MegaSlime = 1,
    QueenWasp = 2,
    Crab = 3,
    Void = 4,
    Bell = 5,
};

} // namespace Quellhorn::Core::Enemy
