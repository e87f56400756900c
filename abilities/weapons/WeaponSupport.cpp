/*
 * Answers the weapons' questions about cooldown, look direction and aim by asking the live hero
 * and the run's spawner on each call, with a fallback when either is absent. Nothing is cached
 * here.
 */
#include "abilities/weapons/WeaponSupport.h"

#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "run/player/PlayerBehavior.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace Quellhorn::Core::Abilities::WeaponSupport {

void ConfineAttackLayer() {
    Engine::PhysicsWorld& world = Engine::PhysicsWorld::Current();
    // Every pair is set, not just the enemies' one, so the result doesn't depend on what the
    // matrix held before.
    for (int layer = 0; layer < 32; ++layer)
        world.SetLayersCollide(ATTACK_LAYER, layer, layer == Enemy::EnemyBehavior::LAYER);
}

float CooldownMultiplier() {
    const PlayerBehavior* player = PlayerBehavior::Player();
    return player ? player->CooldownMultiplier() : 1;
}

float Cooldown(float seconds) {
    // A multiplier of 0.5 turns 1.2 seconds into 0.6; a multiplier of 0 gives 0, and the floor
    // returns 0.01 instead.
    return std::max(seconds * CooldownMultiplier(), MIN_ABILITY_COOLDOWN);
}

Engine::Vector2 LookDirection() {
    const PlayerBehavior* player = PlayerBehavior::Player();
    return player ? player->LookDirection() : Engine::Vector2{1, 0};
}

bool FindClosestEnemy(Engine::Vector2 point, Engine::Vector2& center) {
    // The spawner holds the living and answers for enemies of any size, bosses included.
    Enemy::EnemiesSpawner* spawner = Enemy::EnemiesSpawner::Instance();
    const Enemy::EnemyBehavior* enemy = spawner ? spawner->GetClosestEnemy(point) : nullptr;
    if (!enemy)
        return false;
    // Written only on success: after a false return the caller's `center` is unchanged.
    center = enemy->Center();
    return true;
}

Engine::Vector2 AimAtClosestEnemy(Engine::Vector2 from) {
    // Directions shorter than this have no direction.
    constexpr float NORMALIZE_EPSILON = 1e-5f;
    const auto normalized = [](Engine::Vector2 v) {
        const float length = v.Magnitude();
        // (3, 4) has length 5 and becomes (0.6, 0.8); the check also keeps a zero length out of
        // the division.
        return length > NORMALIZE_EPSILON ? v * (1 / length) : Engine::Vector2{};
    };
    Engine::Vector2 enemy;
    return FindClosestEnemy(from, enemy) ? normalized(enemy - from)
                                         : normalized(Engine::Random::InsideUnitCircle());
}

} // namespace Quellhorn::Core::Abilities::WeaponSupport
