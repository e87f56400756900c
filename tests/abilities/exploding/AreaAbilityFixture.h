#pragma once

#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "tests/abilities/passive/AbilityRunFixture.h"
#include "tests/support/ListedEnemiesSpawner.h"

#include <vector>

namespace Quellhorn::Testing {

// An enemy that shows the factor its effects put on its speed.
class ProbeEnemy : public Core::Enemy::EnemyBehavior {
public:
    float SpeedEffects() const { return EffectsModifier(Core::EffectType::Speed); }
};

// The ability run with a spawner that lists the enemies the test makes.
class AreaAbilityTest : public AbilityRunTest {
protected:
    void SetUp() override {
        AbilityRunTest::SetUp();
        spawner = &ListedEnemiesSpawner::Create();
    }

    // A living, listed enemy of `hp` with a touch circle of `radius` at `at`.
    ProbeEnemy& MakeEnemy(Engine::Vector2 at, float hp = 100, float radius = 0.3f) {
        Engine::GameObject& object = Engine::GameObject::Create("Enemy");
        object.SetActive(false);
        object.SetLayer(Core::Enemy::EnemyBehavior::LAYER);
        object.transform().SetPosition(Engine::Vector3(at.x, at.y, 0));
        auto& collider = object.AddComponent<Engine::CircleCollider2D>();
        collider.SetRadius(radius);
        collider.SetIsTrigger(true);
        auto& enemy = object.AddComponent<ProbeEnemy>();
        object.SetActive(true);
        enemy.HP = hp;
        spawner->List(enemy);
        return enemy;
    }
    // Takes the ability away again and steps once, so the next case starts clean.
    void Remove(Core::IAbilityBehavior& ability, Core::AbilityType type) {
        ability.Clear();
        Step();
        manager->Save().RemoveAbility(type);
    }
    static Engine::Vector2 Planar(const Engine::Vector3& v) { return {v.x, v.y}; }

    ListedEnemiesSpawner* spawner = nullptr;
};

} // namespace Quellhorn::Testing
