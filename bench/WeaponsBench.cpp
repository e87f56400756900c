// A frame of the starting weapons in a crowd: 3,000 enemies on the field while a fast wand aims
// every shot at the closest of them, or a sword slashes four times a burst. The weapons' own
// work per frame is the aim, the pool hand-out and the projectile set-up.

#include "abilities/AbilitiesDatabase.h"
#include "abilities/AbilityManager.h"
#include "abilities/weapons/WeaponAbilityData.h"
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
        object.AddComponent<Core::Enemy::EnemyBehavior>().HP = 10;
    }
}

AbilityManager& MakeManager(const std::shared_ptr<AbilitiesDatabase>& database) {
    Engine::GameObject& object = Engine::GameObject::Create("Abilities");
    object.SetActive(false);
    auto& manager = object.AddComponent<AbilityManager>();
    manager.abilitiesDatabase = database;
    object.SetActive(true);
    return manager;
}

void BM_WandFrameAmongEnemies(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Engine engine(Engine::MakeHeadlessBackend());
    engine.Start();
    MakeCrowd();
    auto database = std::make_shared<AbilitiesDatabase>(AbilitiesDatabase::Load());
    auto& wand =
        dynamic_cast<WoodenWandWeaponAbilityData&>(*database->GetAbility(Core::AbilityType::WoodenWand));
    // Two or three shots a frame.
    wand.levels[0].abilityCooldown = 0.007f;
    wand.levels[0].projectileLifetime = 0.2f;
    MakeManager(database).AddAbility(wand, 0);
    engine.StepFrames(30, FRAME);
    for (auto _ : state)
        engine.Step(FRAME);
}

void BM_SwordFrameAmongEnemies(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Engine engine(Engine::MakeHeadlessBackend());
    engine.Start();
    MakeCrowd();
    auto database = std::make_shared<AbilitiesDatabase>(AbilitiesDatabase::Load());
    AbilityData& sword = *database->GetAbility(Core::AbilityType::SteelSword);
    MakeManager(database).AddAbility(sword, sword.LevelsCount() - 1);
    engine.StepFrames(30, FRAME);
    for (auto _ : state)
        engine.Step(FRAME);
}

} // namespace

BENCHMARK(BM_WandFrameAmongEnemies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwordFrameAmongEnemies)->Unit(benchmark::kMicrosecond);
