/*
 * Plays the real run scene and checks how the session, its records and the relics act on it. The
 * fixture enters a run, takes the first weapon offer and configures a normal campaign; tests then
 * reconfigure the session, grant relics, or end the run by defeat, victory, revive or exit.
 * Results are read from three places: the live managers, the records in memory, and the save file
 * decoded from disk. Saves are written by a worker in real time, so a test that reads the file
 * first waits for the write to end.
 */
#include "abilities/AbilityManager.h"
#include "core/save/NameHash.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveStream.h"
#include "core/upgrades/UpgradeType.h"
#include "core/upgrades/UpgradesManager.h"
#include "enemies/elements/ComboResolver.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Button.h"
#include "meta/records/CodexSave.h"
#include "meta/records/DailyChallengeSave.h"
#include "meta/records/LifetimeStatsSave.h"
#include "meta/records/RunSessionSave.h"
#include "meta/relics/RelicsManager.h"
#include "meta/session/GameSessionManager.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/HealthbarBehavior.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "run/ui/PauseWindowBehavior.h"
#include "run/ui/RunResultsFormatter.h"
#include "run/ui/StageCompleteScreen.h"
#include "run/ui/StageFailedScreen.h"
#include "tests/support/RunSceneTest.h"
#include "tests/support/WeaponChoice.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace Quellhorn;
using Core::PlayerBehavior;
using Core::StageController;
using Meta::Session::DifficultyTier;
using Meta::Session::GameSessionManager;
using Meta::Session::RunMode;

namespace {

// The real run scene entered from the real main menu, with its session and relics managers, past
// the unarmed hero's weapon choice.
class RunSessionInRunTest : public Testing::RunSceneTest {
protected:
    void SetUp() override {
        RunSceneTest::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it has to be
        // asked for here before the scene is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Testing::TakeFirstOffer([this] { Step(); }));
        session = GameSessionManager::Instance();
        relics = Meta::Relics::RelicsManager::Instance();
        // The screen is inactive until a defeat, so the search has to include inactive objects;
        // the same goes for the other windows looked up below.
        failed = Engine::FindObjectOfType<Core::UI::StageFailedScreen>(true);
        ASSERT_TRUE(session && relics && failed);
        session->ConfigureCampaign(DifficultyTier::Normal);
    }

    // These accessors dereference the session's records, so they hold once SetUp has passed.
    Meta::Records::RunSessionSave& Run() const { return *session->RunSession(); }
    Meta::Records::LifetimeStatsSave& Lifetime() const { return *session->LifetimeStats(); }
    static std::shared_ptr<Core::StageSave> Record() {
        return Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    }
    void Grant(const char* relic) {
        // A failed assertion leaves this helper but not the test that called it, hence the relic's
        // name in the message.
        ASSERT_TRUE(relics->TryGrantRelic(relics->GetRelicById(relic))) << relic;
    }
    void Defeat() {
        // Announces the death directly, without damage, so a relic that revives on a deadly hit
        // plays no part.
        PlayerBehavior::Player()->onPlayerDied();
        Step();
    }
    // Steps frames until the save's worker write is over (it runs on real time, which the
    // test's frames hardly take).
    void FinishWrite() {
        // Whether a write is running can be asked of the concrete manager, not of the interface
        // the controller hands out.
        auto* saves = dynamic_cast<Core::Save::SaveManager*>(Core::GameController::SaveManager());
        ASSERT_NE(saves, nullptr);
        // A limit in real seconds keeps a write that does not end from hanging the test; the
        // assertion after the loop then reports it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (saves->IsSaving() && std::chrono::steady_clock::now() < deadline) {
            Step();
            // Steps alone pass too quickly, so the sleep gives the worker real time to finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(saves->IsSaving());
    }
    // The run record as the save file on disk holds it, once the running write is over.
    Meta::Records::RunSessionSave RunOnDisk() {
        FinishWrite();
        Meta::Records::RunSessionSave record;
        std::vector<uint8_t> bytes;
        std::vector<Core::Save::StoredCell> cells;
        std::string error;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Engine::Storage::ReadFile(folder.Path() / "game_save", bytes));
        EXPECT_TRUE(Core::Save::SaveStream::Read(bytes, cells, error)) << error;
        for (const Core::Save::StoredCell& cell : cells)
            if (cell.hash == Core::Save::NameHash(Meta::Records::RunSessionSave::SAVE_NAME) && cell.json) {
                EXPECT_TRUE(Engine::Json::FromText(*cell.json, record));
            }
        return record;
    }
    // Steps frames of 0.02 s until `done`, at most `limit` frames.
    template <class F> bool StepUntil(F done, int limit = 300) {
        // The default limit of 300 frames is six seconds of game time. The condition is asked once
        // more after the loop, so success in the last frame still counts, and it must bear being
        // called repeatedly.
        for (int i = 0; i < limit && !done(); ++i)
            Step();
        return done();
    }
    // A live enemy of the run's first wave, or null.
    static Core::Enemy::EnemyBehavior* AnEnemy() {
        for (Core::Enemy::EnemyBehavior* enemy : Engine::FindObjectsOfType<Core::Enemy::EnemyBehavior>())
            if (enemy->HP > 0)
                return enemy;
        return nullptr;
    }

