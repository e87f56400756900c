#pragma once

#include "abilities/AbilitiesDatabase.h"
#include "abilities/AbilityManager.h"
#include "enemies/elements/EnemyElementStatus.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "tests/enemies/spawner/SpawnerTestFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Quellhorn::Testing {

// The spawner's test field (the hero of 2 damage at the origin, a view 6 wide and 8 tall, enemies
// that stand still) with an ability manager over the shipped catalogue, whose records' levels a
// test may edit before adding the ability.
class StrikesAndOrbitsTest : public SpawnerTest {
protected:
    void SetUp() override {
        SpawnerTest::SetUp();
        // The catalogue's kinds, with pools made on demand.
        spawner->Init(nullptr);
        abilities =
            std::make_shared<Core::Abilities::AbilitiesDatabase>(Core::Abilities::AbilitiesDatabase::Load());
        Engine::GameObject& object = Engine::GameObject::Create("Abilities");
        object.SetActive(false);
        manager = &object.AddComponent<Core::Abilities::AbilityManager>();
        manager->abilitiesDatabase = abilities;
        object.SetActive(true);
    }

    template <class T> T& Data(Core::AbilityType type) {
        return dynamic_cast<T&>(*abilities->GetAbility(type));
    }
    template <class T> T& Add(Core::AbilityType type, int level = 0) {
        Core::IAbilityBehavior* made = manager->AddAbility(*abilities->GetAbility(type), level);
        EXPECT_NE(made, nullptr);
        return dynamic_cast<T&>(*made);
    }
    // A standing enemy of `hp` placed by the spawner at `at`.
    Core::Enemy::EnemyBehavior& Enemy(Engine::Vector2 at, float hp = 1000) {
        Core::Enemy::EnemyBehavior* enemy = spawner->Spawn(Core::Enemy::EnemyType::Slime, at, nullptr);
        EXPECT_NE(enemy, nullptr);
        enemy->HP = enemy->MaxHP = hp;
        return *enemy;
    }
    static float Lost(const Core::Enemy::EnemyBehavior& enemy) { return enemy.MaxHP - enemy.HP; }
    static Engine::Vector2 At(const Engine::Component& component) {
        return Engine::Vector2(component.transform().position());
    }
    // How many of a pool's objects are out now.
    template <class P> static int Out(const P& pool) {
        int out = 0;
        for (const auto& entity : pool.Entities())
            if (entity && entity->gameObject().activeSelf())
                ++out;
        return out;
    }
    // Game seconds from `start` at which `sound` played over `frames` steps of `delta`.
    std::vector<double> SoundTimes(int32_t sound, int frames, double start, double delta = 0.01) {
        std::vector<double> times(static_cast<size_t>(audio->Count(sound)), 0.0);
        for (int frame = 0; frame < frames; ++frame) {
            const int before = audio->Count(sound);
            Step(delta);
            for (int i = before; i < audio->Count(sound); ++i)
                times.push_back(Engine::Time::timeAsDouble() - start);
        }
        return times;
    }

    std::shared_ptr<Core::Abilities::AbilitiesDatabase> abilities;
    Core::Abilities::AbilityManager* manager = nullptr;
};

} // namespace Quellhorn::Testing
