#pragma once

#include <cstdint>

namespace Quellhorn::Core::Drop {

// What an enemy or a boss leaves on the ground. Stored in enemy records and drop records, so the
// values never change; the gaps leave room for more kinds of each family.
enum class DropType : int32_t {
    SmallGem = 0,
    MediumGem = 1,
    BigGem = 2,
    LargeGem = 3,
    Magnet = 10,
    Bomb = 20,
    Food = 30,
    Coin = 40,
    Chest = 100,
};

} // namespace Quellhorn::Core::Drop