    GameSessionManager* session = nullptr;
    Meta::Relics::RelicsManager* relics = nullptr;
    Core::UI::StageFailedScreen* failed = nullptr;
};

TEST_F(RunSessionInRunTest, EnemiesAreAsStrongAsTheRunsTierAndLoops) {
    // The unscaled stage values, from which each expectation is worked out. A health of 100 would
    // give 175 on Nightmare and 201.25 after one loop; damage has its own tier factor of 1.5 but
    // the same 1.15 for the loop.
    const float stageHp = StageController::Stage()->enemyHP;
    const float stageDamage = StageController::Stage()->enemyDamage;
    session->ConfigureEndless(DifficultyTier::Nightmare);
    EXPECT_FLOAT_EQ(StageController::ScaledEnemyHp(), stageHp * 1.75f);
    session->IncrementEndlessLoop();
    EXPECT_FLOAT_EQ(StageController::ScaledEnemyHp(), stageHp * 1.75f * 1.15f);
    EXPECT_FLOAT_EQ(StageController::ScaledEnemyDamage(), stageDamage * 1.5f * 1.15f);
    // Configuring a campaign drops the loop factor along with the old tier, leaving the plain
    // 0.75.
    session->ConfigureCampaign(DifficultyTier::Easy);
    EXPECT_FLOAT_EQ(StageController::ScaledEnemyHp(), stageHp * 0.75f);
}

TEST_F(RunSessionInRunTest, ARevivedRunsSaveHoldsItsContextAgain) {
    session->ConfigureEndless(DifficultyTier::Hard);
    // One loop is done, so that the count restored by the revive can be told from a fresh run's 0.
    session->IncrementEndlessLoop();
    Defeat();
    // The defeat's own write is over before the screen has faded.
    FinishWrite();
    EXPECT_FALSE(Run().HasSessionContext()) << "the defeat ends the run";
    EXPECT_EQ(Lifetime().EndlessLoopsBest(), 1);
    failed->freeReviveButton->onClick();
    // Time for the revive to let the game run again, as the time scale of 1 confirms.
    Wait(0.4);
    ASSERT_EQ(Engine::Time::timeScale(), 1);
    // The revive's own save must carry the context: a process that ends now continues this run.
    const Meta::Records::RunSessionSave onDisk = RunOnDisk();
    EXPECT_TRUE(onDisk.HasSessionContext());
    EXPECT_EQ(onDisk.SavedRunMode(), RunMode::Endless);
    EXPECT_EQ(onDisk.SavedDifficulty(), DifficultyTier::Hard);
    EXPECT_EQ(onDisk.SavedEndlessLoopCount(), 1);
    // The free button spends the ad revive, and the file must say so or a continued run would
    // offer it again.
    EXPECT_TRUE(onDisk.AdReviveUsed());
}

