#pragma once

#include "enemies/elements/ElementType.h"

namespace Quellhorn::Core::Enemy {
class EnemyBehavior;
}

namespace Quellhorn::Gameplay {

// The one road by which abilities deal elemental damage, so that a missing or dead target is
// passed over in one place. Stateless.
class ElementDamageUtility {
public:
    // Hurts a living `enemy` by `damage` and lays `element` for `duration` game seconds.
    static void DealDamage(Core::Enemy::EnemyBehavior* enemy, float damage, ElementType element,
                           float duration);
};

} // namespace Quellhorn::Gameplay
