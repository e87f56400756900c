/*
 * Plays runs through the session manager and checks what carries over from one stretch of play to
 * the next: loops of an endless timeline, a daily run continued after its process died, and a
 * defeat followed by a revive. A test configures the session, then calls StartConfiguredRun, which
 * resets the stage record and waits for the run scene. ShortTimelineTest puts another data folder
 * under the same steps so that a loop takes seconds. Results are read from the session, its
 * records, the stage record and, for the daily run, the file on disk.
 */
#include "abilities/AbilityManager.h"
#include "enemies/bosses/Boss.h"
#include "enemies/bosses/BossBehavior.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/Clock.h"
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Button.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "meta/records/LifetimeStatsSave.h"
#include "meta/records/RunSessionSave.h"
#include "meta/relics/RelicsManager.h"
#include "meta/session/GameSessionManager.h"
#include "meta/session/MidRunSaveController.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "run/ui/StageCompleteScreen.h"
#include "run/ui/StageFailedScreen.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace Quellhorn;
using Meta::Session::DifficultyTier;
using Meta::Session::GameSessionManager;
using Meta::Session::RunMode;

namespace {

// Asks for the instance on every call. The daily test replaces the engine halfway, so no reference
// from before that point may be kept.
GameSessionManager& Session() {
    return *GameSessionManager::Instance();
}

Meta::Records::RunSessionSave& RunRecord() {
    return *Session().RunSession();
}

// The game from its real main menu, with a run started as the lobby's mode buttons start one:
// the session configured first, then the run fields of "Stage" and the change to the run scene.
class RunSessionScenarioTest : public Testing::GameBuildTest {
protected:
    // The same waves, drops and level-ups on every run of a test.
    void SetUp() override {
        GameBuildTest::SetUp();
        Engine::Random::InitState(7);
    }
    // The game closes under the clock the test set, and the reset after it keeps that clock out of
    // the next test.
    void TearDown() override {
        GameBuildTest::TearDown();
        Engine::Clock::ResetSources();
    }

    // The session must be configured before this call. The zeroed record and the reset flag make a
    // new run rather than a continued one, and they let `enemiesKilled` count from 0, which the
    // revive test relies on.
    void StartConfiguredRun() {
        std::shared_ptr<Core::StageSave> stage = StageRecord();
        stage->SetIsPlaying(true);
        stage->SetResetStageData(true);
        stage->SetTime(0);
        stage->SetXPLEVEL(0);
        stage->SetXP(0);
        stage->SetEnemiesKilled(0);
        Core::GameController::LoadStage();
        ASSERT_TRUE(StepUntil(&Ready));
        ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
        ASSERT_TRUE(Core::StageController::IsLoaded());
    }

    void Seconds(double seconds) { engine->StepFrames(static_cast<int>(seconds * 60), 1.0 / 60); }

    // The hero falls; the defeat is announced half a second of real time later.
    void Defeat() {
        // The damage is meant to be larger than any health, but the hero must be open to it: after
        // a revive, wait until the invincibility is over.
        Core::PlayerBehavior::Player()->TakeDamage(1e9f);
        ASSERT_TRUE(StepUntil([] { return Engine::Time::timeScale() == 0; }, 120)) << "the defeat";
    }

    // The maximum health of the live enemies; all alike, since one kind fights.
    static std::vector<float> EnemyMaxHp() {
        // Values rather than enemies, so they can still be compared after the enemies are killed.
        // The list is empty when none is alive.
        std::vector<float> hp;
        for (Core::Enemy::EnemyBehavior* enemy : Engine::FindObjectsOfType<Core::Enemy::EnemyBehavior>())
            hp.push_back(enemy->MaxHP);
        return hp;
    }
};

// The shipped data with the first stage on a timeline of eight seconds: two pumpkins held on the
// field and the mask's fight from the second second.
class ShortTimelineTest : public RunSessionScenarioTest {
protected:
    // Has to agree with the JSON below, where the wave clip ends at 8; the test compares it with
    // the director's duration.
    static constexpr double LOOP_SECONDS = 8;

