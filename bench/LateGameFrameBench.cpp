// The late-game frame at the enemy cap, in the real run scene: the scene the game builds, entered
// as the lobby enters it, on a headless engine. A designer's preset starts the run late on the
// first stage with late ability levels; the spawner is then filled to its cap by the stage's own
// waves running at that moment, the hero walks a square, and drops lie around him. Each
// benchmark reports the whole frame's mean and 99th percentile, the mean of each frame step, and
// the allocations per warm frame, counted by this program's own global allocator.
//
// Two loadouts: "Late" (the starting weapons, the boomerang and the flying dagger at their last
// levels with the passives that multiply projectiles: many shots on the field), and "Shipped"
// (the scepter, the sacred blade, the recoiler, the twin daggers and five passives at their last
// levels: few shots, many hits and kills). Each runs at 300, 1,000, 3,000 and 10,000 enemies (the
// cap raised for the last).
//
// QH_BENCH_FRAMES sets the frames measured (360 by default); QH_BENCH_TRACE_ALLOCATIONS=N prints
// the call stacks of the first N allocations made inside measured frames.
//
// A last benchmark plays the Late run at the cap for QH_BENCH_MINUTES of game time (3 by default),
// its timeline taken back before the stage's last boss, and reports the resident memory after the
// first minute and at the end: it must stay flat. After 1, 2, 4, 8... minutes it prints each
// pool's size against the most of its objects seen active at once; with QH_BENCH_TRACK_SITES set,
// also the call stacks holding the most bytes made since the first minute.

#include "abilities/AbilityType.h"
#include "bench/AllocationCounter.h"
#include "enemies/enemy/EnemiesDatabase.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "enemies/waves/WaveClips.h"
#include "enemies/waves/WaveTrack.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/UiSystem.h"
#include "run/drops/DropBehavior.h"
#include "run/drops/DropManager.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/HealthbarBehavior.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/stage/PresetData.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/TextIndicatorBehavior.h"
#include "run/ui/WorldSpaceTextManager.h"
#include "scenes/GameScenes.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

// ---- The run ----

namespace {

using namespace Quellhorn;
using Core::AbilityType;
using Engine::Key;

enum class Loadout { Late, Shipped };

Core::PresetData PresetOf(Loadout loadout) {
    Core::PresetData preset;
    // Late on the first stage, where five waves run at once and no boss is due.
    preset.startTime = 460;
    preset.xpLevel = 40;
    auto add = [&](AbilityType type, int level) { preset.abilities.push_back({type, level}); };
    if (loadout == Loadout::Late) {
        add(AbilityType::WoodenWand, 4);
        add(AbilityType::SteelSword, 4);
        add(AbilityType::Boomerang, 4);
        add(AbilityType::FlyingDagger, 4);
        add(AbilityType::Cooldown, 4);
        add(AbilityType::Duration, 4);
        add(AbilityType::Size, 4);
        add(AbilityType::ProjectileSpeed, 4);
        add(AbilityType::Damage, 4);
    } else {
        add(AbilityType::AncientScepter, 2);
        add(AbilityType::SacredBlade, 2);
        add(AbilityType::Recoiler, 2);
        add(AbilityType::TwinDagger, 2);
        add(AbilityType::Damage, 4);
        add(AbilityType::Cooldown, 4);
        add(AbilityType::Size, 4);
        add(AbilityType::Duration, 4);
        add(AbilityType::Magnet, 4);
    }
    return preset;
}

// The run scene with the spawner at `enemies`, between measured frames kept as the load asks.
class LateRun {
public:
    static constexpr double FrameSeconds = 1.0 / 120;
    static constexpr int Drops = 1500;
    static constexpr int WarmFrames = 1800;
    static constexpr float DropChanceScale = 0.003f;
    // The first stage's last boss clip starts at 570 s.
    static constexpr double LastQuietSecond = 560;