TEST_F(RunSessionInRunTest, AVictoryAndADefeatOfTheSameMomentCountAsOneEnd) {
    Engine::TimelinePlayer* director = StageController::Director();
    // Jumps to 0.05 s before the timeline's end, so the wait below passes it and brings on the
    // victory.
    director->SetTime(director->duration() - 0.05);
    Record()->enemiesKilled = 5;
    Wait(0.2);
    ASSERT_EQ(Engine::Time::timeScale(), 0) << "the victory";
    // The hero fell in the last moment; the defeat is announced on the stage-complete screen.
    Defeat();
    // The first ending settles the run: one completed, none failed, and the 5 kills added once
    // rather than again by the defeat.
    EXPECT_EQ(Lifetime().TotalRunsCompleted(), 1);
    EXPECT_EQ(Lifetime().TotalRunsFailed(), 0);
    EXPECT_EQ(Lifetime().TotalEnemiesKilled(), 5);
    EXPECT_FALSE(failed->gameObject().activeSelf());
    EXPECT_TRUE(Engine::FindObjectOfType<Core::UI::StageCompleteScreen>(true)->gameObject().activeSelf());
}

TEST_F(RunSessionInRunTest, AScoredDailyRunRecordsItsScoreAndARetryAfterItIsUnscored) {
    session->ConfigureDailyChallenge(true);
    Record()->enemiesKilled = 4;
    Record()->time = 20.5f;
    // Worked out from the same kills and time as the record, before the defeat, so the summary and
    // the stored best can both be held against it.
    const int32_t score = session->CalculateDailyScore(4, 20.5f, 0);
    EXPECT_NE(Core::UI::RunResultsFormatter::BuildSummary(false).find("\nScore: " + std::to_string(score)),
              std::string::npos);
    Defeat();
    EXPECT_TRUE(session->DailyChallenge()->HasScoredToday(GameSessionManager::GetUtcDateKey()));
    EXPECT_EQ(session->DailyChallenge()->TodayBestScore(), score);
    // Today's scored attempt is spent: the retry plays the day again, for no score.
    failed->retryButton->onClick();
    EXPECT_EQ(session->GetRunMode(), RunMode::DailyChallenge);
    EXPECT_FALSE(session->IsDailyScoredRun());
    EXPECT_TRUE(Run().HasSessionContext());
    EXPECT_FALSE(Run().SavedIsDailyScoredRun());
    ASSERT_TRUE(StepUntilReady());
    EXPECT_EQ(Core::UI::RunResultsFormatter::BuildSummary(false).find("Score:"), std::string::npos);
}

TEST_F(RunSessionInRunTest, TheSummaryNamesTheModeAndTierAndItsOwnLines) {
    // Kills and time live in the stage record, so setting them once serves each case below. 75
    // seconds are shown as 01:15.
    Record()->enemiesKilled = 12;
    Record()->time = 75;
    Run().SetComboBurstCount(3);
    struct Case {
        RunMode mode;
        bool victory;
        const char* expected;
    };
    // The bytes C2 B7 are the middle dot in UTF-8. After two loop increments a victory shows 3
    // loops cleared, since it counts the loop just won, while a defeat shows a best loop of 2. The
    // daily case shows Normal although the case before it was Hard.
    const Case cases[] = {
        {RunMode::Campaign, true, "Campaign \xC2\xB7 Hard\nKills: 12  Time: 01:15\nCombos: 3"},
        {RunMode::Endless, true,
         "Endless \xC2\xB7 Hard\nKills: 12  Time: 01:15\nCombos: 3\nLoops cleared: 3"},
        {RunMode::Endless, false, "Endless \xC2\xB7 Hard\nKills: 12  Time: 01:15\nCombos: 3\nBest loop: 2"},
        {RunMode::DailyChallenge, false, "DailyChallenge \xC2\xB7 Normal\nKills: 12  Time: 01:15\nCombos: 3"},
    };
    for (const Case& c : cases) {
        if (c.mode == RunMode::Campaign)
            session->ConfigureCampaign(DifficultyTier::Hard);
        else if (c.mode == RunMode::Endless) {
            session->ConfigureEndless(DifficultyTier::Hard);
            session->IncrementEndlessLoop();
            session->IncrementEndlessLoop();
        } else
            session->ConfigureDailyChallenge(false);
        // Set again after configuring, so the count is 3 whatever that call did to the run record.
        Run().SetComboBurstCount(3);
        EXPECT_EQ(Core::UI::RunResultsFormatter::BuildSummary(c.victory), c.expected);
    }
}