    void SetUp() override {
        // The entries are linked except stages.json, which is written anew, because writing
        // through a link would change the shipped file.
        const std::filesystem::path shipped = Engine::DataRecords::Folder();
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            if (entry.path().filename() != "stages.json")
                std::filesystem::create_symlink(entry.path(), data.Path() / entry.path().filename());
        std::ifstream in(shipped / "stages.json");
        std::stringstream stages;
        stages << in.rdbuf();
        std::string text = stages.str();
        const std::string meadow = "\"timelines/meadow.json\"";
        // The shipped text must contain this name: find would otherwise return npos and replace
        // would throw std::out_of_range.
        text.replace(text.find(meadow), meadow.size(), "\"short_timeline.json\"");
        std::ofstream(data.Path() / "stages.json") << text;
        // The wave fills all eight seconds, while the boss clip starts at 2. The time before that
        // belongs to the pumpkins alone, and the test takes their health then.
        std::ofstream(data.Path() / "short_timeline.json") << R"({
  "name": "short",
  "tracks": [
    {"kind": "WaveTrack", "name": "Hold: Pumpkin", "record": {"enemyType": 0}, "clips": [
      {"kind": "MaintainWave", "start": 0, "duration": 8, "record": {"circularSpawn": false, "enemiesCount": 2}}
    ]},
    {"kind": "BossTrack", "name": "Bosses", "record": {}, "clips": [
      {"kind": "Boss", "start": 2, "duration": 2, "record": {"bossType": 0, "bossUIWarningDuration": 1,
        "bossRedCircleSpawnDuration": 0.5, "bossRedCircleStayDuration": 0.5,
        "bossSpawnOffsetFromPlayer": {"x": 0, "y": 1.5}, "shouldSpawnChest": false}}
    ]}
  ]
})";
        // Set before the base class runs, whose SetUp starts the game and with it the reading of
        // the data.
        Engine::DataRecords::SetFolder(data.Path());
        RunSessionScenarioTest::SetUp();
    }
    void TearDown() override {
        RunSessionScenarioTest::TearDown();
        Engine::DataRecords::SetFolder({});
    }

    Testing::TempFolder data;
};

TEST_F(ShortTimelineTest, AnEndlessRunLoopsItsTimelineAgainstStrongerEnemies) {
    engine->StepFrames(10, 1.0 / 60);
    Session().ConfigureEndless(DifficultyTier::Normal);
    StartConfiguredRun();
    Engine::TimelinePlayer* director = Core::StageController::Director();
    ASSERT_DOUBLE_EQ(director->duration(), LOOP_SECONDS);
    auto* complete = Engine::FindObjectOfType<Core::UI::StageCompleteScreen>(true);
    ASSERT_NE(complete, nullptr);
    // One second in, ahead of the boss clip, the list holds pumpkins alone. This is the base for
    // both loops.
    Seconds(1);
    const std::vector<float> first = EnemyMaxHp();
    ASSERT_FALSE(first.empty());

    // Frames until `done`, taking any level-up's first card (the boss's gems bring some).
    const auto playUntil = [&](auto done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            // A closing window can still count as open; skipping it keeps a second card from being
            // taken out of the same offer.
            if (auto* window = Testing::AbilitiesWindow(); window && window->IsOpen() && !window->IsClosing())
                if (auto* card = Testing::FirstInCatalogue(*window))
                    card->OnAbilitySelected();
            engine->Step(1.0 / 60);
        }
        // Asked once more, so that a condition met by the last frame counts.
        return done();
    };
    // Every loop fights the mask again: it is struck down as soon as it lands.
    const auto fightTheBoss = [&] {
        // The last boss clip found is used, and the short timeline has one. A missing fight or a
        // wait of more than 600 frames gives false.
        Core::Enemy::BossBehavior* fight = nullptr;
        for (Engine::TimelineClip* clip :
             director->asset()->ClipsOf<Core::Enemy::BossTrack, Core::Enemy::Boss>())
            fight = static_cast<Core::Enemy::BossBehavior*>(director->BehaviourOf(*clip));
        if (!fight || !playUntil([fight] { return fight->Boss() != nullptr; }, 10 * 60))
            return false;
        fight->Boss()->TakeDamage(1e9f);
        return playUntil([fight] { return fight->CurrentState() == Core::Enemy::BossBehavior::State::Done; },
                         10 * 60);
    };
    ASSERT_TRUE(fightTheBoss()) << "the first loop's fight";

    for (int loop = 1; loop <= 2; ++loop) {
        SCOPED_TRACE(loop);
        ASSERT_TRUE(playUntil([loop] { return Session().EndlessLoopCount() == loop; },
                              static_cast<int>((LOOP_SECONDS + 10) * 60)))
            << "the timeline's end";
        // The timeline plays again from its start; no result screen, time runs on.
        EXPECT_LT(director->time(), 0.1);
        EXPECT_EQ(director->state(), Engine::PlayState::Playing);
        EXPECT_EQ(Engine::Time::timeScale(), 1);
        EXPECT_FALSE(complete->gameObject().activeSelf());
        EXPECT_TRUE(StageRecord()->isPlaying) << "an endless run never ends by its timeline";
        EXPECT_EQ(RunRecord().SavedEndlessLoopCount(), loop);
        EXPECT_EQ(Session().LifetimeStats()->EndlessLoopsBest(), loop);
        // The pumpkins the wave holds from now on are as strong as the loop makes them.
        Core::StageController::EnemiesSpawner()->KillEveryEnemy();
        // The kill above has removed the pumpkins of the loop before, which would keep their old
        // health. One second lets the wave refill ahead of the boss.
        Seconds(1);
        const std::vector<float> now = EnemyMaxHp();
        ASSERT_FALSE(now.empty());
        // Measured against the first loop, not the one before. With a base of 10 and a factor of
        // 1.5 for loop 2, the result would be 15 whatever loop 1 gave.
        for (float hp : now)
            EXPECT_FLOAT_EQ(hp, first.front() * GameSessionManager::EndlessFactor(loop));
        EXPECT_TRUE(fightTheBoss()) << "the loop fights its boss again";
    }
}

