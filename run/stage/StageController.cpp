/*
 * Runs one stage from start to end: it picks the stage from the save, sets up the run's managers,
 * plays the stage's timeline and ends the run in victory when the timeline stops or in defeat when
 * the hero dies. OnCreate obtains the save that OnStart's wiring depends on. Both endings share
 * the runEnded flag, so the first one counts, and Resurrect clears it to let the run end again.
 * Other code reaches the managers through static accessors that look up the live controller and
 * give null without one.
 */
#include "run/stage/StageController.h"

#include "abilities/AbilityManager.h"
#include "core/save/ISaveManager.h"
#include "enemies/bosses/Boss.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Time.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelinePlayer.h"
#include "meta/platform/AnalyticsEvents.h"
#include "meta/platform/PlatformServices.h"
#include "meta/records/DailyChallengeSave.h"
#include "meta/records/LifetimeStatsSave.h"
#include "meta/records/RunSessionSave.h"
#include "meta/session/GameSessionManager.h"
#include "meta/session/MidRunSaveController.h"
#include "run/camera/CameraManager.h"
#include "run/drops/DropManager.h"
#include "run/experience/ExperienceManager.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/stage/StageSave.h"
#include "run/stage/StagesDatabase.h"
#include "run/ui/GameScreenBehavior.h"
#include "run/ui/StageCompleteScreen.h"
#include "run/ui/StageFailedScreen.h"
#include "run/ui/WorldSpaceTextManager.h"

#include <algorithm>
#include <optional>

