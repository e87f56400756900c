#pragma once

#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <vector>

namespace Quellhorn::Testing {

// The run's spawner for tests that make their enemies by hand: it lists them in the order they
// were made and answers the nearest-enemy and in-radius queries as the real one does, over the
// living among them (the real one lets go of an enemy when it dies).
class ListedEnemiesSpawner : public Core::Enemy::EnemiesSpawner {
public:
    // A spawner on an object of its own, made the run's instance.
    static ListedEnemiesSpawner& Create() {
        return Engine::GameObject::Create("Enemies Spawner").AddComponent<ListedEnemiesSpawner>();
    }
    void List(Core::Enemy::EnemyBehavior& enemy) { listed.emplace_back(&enemy); }
    // Forgets every listed enemy.
    void Forget() { listed.clear(); }

    Core::Enemy::EnemyBehavior* GetClosestEnemy(Engine::Vector2 point) override {
        Core::Enemy::EnemyBehavior* closest = nullptr;
        float best = 0;
        for (const Engine::Ref<Core::Enemy::EnemyBehavior>& entry : listed) {
            Core::Enemy::EnemyBehavior* enemy = entry.Get();
            if (!enemy || !enemy->IsAlive() || !enemy->gameObject().activeInHierarchy())
                continue;
            const float distance = (Engine::Vector2(enemy->transform().position()) - point).SqrMagnitude();
            if (!closest || distance < best) {
                closest = enemy;
                best = distance;
            }
        }
        return closest;
    }

    // The living listed enemies at most `radius` from `point`, in list order.
    std::vector<Core::Enemy::EnemyBehavior*> GetEnemiesInRadius(Engine::Vector2 point,
                                                                float radius) override {
        std::vector<Core::Enemy::EnemyBehavior*> found;
        for (const Engine::Ref<Core::Enemy::EnemyBehavior>& entry : listed) {
            Core::Enemy::EnemyBehavior* enemy = entry.Get();
            if (enemy && enemy->IsAlive() &&
                (Engine::Vector2(enemy->transform().position()) - point).SqrMagnitude() <= radius * radius)
                found.push_back(enemy);
        }
        return found;
    }

private:
    std::vector<Engine::Ref<Core::Enemy::EnemyBehavior>> listed;
};

} // namespace Quellhorn::Testing
