#include "enemies/projectiles/EnemyMaskProjectile.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <cmath>
#include <numbers>

namespace Quellhorn::Core::Enemy {

void EnemyMaskProjectile::Init(Engine::Vector2 position, Engine::Vector2 flight) {
    SimpleEnemyProjectileBehavior::Init(position, flight);
    // The art faces (-1, 0): the turn is the direction's angle less a half turn.
    const float degrees = std::atan2(flight.y, flight.x) * 180 / std::numbers::pi_v<float> - 180;
    for (const Engine::Ref<Engine::GameObject>& part : {visuals, shadow})
        if (Engine::GameObject* object = part.Get())
            object->transform().SetEulerZ(degrees);
}

} // namespace Quellhorn::Core::Enemy
