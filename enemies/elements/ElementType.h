#pragma once

#include <cstdint>

namespace Quellhorn::Gameplay {

// The elements a hit can lay on an enemy, as flags so that the elements an enemy holds at once
// fit one mask. A hit always carries a single flag; only `EnemyElementStatus::ActiveElements`
// combines them.
enum class ElementType : int32_t {
    None = 0,
    Burn = 1,
    Chill = 2,
    Shock = 4,
};

// The union of two masks.
constexpr ElementType operator|(ElementType a, ElementType b) {
    return static_cast<ElementType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
// The common flags of two masks.
constexpr ElementType operator&(ElementType a, ElementType b) {
    return static_cast<ElementType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

} // namespace Quellhorn::Gameplay
