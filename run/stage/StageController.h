#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "run/stage/PresetData.h"
#include "run/stage/StageData.h"

#include <memory>
#include <optional>

namespace Quellhorn::Engine {
class TimelinePlayer;
struct TimelineAsset;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core {

namespace Pool {
class PoolsManager;
}
namespace Abilities {
class AbilityManager;
}
namespace Enemy {
class EnemiesSpawner;
}
class CameraManager;
class DropManager;
class ExperienceManager;
class GameScreenBehavior;
class StageFieldManager;
class StageSave;
struct StagesDatabase;
namespace UI {
class StageCompleteScreen;
class StageFailedScreen;
class WorldSpaceTextManager;
} // namespace UI

// The hub of the run scene: it wires the run together when the scene starts (the selected stage,
// its timeline, the field, the camera, the hero's defeat), owns the three ends of a run (victory
// when the stage timeline stops, defeat when the hero dies, the revive; an endless run's timeline
// end starts the next loop instead), keeps the lifetime statistics and the daily score of each end,
// and is the static locator through which the run's pieces reach each other. The stage played
// stays known after the run scene is gone, so that the return to the lobby can still read the
// stage's music flag; it is cleared at every engine start.
class StageController : public Engine::Component {
public:
    // Design-time wiring, set before the scene's first frame.
    std::shared_ptr<const StagesDatabase> database;
    Engine::Ref<Engine::TimelinePlayer> director;
    Engine::Ref<StageFieldManager> fieldManager;
    Engine::Ref<Pool::PoolsManager> poolsManager;
    Engine::Ref<CameraManager> cameraManager;
    Engine::Ref<Abilities::AbilityManager> abilityManager;
    Engine::Ref<Core::ExperienceManager> experienceManager;
    Engine::Ref<Core::DropManager> dropManager;
    Engine::Ref<GameScreenBehavior> gameScreen;
    Engine::Ref<UI::WorldSpaceTextManager> worldSpaceTextManager;
    Engine::Ref<Enemy::EnemiesSpawner> enemiesSpawner;
    // The screens shown at defeat and at victory; either may be unset.
    Engine::Ref<UI::StageFailedScreen> stageFailedScreen;
    Engine::Ref<UI::StageCompleteScreen> stageCompletedScreen;
    // A designer's start in the middle of a run; normally unset.
    std::optional<PresetData> testingPreset;

    // The live controller of the run scene, or null.
    static StageController* instance();
    // True while a run scene's controller exists.
    static bool IsLoaded() { return instance() != nullptr; }
    // The run's managers, each null without a live controller or when it has none.
    static Engine::TimelinePlayer* Director();
    static StageFieldManager* FieldManager();
    static Pool::PoolsManager* PoolsManager();
    static CameraManager* CameraController();
    static Abilities::AbilityManager* AbilityManager();
    static Core::ExperienceManager* ExperienceManager();
    static Core::DropManager* DropManager();
    static GameScreenBehavior* GameScreen();
    static UI::WorldSpaceTextManager* WorldSpaceTextManager();
    static Enemy::EnemiesSpawner* EnemiesSpawner();

    // The stage of the run being played or just left, or null before the first run.
    static const StageData* Stage();
    // Sets the stage of the run; the controller keeps its own copy, so `stage` may go away.
    static void SetStage(const StageData* stage);

    // The stage's scale of enemy health (1 without a stage), times the run's multiplier.
    static float ScaledEnemyHp();
    // The stage's scale of enemy damage (1 without a stage), times the run's multiplier.
    static float ScaledEnemyDamage();
    // A run multiplier as enemies use it: never below 0.1.
    static float GetSessionMultiplier(float multiplier);

    // Where the stage timeline starts: the preset's time as it stands, else the saved run time
    // moved back to the start of the first boss clip whose span (both ends included) holds it.
    static double StartTime(Engine::TimelineAsset& timeline, const PresetData* preset, float savedTime);

    // Brings the defeated hero back: the run plays on and time runs again.
    static void ResurrectPlayer();
    // Leaves the run for the main menu.
    static void ReturnToMainMenu();

    // Becomes the instance and fetches the "Stage" record.
    void OnCreate() override;
    // Wires the run and starts the stage timeline.
    void OnStart() override;
    // Stops listening for the timeline's end.
    void OnDisable() override;
    // Gives up the instance role.
    void OnDestroy() override;

private:
    bool WireRun();
    void OnTimelineStopped(Engine::TimelinePlayer& player);
    void OnPlayerDied();
    void Resurrect();
    // The lifetime statistics and the daily record of a run's end.
    void RecordRunEnd(bool victory);

    std::shared_ptr<StageSave> stageSave;
    std::shared_ptr<Engine::TimelineAsset> timeline;
    // Set from a victory or defeat until a revive: a run ends once per end the player sees.
    bool runEnded = false;
};

} // namespace Quellhorn::Core
