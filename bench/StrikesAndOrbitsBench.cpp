// A frame of each strike, mine, orbit and ray ability at its last level in a crowd of 3,000
// enemies held by the spawner (the strikes and rays ask it for random visible enemies, the splash
// and the mines for those in a radius), a frame of the same crowd with no ability for the
// difference, and a frame with every ability of the catalogue at its last level at once. The
// crowd stands still and can't die, so every frame meets the same field.

#include "abilities/AbilitiesDatabase.h"
#include "abilities/AbilityManager.h"
#include "core/easing/EasingManager.h"
#include "enemies/enemy/EnemiesDatabase.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "run/camera/CameraManager.h"
#include "run/characters/CharactersDatabase.h"
#include "run/player/PlayerBehavior.h"
#include "run/player/PlayerSetup.h"
#include "run/stage/StageController.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace Quellhorn;
using Core::AbilityType;

namespace {

constexpr int ENEMIES = 3000;
constexpr double FRAME = 1.0 / 60;

// The hero at the origin under the camera, the spawner with the shipped enemies and 3,000 of them
// within 25 units, and an ability manager over the shipped catalogue.
struct Crowd {
    Engine::LogCapture quiet;
    Engine::Engine engine{Engine::MakeHeadlessBackend()};
    std::shared_ptr<Core::Abilities::AbilitiesDatabase> abilities;
    Core::Abilities::AbilityManager* manager = nullptr;

    Crowd() {
        engine.Start();
        Engine::GameObject::Create("Easing Manager").AddComponent<Core::Easing::EasingManager>();
        Core::CreatePlayer(Core::CharactersDatabase::Load());
        Engine::GameObject& cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject.SetActive(false);
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.SetOrthographicSize(5);
        camera.SetAspect(9.0f / 16.0f);
        cameraObject.transform().SetPosition({0, 0, -10});
        auto& cameraManager = cameraObject.AddComponent<Core::CameraManager>();
        cameraObject.SetActive(true);

        Engine::GameObject& spawnerObject = Engine::GameObject::Create("Enemies Spawner");
        spawnerObject.SetActive(false);
        auto* spawner = &spawnerObject.AddComponent<Core::Enemy::EnemiesSpawner>();
        spawner->database =
            std::make_shared<const Core::Enemy::EnemiesDatabase>(Core::Enemy::EnemiesDatabase::Load());
        spawnerObject.SetActive(true);
        spawner->Init(nullptr);
        auto& controller =
            Engine::GameObject::Create("Stage Controller").AddComponent<Core::StageController>();
        controller.SetEnabled(false);
        controller.cameraManager = &cameraManager;
        controller.enemiesSpawner = spawner;

        Engine::Random::InitState(11);
        const Core::Enemy::EnemyType kinds[] = {Core::Enemy::EnemyType::Pumpkin, Core::Enemy::EnemyType::Bat,
                                                Core::Enemy::EnemyType::Slime,
                                                Core::Enemy::EnemyType::Jellyfish};
        for (int i = 0; i < ENEMIES; ++i)
            if (Core::Enemy::EnemyBehavior* enemy = spawner->Spawn(
                    kinds[i % 4],
                    {Engine::Random::Range(-25.0f, 25.0f), Engine::Random::Range(-25.0f, 25.0f)}, nullptr)) {
                enemy->HP = enemy->MaxHP = 1e12f;
                enemy->IsMoving = false;
            }

        abilities =
            std::make_shared<Core::Abilities::AbilitiesDatabase>(Core::Abilities::AbilitiesDatabase::Load());
        Engine::GameObject& object = Engine::GameObject::Create("Abilities");
        object.SetActive(false);
        manager = &object.AddComponent<Core::Abilities::AbilityManager>();
        manager->abilitiesDatabase = abilities;
        object.SetActive(true);
        engine.StepFrames(5, FRAME);
    }

    void AddAtLastLevel(AbilityType type) {
        if (Core::Abilities::AbilityData* data = abilities->GetAbility(type))
            manager->AddAbility(*data, data->LevelsCount() - 1);
    }
};

void BM_CrowdFrameWithoutAbilities(benchmark::State& state) {
    Crowd crowd;
    crowd.engine.StepFrames(120, FRAME);
    for (auto _ : state)
        crowd.engine.Step(FRAME);
}

void BM_AbilityFrameAmong3000Enemies(benchmark::State& state) {
    Crowd crowd;
    const auto type = static_cast<AbilityType>(state.range(0));
    crowd.AddAtLastLevel(type);
    state.SetLabel(crowd.abilities->GetAbility(type)->title);
    // Past the first cycles, so rays, mines and stars are out as they are in a run.
    crowd.engine.StepFrames(240, FRAME);
    for (auto _ : state)
        crowd.engine.Step(FRAME);
}

void BM_EveryAbilityAtOnceAmong3000Enemies(benchmark::State& state) {
    Crowd crowd;
    // The evolutions first, so that none takes its base away.
    for (bool evolutions : {true, false})
        for (const Core::Abilities::AbilityDataSlot& slot : crowd.abilities->abilities)
            if (slot.data->isEvolution == evolutions && crowd.manager->GetAbilityLevel(slot.data->type) < 0)
                crowd.AddAtLastLevel(slot.data->type);
    crowd.engine.StepFrames(240, FRAME);
    for (auto _ : state)
        crowd.engine.Step(FRAME);
}

} // namespace

BENCHMARK(BM_CrowdFrameWithoutAbilities)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AbilityFrameAmong3000Enemies)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(static_cast<int>(AbilityType::LightningAmulet))
    ->Arg(static_cast<int>(AbilityType::ThunderRing))
    ->Arg(static_cast<int>(AbilityType::MagicRune))
    ->Arg(static_cast<int>(AbilityType::SpikyTrap))
    ->Arg(static_cast<int>(AbilityType::ShootingStar))
    ->Arg(static_cast<int>(AbilityType::VoidStar))
    ->Arg(static_cast<int>(AbilityType::SolarMagnifier))
    ->Arg(static_cast<int>(AbilityType::LunarProjector));
BENCHMARK(BM_EveryAbilityAtOnceAmong3000Enemies)->Unit(benchmark::kMicrosecond);