    LateRun(Loadout loadout, int enemyCount) : enemies(enemyCount), preset(PresetOf(loadout)) {
        Engine::Storage::SetDataFolder(folder.Path());
        Engine::Preferences::Reload();
        Core::RegisterGameScenes();
        engine = std::make_unique<Engine::Engine>(Engine::MakeHeadlessBackend());
        engine->Start();
        Engine::SceneManager::SetLoadFrames(2);
        engine->Step(FrameSeconds);
        devices = std::make_unique<Engine::VirtualDevices>();
        std::shared_ptr<Core::StageSave> stage =
            Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
        stage->isPlaying = true;
        stage->resetAbilities = true;
        stage->time = 0;
        // The preset is set between the scene's creation and its controller's start. Kills
        // drop about a three-hundredth as often as the catalogue says, and the bench keeps the drops
        // lying around at the load it measures: at hundreds of kills a second the field would
        // otherwise fill with tens of thousands of gems no hero walks over (at a thirtieth they
        // still piled up from 1,500 to 4,500 within a minute, growing their pools every few frames).
        Engine::SceneManager::sceneLoaded().Add([this](Engine::Scene&, Engine::LoadSceneMode) {
            if (Core::StageController* controller = Core::StageController::instance())
                controller->testingPreset = preset;
            if (Core::Enemy::EnemiesSpawner* made = Core::StageController::EnemiesSpawner();
                made && made->database) {
                auto rarer = std::make_shared<Core::Enemy::EnemiesDatabase>(*made->database);
                for (Core::Enemy::EnemyData& kind : rarer->enemies)
                    for (Core::Enemy::EnemyDropData& drop : kind.enemyDrop)
                        drop.chance *= DropChanceScale;
                made->database = rarer;
            }
        });
        Core::GameController::LoadStage();
        for (int i = 0; i < 60 && !Core::StageController::EnemiesSpawner(); ++i)
            engine->Step(FrameSeconds);
        engine->StepFrames(10, FrameSeconds);
        spawner = Core::StageController::EnemiesSpawner();
        hero = Core::PlayerBehavior::Player();
        if (!spawner || !hero) {
            ready = false;
            return;
        }
        spawner->enemiesCap = enemies;
        // The hero neither dies nor levels up: the frame stays the late frame.
        if (auto* bar = hero->gameObject().GetComponentInChildren<Core::HealthbarBehavior>(true))
            bar->Init(1e12f);
        KeepLoad();
        Fill();
        // Warm: the crowd packs around the hero, pools and lists reach their sizes.
        for (int i = 0; i < WarmFrames; ++i)
            Frame();
    }

    ~LateRun() {
        devices.reset();
        engine.reset();
        Engine::SceneManager::ClearBuild();
        Engine::Storage::SetDataFolder({});
        Engine::Preferences::Reload();
    }

    bool ready = true;

    // One frame: the walk's keys, the load kept, then the engine's frame.
    void Frame() {
        Walk();
        KeepLoad();
        if (spawner->AliveCount() < enemies * 9 / 10)
            Fill();
        engine->Step(FrameSeconds);
        ++frame;
    }
    // The frame's engine step alone, for measuring; `Prepare` before it.
    void Prepare() {
        Walk();
        KeepLoad();
        if (spawner->AliveCount() < enemies * 9 / 10)
            Fill();
    }
    void Step() {
        engine->Step(FrameSeconds);
        ++frame;
    }

    Engine::Engine& TheEngine() { return *engine; }
    // The live enemies within `radius` of the hero.
    int EnemiesNearHero(float radius) const {
        const Engine::Vector2 center(hero->transform().position());
        int near = 0;
        for (int i = 0; i < spawner->AliveCount(); ++i)
            if (const auto* enemy = spawner->EnemyAt(i))
                near += (Engine::Vector2(enemy->transform().position()) - center).Magnitude() <= radius;
        return near;
    }
    Core::Enemy::EnemiesSpawner& Spawner() { return *spawner; }
    // Takes the stage's timeline back to the preset's moment before its last boss is due, so a
    // long run keeps the same waves (and the stage never ends).
    void KeepTimelineLate() {
        Engine::TimelinePlayer* director = Core::StageController::Director();
        if (director && director->time() > LastQuietSecond)
            director->SetTime(preset.startTime);
    }

private:
    // The waves running at the preset's moment, each asked in turn for a group until the cap.
    void Fill() {
        Engine::TimelinePlayer* director = Core::StageController::Director();
        if (!director || !director->asset())
            return;
        std::vector<Core::Enemy::WaveAsset*> waves;
        for (Engine::TimelineTrack& track : director->asset()->tracks)
            if (auto* waveTrack = dynamic_cast<Core::Enemy::WaveTrack*>(track.record.get()))
                for (Engine::TimelineClip& clip : track.clips)
                    if (auto* wave = dynamic_cast<Core::Enemy::WaveAsset*>(clip.record.get());
                        wave && clip.start <= director->time() && director->time() < clip.end()) {
                        wave->enemyType = waveTrack->enemyType;
                        waves.push_back(wave);
                    }
        if (waves.empty())
            return;
        for (size_t i = 0; spawner->AliveCount() < enemies && i < 1000; ++i) {
            Core::Enemy::WaveAsset& wave = *waves[i % waves.size()];
            auto changes = std::make_shared<const Core::Enemy::WaveOverride>(wave.waveOverride);
            if (spawner->Spawn(wave.enemyType, changes, wave.circularSpawn, 50, nullptr) == 0 &&
                i > waves.size())
                break;
        }
    }

