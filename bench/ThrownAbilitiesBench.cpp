// A frame of the thrown abilities in a crowd: 3,000 enemies on the field while boomerangs aimed
// at the closest of them fly out and back along their curve, or a star of twin daggers leaves the
// hero every few frames. Their own work per frame is the aim, the pool hand-out, the curve tweens
// and the spiral steps of the flights in the air.

#include "abilities/AbilitiesDatabase.h"
#include "abilities/AbilityManager.h"
#include "abilities/thrown/ThrownAbilityData.h"
#include "core/easing/EasingManager.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/CircleCollider2D.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace Quellhorn;
using namespace Quellhorn::Core::Abilities;

namespace {

constexpr int ENEMIES = 3000;
constexpr double FRAME = 1.0 / 60;

void MakeCrowd() {
    for (int i = 0; i < ENEMIES; ++i) {
        Engine::GameObject& object = Engine::GameObject::Create("Enemy");
        object.SetLayer(Core::Enemy::EnemyBehavior::LAYER);
        object.transform().SetPosition({static_cast<float>(i % 60) - 30, static_cast<float>(i / 60) - 25, 0});
        auto& collider = object.AddComponent<Engine::CircleCollider2D>();
        collider.SetRadius(0.3f);
        collider.SetIsTrigger(true);
        // Enough health that the crowd stays whole over the run.
        object.AddComponent<Core::Enemy::EnemyBehavior>().HP = 1e9f;
    }
}

// A started engine with a tween host, the crowd and an ability manager over the shipped catalogue.
struct Field {
    Engine::LogCapture quiet;
    Engine::Engine engine{Engine::MakeHeadlessBackend()};
    std::shared_ptr<AbilitiesDatabase> database;
    AbilityManager* manager = nullptr;

    Field() {
        engine.Start();
        Engine::GameObject::Create("Easing Host").AddComponent<Core::Easing::EasingManager>();
        MakeCrowd();
        database = std::make_shared<AbilitiesDatabase>(AbilitiesDatabase::Load());
        Engine::GameObject& object = Engine::GameObject::Create("Abilities");
        object.SetActive(false);
        manager = &object.AddComponent<AbilityManager>();
        manager->abilitiesDatabase = database;
        object.SetActive(true);
    }
};

void BM_BoomerangsFrameAmongEnemies(benchmark::State& state) {
    Field field;
    auto& boomerang =
        dynamic_cast<BoomerangAbilityData&>(*field.database->GetAbility(Core::AbilityType::Boomerang));
    // A boomerang every other frame, about thirty in the air.
    for (auto& level : boomerang.levels) {
        level.projectileCount = 30;
        level.timeBetweenProjectiles = 0.03f;
        level.abilityCooldown = 0.9f;
        level.projectileLifetime = 1;
    }
    field.manager->AddAbility(boomerang, 0);
    field.engine.StepFrames(90, FRAME);
    for (auto _ : state)
        field.engine.Step(FRAME);
}

void BM_TwinDaggersFrameAmongEnemies(benchmark::State& state) {
    Field field;
    auto& daggers =
        dynamic_cast<TwinDaggerAbilityData&>(*field.database->GetAbility(Core::AbilityType::TwinDagger));
    for (auto& level : daggers.levels) {
        level.projectileCount = 16;
        level.abilityCooldown = 0.1f;
    }
    field.manager->AddAbility(daggers, 0);
    field.engine.StepFrames(90, FRAME);
    for (auto _ : state)
        field.engine.Step(FRAME);
}

} // namespace

BENCHMARK(BM_BoomerangsFrameAmongEnemies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwinDaggersFrameAmongEnemies)->Unit(benchmark::kMicrosecond);
