#pragma once

namespace Quellhorn::Core {

// What an `Effect` multiplies on the enemy that holds it.
enum class EffectType {
    Speed = 0,  // the enemy's movement speed
    Damage = 1, // the enemy's contact damage
};

} // namespace Quellhorn::Core