    // A square walk: three seconds on each side.
    void Walk() {
        static constexpr Key keys[] = {Key::D, Key::W, Key::A, Key::S};
        int side = static_cast<int>(frame / 360) % 4;
        if (side == heldSide)
            return;
        if (heldSide >= 0)
            devices->keyboard.Release(keys[heldSide]);
        devices->keyboard.Press(keys[side]);
        heldSide = side;
    }

    // Drops lie around the hero, out of his magnet's reach, as many as the load.
    void KeepLoad() {
        if (Core::ExperienceManager* experience = Core::StageController::ExperienceManager())
            experience->SetTargetXP(std::numeric_limits<float>::max());
        Core::DropManager* drops = Core::StageController::DropManager();
        if (!drops)
            return;
        const Engine::Vector3 center = hero->transform().position();
        for (int i = drops->ActiveCount(); i < Drops; ++i) {
            float angle = Engine::Random::Range(0.0f, 6.2831853f);
            float distance = Engine::Random::Range(6.0f, 14.0f);
            drops->Drop(i % 7 == 0 ? Core::Drop::DropType::Coin : Core::Drop::DropType::SmallGem,
                        center + Engine::Vector3{std::cos(angle) * distance, std::sin(angle) * distance, 0});
        }
    }

    int enemies;
    Core::PresetData preset;
    Testing::TempFolder folder;
    std::unique_ptr<Engine::Engine> engine;
    std::unique_ptr<Engine::VirtualDevices> devices;
    Core::Enemy::EnemiesSpawner* spawner = nullptr;
    Core::PlayerBehavior* hero = nullptr;
    int64_t frame = 0;
    int heldSide = -1;
};

int FramesToMeasure() {
    const char* text = std::getenv("QH_BENCH_FRAMES");
    int frames = text ? std::atoi(text) : 360;
    return frames > 0 ? frames : 360;
}

void BM_LateGameFrame(benchmark::State& state, Loadout loadout) {
    Engine::LogCapture quiet;
    const int enemies = static_cast<int>(state.range(0));
    LateRun run(loadout, enemies);
    if (!run.ready) {
        state.SkipWithError("the run scene did not start");
        return;
    }
    const char* traces = std::getenv("QH_BENCH_TRACE_ALLOCATIONS");
    if (traces)
        Bench::TraceAllocations(false, std::atoi(traces));
    constexpr size_t StepCount = static_cast<size_t>(Engine::FrameStep::Count);
    std::vector<double> frameSeconds;
    frameSeconds.reserve(static_cast<size_t>(FramesToMeasure()) + 1);
    std::array<double, StepCount> stepTotals{};
    std::vector<std::array<double, StepCount>> frameSteps; // per frame, for the slowest frames' split
    frameSteps.reserve(frameSeconds.capacity());
    // The fixed step's seconds on the frames that ran a physics step (every other frame at
    // 120 fps with a 60 Hz step): the frames that set the whole frame's p99.
    std::vector<double> steppingFixedSeconds;
    steppingFixedSeconds.reserve(frameSeconds.capacity());
    int64_t allocations = 0;
    int allocatingFrames = 0; // frames with any allocation: pools growing by a chunk allocate in few
    double alive = 0, drops = 0, numbers = 0;
    run.TheEngine().SetMeasureSteps(true);
    for (auto _ : state) {
        run.Prepare();
        if (traces)
            Bench::TraceAllocations(true, -1);
        const int64_t allocationsBefore = Bench::AllocationCount();
        const float fixedClockBefore = Engine::Time::fixedTime();
        auto begin = std::chrono::steady_clock::now();
        run.Step();
        auto end = std::chrono::steady_clock::now();
        allocations += Bench::AllocationCount() - allocationsBefore;
        allocatingFrames += Bench::AllocationCount() != allocationsBefore;
        if (traces)
            Bench::TraceAllocations(false, -1);
        double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        frameSeconds.push_back(seconds);
        for (size_t s = 0; s < StepCount; ++s)
            stepTotals[s] += run.TheEngine().stepSeconds()[s];
        frameSteps.push_back(run.TheEngine().stepSeconds());
        if (Engine::Time::fixedTime() != fixedClockBefore)
            steppingFixedSeconds.push_back(
                run.TheEngine().stepSeconds()[static_cast<size_t>(Engine::FrameStep::FixedSteps)]);
        alive += run.Spawner().AliveCount();
        if (Core::DropManager* manager = Core::StageController::DropManager())
            drops += manager->ActiveCount();
        if (Core::UI::WorldSpaceTextManager* text = Core::StageController::WorldSpaceTextManager())
            numbers += text->ActiveCount();
    }
    run.TheEngine().SetMeasureSteps(false);
    state.counters["near_hero"] = run.EnemiesNearHero(3);
    const double frames = static_cast<double>(frameSeconds.size());
    if (frames == 0)
        return;
    std::vector<double> sorted = frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double s : frameSeconds)
        mean += s;
    mean /= frames;
    size_t p99 = std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(0.99 * frames)) - 1);
    state.counters["mean_ms"] = mean * 1e3;
    state.counters["p99_ms"] = sorted[p99] * 1e3;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocating_frames"] = allocatingFrames / frames;
    state.counters["enemies"] = alive / frames;
    state.counters["drops"] = drops / frames;
    state.counters["numbers"] = numbers / frames;
    for (size_t s = 0; s < StepCount; ++s)
        state.counters[std::string(Engine::FrameStepName(static_cast<Engine::FrameStep>(s))) + "_ms"] =
            stepTotals[s] / frames * 1e3;
    // The split of the slowest hundredth of frames: what sets the p99.
    std::vector<size_t> slowest(frameSeconds.size());
    for (size_t i = 0; i < slowest.size(); ++i)
        slowest[i] = i;
    const size_t slowCount = std::max<size_t>(1, slowest.size() / 100);
    std::partial_sort(slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(slowCount),
                      slowest.end(), [&](size_t a, size_t b) { return frameSeconds[a] > frameSeconds[b]; });
    for (size_t s = 0; s < StepCount; ++s) {
        double total = 0;
        for (size_t k = 0; k < slowCount; ++k)
            total += frameSteps[slowest[k]][s];
        state.counters[std::string("slow_") + Engine::FrameStepName(static_cast<Engine::FrameStep>(s)) + "_ms"] =
            total / static_cast<double>(slowCount) * 1e3;
    }
    if (!steppingFixedSeconds.empty()) {
        std::sort(steppingFixedSeconds.begin(), steppingFixedSeconds.end());
        const double stepping = static_cast<double>(steppingFixedSeconds.size());
        double steppingMean = 0;
        for (double s : steppingFixedSeconds)
            steppingMean += s;
        size_t steppingP99 = std::min(steppingFixedSeconds.size() - 1,
                                      static_cast<size_t>(std::ceil(0.99 * stepping)) - 1);
        state.counters["fixed_on_step_ms"] = steppingMean / stepping * 1e3;
        state.counters["fixed_p99_ms"] = steppingFixedSeconds[steppingP99] * 1e3;
    }
}