TEST_F(RunSessionInRunTest, AContinuedRunWhoseRecordSpentBothRevivesOffersNeither) {
    // The hero owns the upgrade revive, so a missing button can be put down to the record and not
    // to a lack of the upgrade.
    Core::GameController::UpgradesManager()->IncrementUpgradeLevel(Core::Upgrades::UpgradeType::Revive);
    Run().SetAdReviveUsed(true);
    Run().SetUpgradeReviveUsed(true);
    Defeat();
    EXPECT_FALSE(failed->reviveButton->gameObject().activeSelf());
    EXPECT_FALSE(failed->freeReviveButton->gameObject().activeSelf());
    // With both revives hidden the selection has to land on a button that is still there.
    EXPECT_EQ(Selected(), &failed->exitButton->gameObject());
    // A fresh run of the same process has both again, and the upgrade revive is written down.
    Run().ResetForNewRun(1);
    // Shows the screen directly instead of playing another defeat; it must read the record anew
    // each time it opens.
    failed->Show();
    ASSERT_TRUE(failed->reviveButton->gameObject().activeSelf());
    failed->reviveButton->onClick();
    // Each button marks its own revive, so spending the upgrade's leaves the ad's available.
    EXPECT_TRUE(Run().UpgradeReviveUsed());
    EXPECT_FALSE(Run().AdReviveUsed());
}

TEST_F(RunSessionInRunTest, ThePhoenixBringsTheHeroBackOnceAndTheNextFallIsADefeat) {
    Grant("phoenix_ash");
    PlayerBehavior* hero = PlayerBehavior::Player();
    // Far more than the hero's health, so the hit is deadly whatever the stats are.
    hero->TakeDamage(1e9f);
    EXPECT_TRUE(Run().PhoenixReviveUsed());
    EXPECT_TRUE(hero->IsInvincible());
    Wait(1);
    EXPECT_EQ(Engine::Time::timeScale(), 1) << "no defeat";
    EXPECT_GT(hero->healthbar->HP(), 0);
    // Two and a half seconds after the revive the protection has run out. Without this wait the
    // second blow would be absorbed and no defeat would follow.
    Wait(1.5);
    EXPECT_FALSE(hero->IsInvincible());
    hero->TakeDamage(1e9f);
    Wait(0.8);
    EXPECT_EQ(Engine::Time::timeScale(), 0) << "the second fall is the defeat";
    EXPECT_TRUE(failed->gameObject().activeSelf());
}

TEST_F(RunSessionInRunTest, RelicsChangeTheHerosStatsAsTheyAreGranted) {
    PlayerBehavior* hero = PlayerBehavior::Player();
    const float magnet = hero->MagnetRadiusSqr();
    const float maxHp = hero->healthbar->MaxHP();
    const float gold = hero->GoldMultiplier();
    const float cooldown = hero->CooldownMultiplier();
    Grant("magnet_heart");
    Grant("glass_soul");
    Grant("lucky_coin");
    // The value is a squared radius, so a radius three times as large shows up as a factor of 9.
    EXPECT_FLOAT_EQ(hero->MagnetRadiusSqr(), magnet * 9);
    EXPECT_FLOAT_EQ(hero->healthbar->MaxHP(), maxHp * 0.6f);
    EXPECT_FLOAT_EQ(hero->GoldMultiplier(), gold * 1.25f);
    // A stat that none of the three relics touches must stay exactly as it was.
    EXPECT_FLOAT_EQ(hero->CooldownMultiplier(), cooldown);
    // The next run starts without them.
    session->ConfigureCampaign(DifficultyTier::Normal);
    // The session has dropped the relics, but the hero holds modifiers of its own and has to be
    // told to read them again.
    hero->RefreshRelicModifiers();
    EXPECT_FLOAT_EQ(hero->MagnetRadiusSqr(), magnet);
}