TEST_F(RunSessionScenarioTest, ADailyRunKilledAfterAMidRunSaveIsContinuedAsTheSameRun) {
    const auto day = std::chrono::sys_days{std::chrono::year{2026} / 12 / 20};
    // Noon on a fixed day for both halves of the test: the day cannot change between the run and
    // its continuation.
    Engine::Clock::SetUtcNowSource([day] { return Engine::Clock::TimePoint(day) + std::chrono::hours(12); });
    engine->StepFrames(10, 1.0 / 60);
    Session().ConfigureDailyChallenge(true);
    StartConfiguredRun();
    // The run is about what is saved, not about surviving half a minute with a starting weapon.
    Core::StageController::EnemiesSpawner()->enemiesCap = 0;
    Core::StageController::EnemiesSpawner()->KillEveryEnemy();
    // A chest's relic and a level-up, whose save is written before the card is picked.
    ASSERT_TRUE(Meta::Relics::RelicsManager::Instance()->TryGrantRandomRelic());
    Seconds(2);
    Core::StageController::ExperienceManager()->AddXP(1e3f);
    // Each level it brings offers its cards in turn.
    // The levels are offered one window after another: done once none has opened for half a second.
    int offers = 0;
    // `quiet` counts frames in a row without an open window, so a gap of 10 frames between two
    // offers is bridged and the count starts again at 0. The first window must open within 30
    // frames as well, or the loop ends with no offer taken.
    for (int frame = 0, quiet = 0; frame < 60 * 60 && quiet < 30; ++frame) {
        Core::Abilities::UI::AbilitiesWindowBehavior* window = Testing::AbilitiesWindow();
        quiet = window && window->IsOpen() ? 0 : quiet + 1;
        if (window && window->IsOpen() && !window->IsClosing()) {
            Core::Abilities::UI::AbilityCardBehavior* card = Testing::FirstInCatalogue(*window);
            ASSERT_NE(card, nullptr) << "a level-up's card";
            card->OnAbilitySelected();
            ++offers;
        }
        engine->Step(1.0 / 60);
    }
    ASSERT_GT(offers, 0) << "a level-up's card";
    ASSERT_FALSE(Testing::AbilitiesWindow()->IsOpen()) << "every level was picked";
    // The mid-run save every 30 s of real time: what the run holds as it starts is what the file
    // will hold.
    auto* saver = Engine::FindObjectOfType<Meta::Session::MidRunSaveController>();
    ASSERT_NE(saver, nullptr);
    float lastTimer = saver->Timer();
    ASSERT_TRUE(StepUntil(
        [&] {
            // The timer climbs between saves and drops when one is made, so 29.9 followed by 0
            // means saved. The values to compare are read right after that frame.
            const float timer = saver->Timer();
            const bool saved = timer < lastTimer;
            lastTimer = timer;
            return saved;
        },
        40 * 60))
        << "the mid-run save";
    const std::vector<std::string> relics = RunRecord().ActiveRelicIds();
    ASSERT_EQ(relics.size(), 1u);
    std::vector<std::string> modifiers;
    for (const auto& modifier : Session().ActiveModifiers())
        modifiers.push_back(modifier.Id);
    Core::Abilities::AbilityManager* abilities = Core::StageController::AbilityManager();
    std::vector<std::pair<Core::AbilityType, int>> owned;
    for (Core::AbilityType type : abilities->GetAquiredAbilityTypes())
        owned.emplace_back(type, abilities->GetAbilityLevel(type));
    ASSERT_GE(owned.size(), 1u);
    const int32_t level = StageRecord()->xpLevel;
    ASSERT_GE(level, 1);
    const float time = StageRecord()->time;
    ASSERT_GT(time, 10);
    // The file is polled because the write may finish after the frame that began it. With a time
    // of 31.2, a file at 30.5 is this save, and one at 3 is not.
    ASSERT_TRUE(StepUntil([this, time] {
        auto onDisk = StageOnDisk();
        return onDisk && onDisk->isPlaying && std::abs(onDisk->time - time) < 1.01f;
    })) << "the mid-run save on disk";
    std::vector<uint8_t> killed;
    ASSERT_TRUE(Engine::Storage::ReadFile(folder.Path() / "game_save", killed));

    // The process dies: nothing after the mid-run save reaches the file.
    devices.reset();
    // Closing the engine may write the save again. The bytes kept from the mid-run save are
    // therefore put back afterwards, before the second start reads them.
    engine.reset();
    ASSERT_TRUE(Engine::Storage::WriteFileAtomic(folder.Path() / "game_save", killed));
    // The scene list, the game's preparation and the preferences are reached without the engine
    // object, so replacing the engine is not enough: they are renewed here as a new process would.
    Engine::SceneManager::ClearBuild();
    PrepareGame(options);
    Engine::Preferences::Reload();
    engine = std::make_unique<Engine::Engine>(Engine::MakeHeadlessBackend());
    ASSERT_TRUE(engine->Start(options.scene));
    engine->StepFrames(3, 1.0 / 60);

    auto* lobby = Engine::FindObjectOfType<Meta::Lobby::LobbyWindowBehavior>();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(lobby->IsContinueOfferShown());
    // No virtual devices exist after the restart, so the button's handler is called directly.
    lobby->confirmButton->onClick();
    ASSERT_TRUE(StepUntil(&Ready));
    ASSERT_TRUE(Core::StageController::IsLoaded());
    engine->StepFrames(2, 1.0 / 60);

    EXPECT_EQ(Session().GetRunMode(), RunMode::DailyChallenge);
    EXPECT_EQ(Session().Difficulty(), DifficultyTier::Normal);
    EXPECT_TRUE(Session().IsDailyScoredRun());
    std::vector<std::string> modifiersNow;
    for (const auto& modifier : Session().ActiveModifiers())
        modifiersNow.push_back(modifier.Id);
    EXPECT_EQ(modifiersNow, modifiers);
    EXPECT_EQ(RunRecord().ActiveRelicIds(), relics);
    // Fetched again, because the old pointer belonged to the closed engine.
    abilities = Core::StageController::AbilityManager();
    std::vector<std::pair<Core::AbilityType, int>> ownedNow;
    for (Core::AbilityType type : abilities->GetAquiredAbilityTypes())
        ownedNow.emplace_back(type, abilities->GetAbilityLevel(type));
    EXPECT_EQ(ownedNow, owned);
    EXPECT_EQ(StageRecord()->xpLevel, level);
    // The file may lie a second away from `time`, and some frames have been played since.
    EXPECT_NEAR(Core::StageController::Director()->time(), time, 1.5);
}