// The process's resident memory in megabytes, as the kernel counts it.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long total = 0, resident = 0;
    statm >> total >> resident;
    return static_cast<double>(resident) * 4096 / (1024 * 1024);
}

// The heap's bytes in use, in megabytes: unlike the resident size, it falls when memory is freed.
double HeapMegabytes() {
    return static_cast<double>(mallinfo2().uordblks) / (1024 * 1024);
}

// The drops lying on the field now.
double ActiveDrops() {
    const Core::DropManager* drops = Core::StageController::DropManager();
    return drops ? drops->ActiveCount() : 0;
}

// The pooled objects of kind T the scene holds, against the most of them seen active at once: a
// pool that makes more than it ever hands out at once keeps growing while copies lie free.
// Counted per object name, which is the template's: each template has its own pool.
template <class T> struct KeptObjects {
    const char* kind;
    std::map<std::string, size_t> mostActive{};

    void Sample() {
        std::map<std::string, size_t> active;
        for (T* one : Engine::FindObjectsOfType<T>(true))
            active[std::string(one->gameObject().name())] += one->gameObject().activeSelf();
        for (const auto& [name, count] : active)
            mostActive[name] = std::max(mostActive[name], count);
    }
    void Print() const {
        std::map<std::string, size_t> made;
        for (T* one : Engine::FindObjectsOfType<T>(true))
            ++made[std::string(one->gameObject().name())];
        for (const auto& [name, count] : made) {
            auto most = mostActive.find(name);
            std::fprintf(stderr, "%s '%s': %zu made, most active at once %zu\n", kind, name.c_str(), count,
                         most == mostActive.end() ? 0 : most->second);
        }
    }
};

