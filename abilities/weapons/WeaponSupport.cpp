#include "abilities/weapons/WeaponSupport.h"

#include "enemies/enemy/EnemyBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "run/player/PlayerBehavior.h"

#include <limits>

namespace Quellhorn::Core::Abilities::WeaponSupport {

void ConfineAttackLayer() {
    Engine::PhysicsWorld& world = Engine::PhysicsWorld::Current();
    for (int layer = 0; layer < 32; ++layer)
        world.SetLayersCollide(ATTACK_LAYER, layer, layer == Enemy::EnemyBehavior::LAYER);
}

float CooldownMultiplier() {
    const PlayerBehavior* player = PlayerBehavior::Player();
    return player ? player->CooldownMultiplier() : 1;
}

Engine::Vector2 LookDirection() {
    const PlayerBehavior* player = PlayerBehavior::Player();
    return player ? player->LookDirection() : Engine::Vector2{1, 0};
}

bool FindClosestEnemy(Engine::Vector2 point, Engine::Vector2& center) {
    // A scan of the scene until the enemy spawner's closest-enemy query replaces it.
    float best = std::numeric_limits<float>::infinity();
    for (const Enemy::EnemyBehavior* enemy : Engine::FindObjectsOfType<Enemy::EnemyBehavior>()) {
        if (!enemy->IsAlive())
            continue;
        const Engine::Vector2 candidate = enemy->Center();
        const float distance = (candidate - point).SqrMagnitude();
        if (distance < best) {
            best = distance;
            center = candidate;
        }
    }
    return best < std::numeric_limits<float>::infinity();
}

} // namespace Quellhorn::Core::Abilities::WeaponSupport
