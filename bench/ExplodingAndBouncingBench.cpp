// A frame of each exploding, bouncing and aura ability at its last level in a crowd: 3,000
// enemies on the field around the hero under the run's camera, listed by a spawner that answers
// the area queries by the same walk as the run's. Their own work per frame is the aim and the
// bursts' area hits (fireball, meteor), the bounces off the view (boulders, shards and stakes) and
// the aura's hits of the enemies inside it.

#include "abilities/AbilitiesDatabase.h"
#include "abilities/AbilityManager.h"
#include "core/easing/EasingManager.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "run/camera/CameraManager.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core::Abilities;
using Core::AbilityType;

namespace {

constexpr int ENEMIES = 3000;
constexpr double FRAME = 1.0 / 60;

// The run spawner's area query over a crowd it did not place.
class CrowdSpawner : public Core::Enemy::EnemiesSpawner {
public:
    std::vector<Core::Enemy::EnemyBehavior*> crowd;

    std::vector<Core::Enemy::EnemyBehavior*> GetEnemiesInRadius(Engine::Vector2 point,
                                                                float radius) override {
        std::vector<Core::Enemy::EnemyBehavior*> found;
        for (Core::Enemy::EnemyBehavior* enemy : crowd)
            if (enemy->IsAlive() &&
                (Engine::Vector2(enemy->transform().position()) - point).SqrMagnitude() <= radius * radius)
                found.push_back(enemy);
        return found;
    }
};

// A started engine with a tween host, the camera, the crowd and an ability manager over the
// shipped catalogue.
struct Field {
    Engine::LogCapture quiet;
    Engine::Engine engine{Engine::MakeHeadlessBackend()};
    std::shared_ptr<AbilitiesDatabase> database;
    AbilityManager* manager = nullptr;

    Field() {
        engine.Start();
        Engine::GameObject::Create("Easing Host").AddComponent<Core::Easing::EasingManager>();
        Engine::GameObject& rig = Engine::GameObject::Create("Main Camera");
        rig.SetActive(false);
        auto& camera = rig.AddComponent<Engine::Camera>();
        camera.SetOrthographicSize(5);
        camera.SetAspect(9.0f / 16.0f);
        rig.AddComponent<Core::CameraManager>();
        rig.SetActive(true);
        auto& spawner = Engine::GameObject::Create("Spawner").AddComponent<CrowdSpawner>();
        for (int i = 0; i < ENEMIES; ++i) {
            Engine::GameObject& object = Engine::GameObject::Create("Enemy");
            object.SetLayer(Core::Enemy::EnemyBehavior::LAYER);
            object.transform().SetPosition(
                {static_cast<float>(i % 60) - 30, static_cast<float>(i / 60) - 25, 0});
            auto& collider = object.AddComponent<Engine::CircleCollider2D>();
            collider.SetRadius(0.3f);
            collider.SetIsTrigger(true);
            // Enough health that the crowd stays whole over the run.
            auto& enemy = object.AddComponent<Core::Enemy::EnemyBehavior>();
            enemy.HP = 1e9f;
            spawner.crowd.push_back(&enemy);
        }
        database = std::make_shared<AbilitiesDatabase>(AbilitiesDatabase::Load());
        Engine::GameObject& object = Engine::GameObject::Create("Abilities");
        object.SetActive(false);
        manager = &object.AddComponent<AbilityManager>();
        manager->abilitiesDatabase = database;
        object.SetActive(true);
    }
};

void BM_AbilityFrameAmongEnemies(benchmark::State& state) {
    Field field;
    AbilityData& data = *field.database->GetAbility(static_cast<AbilityType>(state.range(0)));
    state.SetLabel(data.title);
    field.manager->AddAbility(data, data.LevelsCount() - 1);
    // Past the first bursts, so that fireballs, meteors and volleys are in the air.
    field.engine.StepFrames(240, FRAME);
    for (auto _ : state)
        field.engine.Step(FRAME);
}

} // namespace

BENCHMARK(BM_AbilityFrameAmongEnemies)
    ->Arg(static_cast<int>(AbilityType::Fireball))
    ->Arg(static_cast<int>(AbilityType::Meteor))
    ->Arg(static_cast<int>(AbilityType::RollingStone))
    ->Arg(static_cast<int>(AbilityType::MaceBall))
    ->Arg(static_cast<int>(AbilityType::IceShard))
    ->Arg(static_cast<int>(AbilityType::SilverStakes))
    ->Arg(static_cast<int>(AbilityType::GuardianEye))
    ->Arg(static_cast<int>(AbilityType::TimeGazer))
    ->Unit(benchmark::kMicrosecond);
