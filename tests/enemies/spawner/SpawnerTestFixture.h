#pragma once

#include "enemies/enemy/EnemiesDatabase.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/enemy/EnemyTemplates.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "enemies/waves/WaveClips.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/render/Camera.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelinePlayer.h"
#include "run/camera/CameraManager.h"
#include "run/stage/StageController.h"
#include "tests/run/player/PlayerTestFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Testing {

// A spawner whose field is a rule the test sets: by default every point may be stood on, and the
// fallback place is a fixed point the test can recognise.
class FieldRuleSpawner : public Core::Enemy::EnemiesSpawner {
public:
    std::function<bool(Engine::Vector2, bool)> allowed;
    Engine::Vector2 fallback{100, 100};

protected:
    bool IsPositionAllowed(Engine::Vector2 point, bool withFence) const override {
        return !allowed || allowed(point, withFence);
    }
    Engine::Vector2 GetFallbackPosition() const override { return fallback; }
};

// A hero standing at the origin looking right, a camera at the origin whose view is 6 wide and 8
// tall (half sizes 3 and 4, so the half diagonal is 5), a catalogue of four kinds (`Bat`, `Slime`,
// `Pumpkin` and `Vampire`, 10 HP at stage scale 1, standing still, each always dropping a small
// gem), a spawner
// with that catalogue reached through a stage controller that never wires a run, and a timeline
// player the test fills with tracks.
class SpawnerTest : public PlayerTest {
protected:
    static constexpr float HALF_WIDTH = 3;
    static constexpr float HALF_HEIGHT = 4;

    void SetUp() override {
        PlayerTest::SetUp();
        Engine::GameObject& cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject.SetActive(false);
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.SetOrthographicSize(HALF_HEIGHT);
        camera.SetAspect(HALF_WIDTH / HALF_HEIGHT);
        cameraObject.transform().SetPosition({0, 0, -10});
        cameraManager = &cameraObject.AddComponent<Core::CameraManager>();
        cameraObject.SetActive(true);
        MakePlayer();

        auto catalogue = std::make_shared<Core::Enemy::EnemiesDatabase>();
        for (Core::Enemy::EnemyType type :
             {Core::Enemy::EnemyType::Bat, Core::Enemy::EnemyType::Slime, Core::Enemy::EnemyType::Pumpkin,
              Core::Enemy::EnemyType::Vampire}) {
            Core::Enemy::EnemyData entry;
            entry.type = type;
            entry.templateName = "Spawner Test " + std::string(Core::Enemy::EnemyTypeName(type));
            entry.build.sprite = "slime";
            entry.build.hp = 10;
            entry.build.speed = 0;
            entry.enemyDrop = {{Core::Drop::DropType::SmallGem, 100}};
            catalogue->enemies.push_back(entry);
            Engine::Template::Register(entry.templateName, [entry](Engine::GameObject& root) {
                Core::Enemy::BuildEnemy(entry, Core::Enemy::DissolveSettings{}, root);
            });
        }
        database = catalogue;

        Engine::GameObject& spawnerObject = Engine::GameObject::Create("Enemies Spawner");
        spawnerObject.SetActive(false);
        spawner = &spawnerObject.AddComponent<FieldRuleSpawner>();
        spawner->database = database;
        spawnerObject.SetActive(true);

        director = &Engine::GameObject::Create("Director").AddComponent<Engine::TimelinePlayer>();
        timeline = std::make_shared<Engine::TimelineAsset>();
        timeline->name = "test timeline";

        controller = &Engine::GameObject::Create("Stage Controller").AddComponent<Core::StageController>();
        // Disabled before its start, so it stays the locator without wiring a run.
        controller->SetEnabled(false);
        controller->cameraManager = cameraManager;
        controller->enemiesSpawner = spawner;
        controller->director = director;
        Step(0.02);
    }

    // Appends a wave track bringing `type`; returns it for its clips.
    Engine::TimelineTrack& AddWaveTrack(Core::Enemy::EnemyType type) {
        Engine::TimelineTrack& track = timeline->tracks.emplace_back();
        track.kind = Core::Enemy::WaveTrack::KIND;
        auto record = std::make_unique<Core::Enemy::WaveTrack>();
        record->enemyType = type;
        track.record = std::move(record);
        return track;
    }
    // Appends a clip of record `R` from `start` for `duration` seconds; returns its record.
    template <class R> R& AddClip(Engine::TimelineTrack& track, double start, double duration) {
        Engine::TimelineClip& clip = track.clips.emplace_back();
        clip.kind = R::KIND;
        clip.start = start;
        clip.duration = duration;
        auto record = std::make_unique<R>();
        R& made = *record;
        clip.record = std::move(record);
        return made;
    }
    // Binds the timeline, lets the spawner take it and plays from `at` seconds.
    void PlayTimeline(double at = 0) {
        director->SetAsset(timeline);
        spawner->Init(director);
        director->SetTime(at);
        director->Play();
    }
    // Steps frames of `delta` game seconds until the timeline reaches `time` seconds.
    void StepTimelineTo(double time, double delta = 0.1) {
        while (director->time() + 1e-9 < time)
            Step(std::min(delta, time - director->time()));
    }

    // The enemies the spawner lists now, in list order.
    std::vector<Core::Enemy::EnemyBehavior*> Alive() const {
        std::vector<Core::Enemy::EnemyBehavior*> alive;
        for (int i = 0; i < spawner->AliveCount(); ++i)
            alive.push_back(spawner->EnemyAt(i));
        return alive;
    }

    std::shared_ptr<const Core::Enemy::EnemiesDatabase> database;
    Core::CameraManager* cameraManager = nullptr;
    FieldRuleSpawner* spawner = nullptr;
    Engine::TimelinePlayer* director = nullptr;
    std::shared_ptr<Engine::TimelineAsset> timeline;
    Core::StageController* controller = nullptr;
};

} // namespace Quellhorn::Testing