namespace Quellhorn::Core {

namespace {

Engine::Ref<StageController> liveController;
// A copy, not a pointer into the database, so it stays readable after the controller and its stage
// list are gone. OnDestroy leaves it alone; it changes only through SetStage or at process start.
std::optional<StageData> stagePlayed;

Engine::StartupHook clearStatics{Engine::StartupPhase::ProcessStart, [] {
                                     liveController = nullptr;
                                     stagePlayed.reset();
                                 }};

using Meta::Session::GameSessionManager;
using Meta::Session::RunMode;
// A revive clears the screen: every enemy takes the hero's damage this many times over.
constexpr float REVIVE_CLEARING_DAMAGE = 1000;

// The selected stage's index into the list; a save from a longer list (or edited by hand) may
// point past its end, and the run plays the nearest stage rather than none.
int ClampedStageIndex(int32_t saved, int count) {
    // The inner max keeps the upper bound at 0 for an empty list, since clamp needs a lower bound
    // no greater than the upper one. With 5 stages, a saved 7 plays 4 and a saved -1 plays 0.
    int clamped = std::clamp<int>(saved, 0, std::max(0, count - 1));
    if (clamped != saved)
        Engine::Log::Warning("The selected stage {} is not in the list of {} stages; playing stage {}.",
                             saved, count, clamped);
    return clamped;
}

// The stage's timeline from its data file, or null (logged) when it can't be played: a stage
// whose timeline is missing, broken or lasts no time at all would end the run at once.
std::shared_ptr<Engine::TimelineAsset> LoadTimeline(const StageData& stage) {
    if (stage.timeline.empty()) {
        Engine::Log::Error("Stage \"{}\" names no timeline; the run can't start.", stage.Id());
        return nullptr;
    }
    auto timeline = std::make_shared<Engine::TimelineAsset>();
    if (!Engine::DataRecords::Load(stage.timeline, *timeline))
        return nullptr;
    // Written as a negation so that a duration that is not a number is refused along with zero and
    // negative ones.
    if (!(timeline->duration() > 0)) {
        Engine::Log::Error("{}: the timeline of stage \"{}\" has no clips that last; the run can't start.",
                           stage.timeline, stage.Id());
        return nullptr;
    }
    return timeline;
}

} // namespace

StageController* StageController::instance() {
    return liveController.Get();
}

// This and the accessors below give null both when no controller is live and when the controller
// lacks that part, so callers have to test the result.
Engine::TimelinePlayer* StageController::Director() {
    return liveController ? liveController->director.Get() : nullptr;
}

StageFieldManager* StageController::FieldManager() {
    return liveController ? liveController->fieldManager.Get() : nullptr;
}

Pool::PoolsManager* StageController::PoolsManager() {
    return liveController ? liveController->poolsManager.Get() : nullptr;
}

CameraManager* StageController::CameraController() {
    return liveController ? liveController->cameraManager.Get() : nullptr;
}

Abilities::AbilityManager* StageController::AbilityManager() {
    return liveController ? liveController->abilityManager.Get() : nullptr;
}

Enemy::EnemiesSpawner* StageController::EnemiesSpawner() {
    return liveController ? liveController->enemiesSpawner.Get() : nullptr;
}

ExperienceManager* StageController::ExperienceManager() {
    return liveController ? liveController->experienceManager.Get() : nullptr;
}

DropManager* StageController::DropManager() {
    return liveController ? liveController->dropManager.Get() : nullptr;
}

GameScreenBehavior* StageController::GameScreen() {
    return liveController ? liveController->gameScreen.Get() : nullptr;
}

UI::WorldSpaceTextManager* StageController::WorldSpaceTextManager() {
    return liveController ? liveController->worldSpaceTextManager.Get() : nullptr;
}

// Points at the static copy. A later SetStage with a stage overwrites what the pointer shows, and
// one with null leaves it dangling, so it should not be kept across runs.
const StageData* StageController::Stage() {
    return stagePlayed ? &*stagePlayed : nullptr;
}

void StageController::SetStage(const StageData* stage) {
    if (stage)
        stagePlayed = *stage;
    else
        stagePlayed.reset();
}

float StageController::GetSessionMultiplier(float multiplier) {
    // The floor keeps a zero or negative multiplier from producing enemies without health or
    // damage: a stage value of 200 with a multiplier of 0 still gives 20.
    return std::max(0.1f, multiplier);
}

// A missing session counts as a multiplier of 1. A missing stage makes the whole result 1,
// whatever the session says.
float StageController::ScaledEnemyHp() {
    const GameSessionManager* session = GameSessionManager::Instance();
    const float m = session ? session->GetEnemyHpMultiplier() : 1;
    return stagePlayed ? stagePlayed->enemyHP * GetSessionMultiplier(m) : 1;
}

float StageController::ScaledEnemyDamage() {
    const GameSessionManager* session = GameSessionManager::Instance();
    const float m = session ? session->GetEnemyDamageMultiplier() : 1;
    return stagePlayed ? stagePlayed->enemyDamage * GetSessionMultiplier(m) : 1;
}

// A preset wins and is used unchanged, even in the middle of a boss clip. Otherwise a saved time
// within a boss clip goes back to the clip's start, so that the fight is played from its
// beginning. For a clip from 60 to 90, both 75 and 90 resume at 60, while 95 resumes at 95.
double StageController::StartTime(Engine::TimelineAsset& stageTimeline, const PresetData* preset,
                                  float savedTime) {
    if (preset)
        return preset->startTime;
    for (const Engine::TimelineClip* clip : stageTimeline.ClipsOf<Enemy::BossTrack, Enemy::Boss>())
        if (clip->start <= savedTime && savedTime <= clip->end())
            return clip->start;
    return savedTime;
}

// Does nothing when no controller is live.
void StageController::ResurrectPlayer() {
    if (StageController* controller = instance())
        controller->Resurrect();
}

void StageController::ReturnToMainMenu() {
    GameController::LoadMainMenu();
}

void StageController::OnCreate() {
    liveController = this;
    if (Save::ISaveManager* saves = GameController::SaveManager())
        stageSave = saves->GetSave<StageSave>(StageSave::SAVE_NAME);
    // From here on stageSave is never null, which the other methods rely on when they use it
    // unchecked. The stand-by object is not tied to any save service, so what is written to it is
    // not kept.
    if (!stageSave) {
        Engine::Log::Error("The run has no save service; its progress lives only in memory.");
        stageSave = std::make_shared<StageSave>();
    }
}

// A run that can't be wired goes straight back to the menu instead of leaving the player in a
// half-built scene.
void StageController::OnStart() {
    if (!WireRun())
        GameController::LoadMainMenu();
}

// The order matters. The stage is chosen first because the timeline, field and camera are set up
// from it, the director has its asset before the spawner and the field receive the director, and
// playback starts only once the managers and listeners are ready. False means that the run did not
// start.
bool StageController::WireRun() {
    // Only the stage list and the director are required; the managers below are each tested and
    // skipped when absent.
    if (!database || database->stages.empty() || !director) {
        Engine::Log::Error("The run scene has no stage list or timeline player; returning to the menu.");
        return false;
    }
    const int index = ClampedStageIndex(stageSave->selectedStageId, database->StagesCount());
    SetStage(database->GetStage(index));
    // Bound to the static copy that SetStage has just filled, so the stage must not be set again
    // while this method runs.
    const StageData& stage = *Stage();

    timeline = LoadTimeline(stage);
    if (!timeline)
        return false;
    director->SetAsset(timeline);

    if (enemiesSpawner)
        enemiesSpawner->Init(director.Get());

    if (experienceManager)
        experienceManager->Init(testingPreset ? &*testingPreset : nullptr);
    if (dropManager)
        dropManager->Init();

    // A field that can't be set up stops the wiring here, before the director plays and before
    // this controller listens for the hero's death.
    if (fieldManager && !fieldManager->Init(stage, director.Get()))
        return false;
    PlayerBehavior* player = PlayerBehavior::Player();
    // The session's level-up choices are handed over before Init, so that they are in place when
    // the abilities are set up.
    if (GameSessionManager* session = GameSessionManager::Instance(); session && abilityManager)
        abilityManager->runChoices = session->LevelUpChoices();
    if (abilityManager)
        abilityManager->Init(testingPreset ? &*testingPreset : nullptr, player ? player->Data() : nullptr);
    if (cameraManager)
        cameraManager->Init(stage);

    if (player)
        player->onPlayerDied.Add(this, &StageController::OnPlayerDied);
    // Added only when absent, so an object that already carries the controller does not end up
    // with two of them saving the same run.
    if (!gameObject().GetComponent<Meta::Session::MidRunSaveController>())
        gameObject().AddComponent<Meta::Session::MidRunSaveController>();
    // Subscribed before Play, so that no stop goes unheard; OnDisable removes it.
    director->stopped.Add(this, &StageController::OnTimelineStopped);

    // The position is set before Play, so a resumed run does not first play from the beginning.
    director->SetTime(StartTime(*timeline, testingPreset ? &*testingPreset : nullptr, stageSave->time));
    director->Play();

    if (stage.useCustomMusic)
        GameController::ChangeMusic(stage.musicName);
    return true;
}

void StageController::OnTimelineStopped(Engine::TimelinePlayer& player) {
    // A timeline that stops while this object is inactive does not count as a stage played to its
    // end.
    if (!gameObject().activeInHierarchy())
        return;
    GameSessionManager* session = GameSessionManager::Instance();
    // An endless run restarts here and returns before the victory steps, so it is a defeat that
    // ends it.
    if (session && session->GetRunMode() == RunMode::Endless) {
        // The next loop plays the whole timeline again, its boss fights included, against
        // stronger enemies.
        session->IncrementEndlessLoop();
        player.SetTime(0);
        player.Play();
        return;
    }
    // A defeat announced in the same moment has already ended the run.
    if (runEnded)
        return;
    // Raised before anything else happens, so a death reported during the steps below can't end
    // the run a second time.
    runEnded = true;
    stageSave->CompleteStage(*Stage());
    // The playing flag and the session context are cleared before the save below, so the stored
    // state does not offer a finished run for resuming.
    stageSave->isPlaying = false;
    if (session)
        session->ClearSessionContext();
    if (Save::ISaveManager* saves = GameController::SaveManager())
        saves->Save(true);
    RecordRunEnd(true);
    if (gameScreen)
        gameScreen->Hide();
    if (UI::StageCompleteScreen* screen = stageCompletedScreen.Get())
        screen->Show();
    Engine::Time::SetTimeScale(0);
}

void StageController::OnPlayerDied() {
    // A hero who falls on the stage-complete screen has won already.
    if (runEnded)
        return;
    runEnded = true;
    // Freezes the game behind the defeat screen until Resurrect puts the scale back to 1.
    Engine::Time::SetTimeScale(0);
    stageSave->isPlaying = false;
    if (GameSessionManager* session = GameSessionManager::Instance())
        session->ClearSessionContext();
    if (Save::ISaveManager* saves = GameController::SaveManager())
        saves->Save(true);
    RecordRunEnd(false);
    if (gameScreen)
        gameScreen->Hide();
    if (UI::StageFailedScreen* screen = stageFailedScreen.Get())
        screen->Show();
}

// Books the result of a run in the lifetime and daily records and reports it to the platform
// services. Without a session there is nothing to book, and only the analytics event is sent.
void StageController::RecordRunEnd(bool victory) {
    GameSessionManager* session = GameSessionManager::Instance();
    if (!session) {
        Meta::Platform::AnalyticsEvents::LogRunEnd(victory);
        return;
    }
    Meta::Records::RunSessionSave* run = session->RunSession();
    // Credits kills since the last end: a run that falls at 120 kills, is revived and ends at 150
    // adds 120 and then 30. Without a run record the full count is added.
    if (Meta::Records::LifetimeStatsSave* lifetime = session->LifetimeStats()) {
        // A revived run ends more than once; each end credits only the kills made since the last.
        lifetime->AddKills(run ? run->TakeUncreditedKills(stageSave->enemiesKilled)
                               : stageSave->enemiesKilled);
        if (victory)
            lifetime->IncrementRunsCompleted();
        else
            lifetime->IncrementRunsFailed();
        if (!victory && session->GetRunMode() == RunMode::Endless)
            lifetime->UpdateEndlessLoopsBest(session->EndlessLoopCount());
    }
    // The score is recorded for the day after a victory or a defeat alike, but submitted to the
    // platform only after a victory.
    if (session->GetRunMode() == RunMode::DailyChallenge && session->IsDailyScoredRun()) {
        const int32_t score = session->CalculateDailyScore(stageSave->enemiesKilled, stageSave->time,
                                                           run ? run->ComboBurstCount() : 0);
        if (Meta::Records::DailyChallengeSave* daily = session->DailyChallenge())
            daily->RecordScore(GameSessionManager::GetUtcDateKey(), score);
        if (victory)
            Meta::Platform::PlatformServices::SubmitDailyScore(score);
    }
    if (victory) {
        // Read after AddKills above, so the submitted total includes this run.
        if (const Meta::Records::LifetimeStatsSave* lifetime = session->LifetimeStats())
            Meta::Platform::PlatformServices::SubmitLifetimeKills(lifetime->TotalEnemiesKilled());
    } else if (session->GetRunMode() == RunMode::Endless) {
        Meta::Platform::PlatformServices::SubmitEndlessScore(session->EndlessLoopCount());
    }
    Meta::Platform::AnalyticsEvents::LogRunEnd(victory);
}

// Undoes a defeat. The flags and the session context are restored first and saved last, so the
// save holds a run in progress; the enemies are struck before the hero is revived, so the hero
// does not get up in the middle of them.
void StageController::Resurrect() {
    runEnded = false;
    stageSave->isPlaying = true;
    // The revived run is a run in progress again: its context must reach the revive's save, or a
    // process ended before the next mid-run save would come back as a campaign run.
    if (GameSessionManager* session = GameSessionManager::Instance())
        session->CaptureSessionToSave();
    // With a hero damage of 12, each enemy takes 12 x 1000 = 12000. Without a hero or a spawner
    // the clearing is skipped and the rest of the revive goes on.
    if (PlayerBehavior* player = PlayerBehavior::Player(); player && enemiesSpawner)
        enemiesSpawner->DealDamageToAllEnemies(player->Damage() * REVIVE_CLEARING_DAMAGE);
    if (gameScreen)
        gameScreen->Show();
    if (PlayerBehavior* player = PlayerBehavior::Player())
        player->Revive();
    Engine::Time::SetTimeScale(1);
    if (Save::ISaveManager* saves = GameController::SaveManager())
        saves->Save(true);
}

void StageController::OnDisable() {
    // The director may already be gone when the scene is taken down, hence the test.
    if (director)
        director->stopped.Remove(this, &StageController::OnTimelineStopped);
}

void StageController::OnDestroy() {
    // A newer controller may have taken the place in its own OnCreate; clearing without this test
    // would unregister that one.
    if (liveController == this)
        liveController = nullptr;
}

} // namespace Quellhorn::Core