// Enemies shown but not among the spawner's living: the dying ones while they dissolve, and any
// that never go back to their pool.
int EnemiesOutsideSpawner(Core::Enemy::EnemiesSpawner& spawner) {
    std::vector<const Core::Enemy::EnemyBehavior*> living;
    for (int i = 0; i < spawner.AliveCount(); ++i)
        living.push_back(spawner.EnemyAt(i));
    std::sort(living.begin(), living.end());
    int outside = 0;
    for (const Core::Enemy::EnemyBehavior* enemy :
         Engine::FindObjectsOfType<Core::Enemy::EnemyBehavior>(false))
        outside += !std::binary_search(living.begin(), living.end(), enemy);
    return outside;
}

void BM_LateGameMemory(benchmark::State& state) {
    Engine::LogCapture quiet;
    const char* text = std::getenv("QH_BENCH_MINUTES");
    const int minutes = std::max(2, text ? std::atoi(text) : 3);
    constexpr int FramesPerMinute = static_cast<int>(60 / LateRun::FrameSeconds);
    for (auto _ : state) {
        LateRun run(Loadout::Late, static_cast<int>(state.range(0)));
        if (!run.ready) {
            state.SkipWithError("the run scene did not start");
            return;
        }
        // Nobody walks over the kills' drops: a magnet's sweep now and then keeps their number
        // at the load's, so that what is measured is the game's own keep, not the field filling.
        KeptObjects<Core::Enemy::EnemyBehavior> enemies{"enemies", {}};
        KeptObjects<Core::UI::TextIndicatorBehavior> numbers{"damage numbers", {}};
        KeptObjects<Core::Enemy::SimpleEnemyProjectileBehavior> shots{"enemy shots", {}};
        KeptObjects<Core::Drop::DropBehavior> lying{"drops", {}};
        auto play = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                if (i % 30 == 0) {
                    enemies.Sample();
                    numbers.Sample();
                    shots.Sample();
                    lying.Sample();
                }
                run.KeepTimelineLate();
                if (Core::DropManager* drops = Core::StageController::DropManager();
                    drops && drops->ActiveCount() > 2 * LateRun::Drops)
                    drops->PickUpAll();
                run.Frame();
            }
        };
        // Resident and heap sizes after 1, 2, 4, 8... minutes of game time, and at the end.
        double afterFirstMinute = 0, heapAfterFirstMinute = 0, dropsAfterFirstMinute = 0;
        for (int played = 0, mark = 1; played < minutes;) {
            const int next = std::min(mark, minutes);
            play((next - played) * FramesPerMinute);
            played = next;
            const std::string at = std::to_string(played);
            state.counters["rss_" + at + "min_mb"] = ResidentMegabytes();
            state.counters["heap_" + at + "min_mb"] = HeapMegabytes();
            std::fprintf(stderr, "==== after minute %d: resident %.1f MB, heap %.1f MB\n", played,
                         ResidentMegabytes(), HeapMegabytes());
            enemies.Print();
            std::fprintf(stderr, "enemies shown outside the spawner's list: %d\n",
                         EnemiesOutsideSpawner(run.Spawner()));
            numbers.Print();
            shots.Print();
            lying.Print();
            if (Bench::TrackingSites()) {
                Bench::PrintSites(("after minute " + at).c_str(), 60);
                Bench::RecordSites(true);
            }
            if (played == 1) {
                afterFirstMinute = ResidentMegabytes();
                heapAfterFirstMinute = HeapMegabytes();
                dropsAfterFirstMinute = ActiveDrops();
            }
            mark *= 2;
        }
        Bench::RecordSites(false);
        const double atEnd = ResidentMegabytes();
        state.counters["minutes"] = minutes;
        state.counters["rss_first_minute_mb"] = afterFirstMinute;
        state.counters["rss_end_mb"] = atEnd;
        state.counters["growth_mb_per_minute"] = (atEnd - afterFirstMinute) / (minutes - 1);
        state.counters["drops_first_minute"] = dropsAfterFirstMinute;
        state.counters["drops_end"] = ActiveDrops();
        state.counters["heap_first_minute_mb"] = heapAfterFirstMinute;
        state.counters["heap_end_mb"] = HeapMegabytes();
        state.counters["log_messages"] = static_cast<double>(quiet.Entries().size());
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000);
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(FramesToMeasure());
}

BENCHMARK_CAPTURE(BM_LateGameFrame, Late, Loadout::Late)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_LateGameFrame, Shipped, Loadout::Shipped)->Apply(Sizes);
BENCHMARK(BM_LateGameMemory)->Arg(3000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
