#pragma once

#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"

namespace Quellhorn::Engine {
class Transform;
}

namespace Quellhorn::Core::Enemy {

// An enemy shot whose sprites are drawn facing left and are turned along its flight at every
// launch, so the art points where the shot goes. It owns nothing beyond the two turned parts.
class EnemyMaskProjectile : public SimpleEnemyProjectileBehavior {
public:
    // The drawn shot and its shadow; either may stay empty.
    Engine::Ref<Engine::GameObject> visuals;
    Engine::Ref<Engine::GameObject> shadow;

    // Starts the flight, then turns both parts from facing left onto `direction`.
    void Init(Engine::Vector2 position, Engine::Vector2 direction) override;
};

} // namespace Quellhorn::Core::Enemy
