#pragma once

#include "engine/Component.h"

namespace Quellhorn::Core::Enemy {

// An enemy's shot as far as the hero needs it so far: the damage it deals when it touches the
// hero. Its flight, lifetime and pooling join this class as the ranged enemies are built.
class SimpleEnemyProjectileBehavior : public Engine::Component {
public:
    // Health points taken from the hero on contact.
    float Damage = 0;
};

} // namespace Quellhorn::Core::Enemy
