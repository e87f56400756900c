#include "abilities/weapons/WeaponSupport.h"

#include "enemies/enemy/EnemyBehavior.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "run/player/PlayerBehavior.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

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

float Cooldown(float seconds) {
    return std::max(seconds * CooldownMultiplier(), MIN_ABILITY_COOLDOWN);
}

Engine::Vector2 LookDirection() {
    const PlayerBehavior* player = PlayerBehavior::Player();
    return player ? player->LookDirection() : Engine::Vector2{1, 0};
}

bool FindClosestEnemy(Engine::Vector2 point, Engine::Vector2& center) {
    // The physics grid answers "who is near" without a walk over every enemy, until the enemy
    // spawner's closest-enemy query replaces this. Kept between calls so a warm search allocates
    // nothing.
    static std::vector<Engine::Collider2D*> found;
    Engine::PhysicsWorld& world = Engine::PhysicsWorld::Current();
    const uint32_t enemies = 1u << Enemy::EnemyBehavior::LAYER;
    for (float radius = 1; radius <= SEARCH_RADIUS; radius *= 2) {
        if (world.OverlapCircleAll(point, radius, found, enemies) == 0)
            continue;
        // A touch within `radius` puts that enemy's centre within twice of it (no enemy is wider
        // than the first radius), so every closer centre is inside the doubled circle.
        world.OverlapCircleAll(point, radius * 2, found, enemies);
        float best = std::numeric_limits<float>::infinity();
        for (const Engine::Collider2D* collider : found) {
            const auto* enemy = collider->gameObject().GetComponent<Enemy::EnemyBehavior>();
            if (!enemy || !enemy->IsAlive())
                continue;
            const Engine::Vector2 candidate = enemy->Center();
            const float distance = (candidate - point).SqrMagnitude();
            if (distance < best) {
                best = distance;
                center = candidate;
            }
        }
        found.clear();
        if (best < std::numeric_limits<float>::infinity())
            return true;
    }
    return false;
}

} // namespace Quellhorn::Core::Abilities::WeaponSupport
