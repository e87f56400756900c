// One frame of each boss fight at its busiest, in the real run scene of the first stage: the
// crab with a full spike attack's stars standing, the mask with its three hands sweeping and two
// rings of shots in flight, the mega slime with its six swords up and a spawn wave's marks out. The whole
// engine frame is measured (updates, physics, routines, tweens), over the half second that follows the moment
// every minion is out.

#include "enemies/bosses/CrabBehavior.h"
#include "enemies/bosses/EnemyBellBehavior.h"
#include "enemies/bosses/EnemyMaskBehavior.h"
#include "enemies/bosses/EnemyMegaSlimeBehavior.h"
#include "enemies/bosses/QueenWaspBehavior.h"
#include "enemies/bosses/VoidBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/timeline/TimelinePlayer.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "scenes/GameScenes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WeaponChoice.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Quellhorn;

namespace {

constexpr double FRAME = 1.0 / 60;

// The first stage's run, armed, its timeline held and its waves gone, the hero untouchable.
struct BossArena {
    Testing::TempFolder folder;
    std::unique_ptr<Engine::Engine> engine;

    explicit BossArena(int32_t stageIndex = 0) {
        Engine::Storage::SetDataFolder(folder.Path());
        Engine::Preferences::Reload();
        Core::RegisterGameScenes();
        engine = std::make_unique<Engine::Engine>(Engine::MakeHeadlessBackend());
        engine->Start({});
        Engine::SceneManager::SetLoadFrames(2);
        engine->Step(FRAME);
        auto stage =
            Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
        stage->isPlaying = true;
        stage->resetAbilities = true;
        stage->time = 0;
        stage->SetSelectedStageId(stageIndex);
        Core::GameController::LoadStage();
        for (int i = 0; i < 60 && UI::LoadingProgressReporter::Status() != "Ready"; ++i)
            engine->Step(FRAME);
        Testing::TakeFirstOffer([this] { engine->Step(FRAME); });
        Engine::Random::InitState(4);
        Core::StageController::Director()->Pause();
        Core::StageController::EnemiesSpawner()->KillEveryEnemy();
        Core::StageController::EnemiesSpawner()->IsBossfightActive = true;
        Core::PlayerBehavior::Player()->RecalculateMaxHP(1000);
        Core::PlayerBehavior::Player()->RecalculateDamageReduction(100);
        // The hero's own weapon would end the fight while it is measured.
        Core::PlayerBehavior::Player()->RecalculateDamage(0);
    }
    ~BossArena() {
        engine.reset();
        Engine::SceneManager::ClearBuild();
        Engine::Storage::SetDataFolder({});
        Engine::Preferences::Reload();
    }
    Core::Enemy::EnemyBehavior* Land(Core::Enemy::BossType type) {
        const Engine::Vector2 center = Core::StageController::FieldManager()->SpawnFence(type, {0, 1.5f});
        return Core::StageController::EnemiesSpawner()->SpawnBoss(type, center, nullptr);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine->Step(FRAME);
    }
};

void BM_CrabFightBusiestFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    BossArena arena;
    auto* crab = dynamic_cast<Core::Enemy::CrabBehavior*>(arena.Land(Core::Enemy::BossType::Crab));
    crab->StopAllRoutines();
    crab->StartRoutine(crab->SpikesAttack());
    // Into the last wave's star, the two before still standing.
    size_t most = 0;
    for (int i = 0; i < 5 * 60; ++i) {
        arena.engine->Step(FRAME);
        most = std::max(most, crab->Spikes().size());
        if (crab->Spikes().size() + 3 < most)
            break;
    }
    for (auto _ : state)
        arena.engine->Step(FRAME);
    state.counters["spikes"] = static_cast<double>(most);
}
BENCHMARK(BM_CrabFightBusiestFrame)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_MaskFightBusiestFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    BossArena arena;
    auto* mask = dynamic_cast<Core::Enemy::EnemyMaskBehavior*>(arena.Land(Core::Enemy::BossType::Mask));
    // The third hand leaves 1.4 s after the first, at the end of the first wait.
    arena.Steps(static_cast<int>((mask->attackCooldown + 1.45f) * 60));
    mask->WaveAttack();
    mask->WaveAttack();
    const size_t out = mask->Projectiles().size();
    for (auto _ : state)
        arena.engine->Step(FRAME);
    state.counters["minions"] = static_cast<double>(out);
}
BENCHMARK(BM_MaskFightBusiestFrame)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_MegaSlimeFightBusiestFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    BossArena arena;
    auto* slime =
        dynamic_cast<Core::Enemy::EnemyMegaSlimeBehavior*>(arena.Land(Core::Enemy::BossType::MegaSlime));
    for (int i = 0; i < 5 * 60 && slime->Swords().size() < 6; ++i)
        arena.engine->Step(FRAME);
    slime->StartRoutine(slime->SpawnWave());
    arena.engine->Step(FRAME);
    const size_t out = slime->Swords().size() + slime->WarningCircles().size();
    for (auto _ : state)
        arena.engine->Step(FRAME);
    state.counters["minions"] = static_cast<double>(out);
}
BENCHMARK(BM_MegaSlimeFightBusiestFrame)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_VoidFightBusiestFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    BossArena arena(1);
    // The void fights on the second stage, whose arena it needs.
    auto* boss = dynamic_cast<Core::Enemy::VoidBehavior*>(arena.Land(Core::Enemy::BossType::Void));
    if (!boss) {
        state.SkipWithError("no void arena on this stage");
        return;
    }
    // Into its charge: holes open, shades out, rings flying.
    for (int i = 0; i < 12 * 60 && !boss->IsCharging; ++i)
        arena.engine->Step(FRAME);
    arena.Steps(80);
    size_t out = boss->Shades().size() + boss->BlackHoles().size();
    for (const auto& hole : boss->BlackHoles())
        out += hole->Projectiles().size();
    for (auto _ : state)
        arena.engine->Step(FRAME);
    state.counters["minions"] = static_cast<double>(out);
}
BENCHMARK(BM_VoidFightBusiestFrame)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_QueenWaspFightBusiestFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    BossArena arena(2);
    auto* wasp = dynamic_cast<Core::Enemy::QueenWaspBehavior*>(arena.Land(Core::Enemy::BossType::QueenWasp));
    if (!wasp) {
        state.SkipWithError("no queen wasp arena on this stage");
        return;
    }
    // A whole mine phase's mines out, then into the next dashes.
    wasp->StopAllRoutines();
    for (int i = 0; i < 6; ++i)
        wasp->Shoot();
    arena.Steps(40);
    wasp->StartRoutine(wasp->Charge());
    arena.Steps(70);
    const size_t out = wasp->ActiveMines().size();
    for (auto _ : state)
        arena.engine->Step(FRAME);
    state.counters["mines"] = static_cast<double>(out);
}
BENCHMARK(BM_QueenWaspFightBusiestFrame)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_BellFightBusiestFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    BossArena arena(3);
    auto* bell = dynamic_cast<Core::Enemy::EnemyBellBehavior*>(arena.Land(Core::Enemy::BossType::Bell));
    if (!bell) {
        state.SkipWithError("no bell arena on this stage");
        return;
    }
    bell->StopAllRoutines();
    bell->StartRoutine(bell->OrbAttack());
    bell->StartRoutine(bell->SpikeAttack());
    arena.Steps(100);
    bell->StartRoutine(bell->BurstAttack());
    arena.Steps(80);
    const size_t out = bell->Projectiles().size() + bell->ShownExplosions();
    for (auto _ : state)
        arena.engine->Step(FRAME);
    state.counters["minions"] = static_cast<double>(out);
}
BENCHMARK(BM_BellFightBusiestFrame)->Unit(benchmark::kMicrosecond)->Iterations(30);

} // namespace