TEST_F(RunSessionScenarioTest, ARevivedRunCreditsEachKillOnceAndCountsEachDefeat) {
    engine->StepFrames(10, 1.0 / 60);
    Session().ConfigureCampaign(DifficultyTier::Normal);
    StartConfiguredRun();
    const int32_t killedBefore = Session().LifetimeStats()->TotalEnemiesKilled();
    Seconds(3);
    Core::StageController::EnemiesSpawner()->KillEveryEnemy();
    const int32_t firstKills = StageRecord()->enemiesKilled;
    ASSERT_GT(firstKills, 0);
    Defeat();
    EXPECT_EQ(Session().LifetimeStats()->TotalEnemiesKilled(), killedBefore + firstKills);
    EXPECT_EQ(Session().LifetimeStats()->TotalRunsFailed(), 1);

    auto* failed = Engine::FindObjectOfType<Core::UI::StageFailedScreen>(true);
    ASSERT_NE(failed, nullptr);
    failed->freeReviveButton->onClick();
    ASSERT_TRUE(StepUntil([] { return Engine::Time::timeScale() == 1; }, 60)) << "the revive";
    EXPECT_TRUE(RunRecord().AdReviveUsed());
    EXPECT_TRUE(RunRecord().HasSessionContext()) << "the revived run is in progress again";
    // Past the revived hero's spell of invincibility.
    Seconds(4);
    Core::StageController::EnemiesSpawner()->KillEveryEnemy();
    const int32_t allKills = StageRecord()->enemiesKilled;
    ASSERT_GT(allKills, firstKills);
    Defeat();
    // The stage's counter runs on through the revive, and the second defeat must add just the new
    // kills: with 5 at first and 8 in all, the lifetime total is up by 8, not 13.
    EXPECT_EQ(Session().LifetimeStats()->TotalEnemiesKilled(), killedBefore + allKills);
    EXPECT_EQ(Session().LifetimeStats()->TotalRunsFailed(), 2);
    EXPECT_EQ(Session().LifetimeStats()->TotalRunsCompleted(), 0);
    EXPECT_FALSE(failed->freeReviveButton->gameObject().activeSelf()) << "the free revive is spent";
}

} // namespace