TEST_F(RunSessionInRunTest, EnemiesTakeTheRelicsDamageAndCombosAreCounted) {
    ASSERT_TRUE(StepUntil([] { return AnEnemy() != nullptr; }));
    Core::Enemy::EnemyBehavior* enemy = AnEnemy();
    Grant("glass_soul");
    Grant("combo_lens");
    EXPECT_FLOAT_EQ(Gameplay::ComboResolver::GetComboDamageMultiplier(), 1.25f);
    // Enough health to outlive the hits, and a round number for the sum: 10 damage lands as 14
    // with the relics, leaving 986.
    enemy->HP = 1000;
    enemy->TakeDamage(10);
    EXPECT_FLOAT_EQ(enemy->HP, 986);
    EXPECT_FALSE(session->Codex()->HasDiscoveredFirstCombo());
    // Burn followed by Chill on the same enemy makes one combo. It is counted in the run record
    // and marks the first discovery in the codex.
    enemy->TakeDamage(1, Gameplay::ElementType::Burn, 5);
    enemy->TakeDamage(1, Gameplay::ElementType::Chill, 5);
    EXPECT_EQ(Run().ComboBurstCount(), 1);
    EXPECT_TRUE(session->Codex()->HasDiscoveredFirstCombo());
}

TEST_F(RunSessionInRunTest, TheLevelUpWindowSpendsTheRunsRerollsAndSlotsGrowWithRelics) {
    Core::Abilities::AbilityManager* manager = StageController::AbilityManager();
    // The manager works on the record's own choices object, so a reroll or banish spent in the
    // window is already in what gets saved.
    ASSERT_EQ(manager->runChoices, Run().Choices());
    EXPECT_EQ(Run().RerollsRemaining(), 1);
    const int passive = manager->PassiveAbilitiesCapacity();
    Grant("qh_core");
    EXPECT_EQ(manager->PassiveAbilitiesCapacity(), passive + 1);
    std::vector<Core::Abilities::AbilityData*> choices;
    ASSERT_TRUE(manager->TryRerollAbilityChoices(choices));
    EXPECT_EQ(Run().RerollsRemaining(), 0);
    // The single reroll is gone, so the second attempt is refused and the count stays at 0.
    EXPECT_FALSE(manager->TryRerollAbilityChoices(choices));
    ASSERT_TRUE(manager->TryBanishAbility(Core::AbilityType::SteelSword));
    EXPECT_TRUE(Run().BanishUsed());
}

TEST_F(RunSessionInRunTest, AnAbandonedRunIsNeitherWonNorLostAndIsNotOfferedAgain) {
    Record()->enemiesKilled = 9;
    auto* pause = Engine::FindObjectOfType<Core::UI::PauseWindowBehavior>(true);
    ASSERT_NE(pause, nullptr);
    pause->Open();
    pause->exitButton->onClick();
    // Losing the context is what keeps the run from being offered again; it happens within the
    // click.
    EXPECT_FALSE(Run().HasSessionContext());
    // The 9 kills are not added to the lifetime total, unlike those of a run that was won or lost.
    EXPECT_EQ(Lifetime().TotalEnemiesKilled(), 0);
    EXPECT_EQ(Lifetime().TotalRunsFailed() + Lifetime().TotalRunsCompleted(), 0);
    // Lets the scene change that the exit began run to its end before the fixture is torn down.
    ASSERT_TRUE(StepUntilReady());
}

TEST_F(RunSessionInRunTest, ALevelUpIsSavedBeforeItsCardIsPicked) {
    Core::StageController::ExperienceManager()->AddXP(1e3f);
    // At most 30 frames, or 0.6 s. The window is left open with no card picked, so what the file
    // holds was saved before any choice.
    ASSERT_TRUE(StepUntil([] { return Testing::AbilitiesWindow()->IsOpen(); }, 30));
    ASSERT_GE(Record()->xpLevel, 1);
    FinishWrite();
    std::vector<uint8_t> bytes;
    std::vector<Core::Save::StoredCell> cells;
    std::string error;
    ASSERT_TRUE(Engine::Storage::ReadFile(folder.Path() / "game_save", bytes));
    ASSERT_TRUE(Core::Save::SaveStream::Read(bytes, cells, error)) << error;
    Core::StageSave onDisk;
    // The same search by name hash as for the run record, here for the stage record with the level
    // in it.
    for (const Core::Save::StoredCell& cell : cells)
        if (cell.hash == Core::Save::NameHash(Core::StageSave::SAVE_NAME) && cell.json) {
            ASSERT_TRUE(Engine::Json::FromText(*cell.json, onDisk));
        }
    EXPECT_EQ(onDisk.xpLevel, Record()->xpLevel);
    // The run's context must be in the file as well, or the saved level could not be continued.
    EXPECT_TRUE(RunOnDisk().HasSessionContext());
}

} // namespace
