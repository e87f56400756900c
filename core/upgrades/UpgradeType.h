#pragma once

#include <cstdint>

namespace Quellhorn::Core::Upgrades {

// The permanent upgrades bought in the lobby; saved by these numbers.
enum class UpgradeType : int32_t {
    Armor = 0,
    Health = 1,
    Healing = 2,
    Damage = 3,
    Revive = 4,
};

} // namespace Quellhorn::Core::Upgrades
