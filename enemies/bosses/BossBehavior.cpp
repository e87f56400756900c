/*
 * Plays one boss fight as a chain of delayed steps, tracked by `state`. OnPlayStarted shows the
 * warning and sets a timer for StartFight, which pauses the timeline, raises the fence and starts
 * the landing circle; the circle's end calls OnCircleFinished, which spawns the boss, and its
 * death comes back through EnemyDied to EndFight. With the default times the boss lands 2 + 1 + 2
 * = 5 game seconds after the warning begins. The Pause in StartFight needs the Resume in EndFight,
 * or the stage's timeline stays held.
 */
#include "enemies/bosses/BossBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/pool/PoolsManager.h"
#include "enemies/bosses/BossfightDatabase.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "enemies/warning/WarningCircleBehavior.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/timeline/TimelinePlayer.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "run/stage/StageData.h"
#include "run/ui/GameScreenBehavior.h"

namespace Quellhorn::Core::Enemy {

namespace {

// Runs `step` on the behaviour behind `life`, unless it has gone.
template <class F> auto Guarded(const std::shared_ptr<BossBehavior*>& life, F step) {
    return [weak = std::weak_ptr<BossBehavior*>(life), step] {
        if (std::shared_ptr<BossBehavior*> alive = weak.lock())
            step(**alive);
    };
}

} // namespace

BossBehavior::BossBehavior() : life(std::make_shared<BossBehavior*>(this)) {}

BossBehavior::~BossBehavior() {
    // Reset before the cancelling, so even a step that isn't in the four handles, such as the one
    // given to the circle, finds the behaviour gone.
    life.reset();
    CancelPending();
}

EnemyBehavior* BossBehavior::Boss() const {
    return boss.Get();
}

void BossBehavior::CancelPending() {
    for (auto* pending : {&fightDelay, &killDelay, &barDelay, &landingDelay})
        Easing::EasingExtensions::StopIfExists(*pending);
}

bool BossBehavior::CanFight() const {
    const EnemiesSpawner* spawner = StageController::EnemiesSpawner();
    // No spawner or no data for the boss type means no fight, but a missing field is accepted
    // below, since StartFight can place the arena without one.
    const BossfightData* data = spawner ? spawner->GetBossData(BossType) : nullptr;
    if (!data || !data->CanFight())
        return false;
    const StageFieldManager* field = StageController::FieldManager();
    return !field || field->FenceOf(BossType);
}

void BossBehavior::OnFrame(const Engine::ClipFrame& frame) {
    lastLocalTime = frame.time;
}

void BossBehavior::OnPlayStarted(const Engine::ClipFrame& frame) {
    // Play coming back to an earlier point of a clip already fought is the timeline played again
    // (the next loop): its fight comes again. Playing on after the fight resumes where it held.
    if (state == State::Done && frame.time < lastLocalTime) {
        // With the clip last seen at 0.5 s, a start at 0 s comes here and one at 0.5 s doesn't. A
        // skipped clip is Done too, so CanFight is asked again on the next pass.
        hasStarted = false;
        state = State::NotStarted;
    }
    lastLocalTime = frame.time;
    if (hasStarted)
        return;
    hasStarted = true;
    director = &frame.player;
    if (!CanFight()) {
        Engine::Log::Warning("The boss clip at {} s names boss type {}, which can't fight yet; the fight is "
                             "skipped",
                             frame.clip.start, static_cast<int>(BossType));
        state = State::Done;
        return;
    }
    state = State::Warning;
    if (GameScreenBehavior* screen = StageController::GameScreen())
        screen->ShowBossfightWarning();
    fightDelay = Easing::EasingManager::DoAfter(WarningDuration, Guarded(life, [](BossBehavior& self) {
                                                    self.StartFight();
                                                }));
}

void BossBehavior::StartFight() {
    state = State::Fight;
    if (director)
        director->Pause();
    GameScreenBehavior* screen = StageController::GameScreen();
    if (screen)
        screen->HideBossFightWarning();
    killDelay = Easing::EasingManager::DoNextFrame(Guarded(life, [](BossBehavior&) {
        if (EnemiesSpawner* spawner = StageController::EnemiesSpawner())
            spawner->KillEveryEnemy();
    }));
    if (StageFieldManager* field = StageController::FieldManager()) {
        center = field->SpawnFence(BossType, BossSpawnOffset);
        const StageData* stage = StageController::Stage();
        if (stage && stage->removePropFromBossfight && stage->spawnProp)
            field->RemovePropFromFence();
    } else {
        const PlayerBehavior* hero = PlayerBehavior::Player();
        // Without a field the arena sits at the hero plus the offset: a hero at (3, 4) and an
        // offset of (0, 1.5) give (3, 5.5). Without a hero the offset alone is the centre.
        center = (hero ? Engine::Vector2(hero->transform().position()) : Engine::Vector2::Zero()) + BossSpawnOffset;
    }
    // The bar first shows the boss's data; the boss itself is linked to it in OnCircleFinished,
    // after the circle's two times, which are at least 1 s each when read from a record.
    barDelay = Easing::EasingManager::DoAfter(HEALTHBAR_DELAY, Guarded(life, [](BossBehavior& self) {
                                                  EnemiesSpawner* spawner = StageController::EnemiesSpawner();
                                                  if (GameScreenBehavior* bar = StageController::GameScreen())
                                                      bar->ShowBossHealthBar(
                                                          spawner ? spawner->GetBossData(self.BossType) : nullptr);
                                              }));
    Pool::PoolsManager* pools = StageController::PoolsManager();
    WarningCircleBehavior* marker = pools ? pools->GetEntity<WarningCircleBehavior>(WarningCircleBehavior::POOL_NAME)
                                          : nullptr;
    auto land = Guarded(life, [](BossBehavior& self) { self.OnCircleFinished(); });
    if (marker) {
        circle = marker;
        marker->transform().SetPosition({center.x, center.y, 0});
        marker->Play(LANDING_CIRCLE_SIZE, BossRedCircleSpawnDuration, BossRedCircleStayDuration, land);
    } else {
        // Without a marker, a timer as long as growth plus stay takes the circle's place, so the
        // fight still goes on to the landing.
        landingDelay = Easing::EasingManager::DoAfter(BossRedCircleSpawnDuration + BossRedCircleStayDuration, land);
    }
    if (EnemiesSpawner* spawner = StageController::EnemiesSpawner())
        spawner->IsBossfightActive = true;
}

void BossBehavior::OnCircleFinished() {
    circle.Reset();
    EnemiesSpawner* spawner = StageController::EnemiesSpawner();
    // Passing `this` as the listener is what brings the boss's death back to EnemyDied.
    EnemyBehavior* made = spawner ? spawner->SpawnBoss(BossType, center, this) : nullptr;
    if (!made) {
        Engine::Log::Error("The boss of type {} could not be made; its fight ends", static_cast<int>(BossType));
        // The timeline is paused and the fence may be up by now, so a failed spawn has to undo
        // both the way a death does.
        EndFight();
        return;
    }
    state = State::BossAlive;
    boss = made;
    made->ShouldSpawnChestOnDeath = ShouldSpawnChest;
    if (GameScreenBehavior* screen = StageController::GameScreen())
        screen->LinkBossToHealthbar(made);
}

void BossBehavior::EnemyDied(EnemyBehavior&) {
    EndFight();
}

void BossBehavior::EndFight() {
    boss.Reset();
    // Set before Resume: Done with hasStarted still true makes a start at the same clip time
    // return early instead of fighting again.
    state = State::Done;
    if (GameScreenBehavior* screen = StageController::GameScreen())
        screen->HideBossHealthbar();
    if (StageFieldManager* field = StageController::FieldManager())
        field->RemoveFence();
    if (director)
        director->Resume();
    if (EnemiesSpawner* spawner = StageController::EnemiesSpawner())
        spawner->IsBossfightActive = false;
}

} // namespace Quellhorn::Core::Enemy
