/*
 * Checks the rules of the saved meta records and how they join a save file that does not have them
 * yet. The first tests work on bare record objects, without engine or file. The last one writes a
 * file with two cells, lets the managers load it, saves again and reads the result straight from
 * disk. It shows that absent records start at their defaults and that cells without a record bound
 * here survive a save.
 */
#include "core/save/NameHash.h"
#include "core/save/SaveStream.h"
#include "meta/records/CodexSave.h"
#include "meta/records/DailyChallengeSave.h"
#include "meta/records/LifetimeStatsSave.h"
#include "meta/records/RunSessionSave.h"
#include "meta/records/TalentTreeSave.h"
#include "meta/records/TutorialSave.h"
#include "meta/session/GameSessionManager.h"
#include "tests/support/SavedServiceTest.h"

#include <gtest/gtest.h>
#include <map>

using namespace Quellhorn;
using namespace Quellhorn::Meta::Records;
using Core::Save::NameHash;

namespace {

// Two bests are kept. On the first day 300 after 500 leaves the day's best at 500; on the next day
// 120 replaces it although it is lower, while the overall best stays at 500. Only the last scored
// date is remembered, so the first day no longer counts as scored.
TEST(MetaRecordsTest, ARecordedScoreOfANewDayReplacesTheDaysBestAndTheBestOnlyGrows) {
    DailyChallengeSave daily;
    EXPECT_FALSE(daily.HasScoredToday("20260101"));
    daily.RecordScore("20260101", 500);
    daily.RecordScore("20260101", 300);
    EXPECT_EQ(daily.TodayBestScore(), 500);
    daily.RecordScore("20260102", 120);
    EXPECT_EQ(daily.LastScoredDate(), "20260102");
    EXPECT_EQ(daily.TodayBestScore(), 120);
    EXPECT_EQ(daily.BestDailyScore(), 500);
    EXPECT_TRUE(daily.HasScoredToday("20260102"));
    EXPECT_FALSE(daily.HasScoredToday("20260101"));
}

TEST(MetaRecordsTest, ATalentUnlocksOnceForItsCost) {
    TalentTreeSave talents;
    talents.AddPoints(4);
    // A negative amount is ignored and takes nothing away: the balance is still 4 after the
    // refused unlock, which costs nothing either.
    talents.AddPoints(-10);
    EXPECT_FALSE(talents.TryUnlock("talent_passive", 5));
    EXPECT_EQ(talents.TalentPoints(), 4);
    EXPECT_TRUE(talents.TryUnlock("talent_reroll", 3));
    EXPECT_EQ(talents.TalentPoints(), 1);
    EXPECT_FALSE(talents.TryUnlock("talent_reroll", 3)) << "an unlocked talent";
    EXPECT_EQ(talents.TalentPoints(), 1);
    // A cost of 0 passes with any balance, and the unlocked ids are kept in the order of
    // unlocking.
    EXPECT_TRUE(talents.TryUnlock("talent_gold", 0)) << "free";
    EXPECT_EQ(talents.UnlockedNodeIds(), (std::vector<std::string>{"talent_reroll", "talent_gold"}));
}

TEST(MetaRecordsTest, DiscoveriesAndStatisticsCountOnlyWhatIsNew) {
    CodexSave codex;
    EXPECT_TRUE(codex.DiscoverRelic("qh_core"));
    EXPECT_FALSE(codex.DiscoverRelic("qh_core"));
    EXPECT_TRUE(codex.MarkFirstCombo());
    EXPECT_FALSE(codex.MarkFirstCombo());
    EXPECT_TRUE(codex.DiscoverEvolution("holy_wand"));
    LifetimeStatsSave lifetime;
    // Negative kills are dropped, so the total is 7 and not 2; the endless best likewise keeps 4
    // when 2 is offered.
    lifetime.AddKills(-5);
    lifetime.AddKills(7);
    lifetime.SetEndlessLoopsBest(4);
    lifetime.SetEndlessLoopsBest(2);
    EXPECT_EQ(lifetime.TotalEnemiesKilled(), 7);
    EXPECT_EQ(lifetime.EndlessLoopsBest(), 4);
    RunSessionSave run;
    // Takes the run's total so far and returns the part not handed out yet: 10 first, then 14 - 10
    // = 4, then 0. Asking twice with the same total therefore credits nothing twice.
    EXPECT_EQ(run.TakeUncreditedKills(10), 10);
    EXPECT_EQ(run.TakeUncreditedKills(14), 4);
    EXPECT_EQ(run.TakeUncreditedKills(14), 0);
}

// An older save, from before the meta records: its own cells only.
class OlderSaveTest : public Testing::DataFolderTest {};

TEST_F(OlderSaveTest, LoadsWithTheNewRecordsAtTheirDefaultsAndKeepsItsOwnCells) {
    const std::string stage = "{\"selectedStageId\":0,\"isPlaying\":true,\"time\":42.0}";
    Core::Save::SaveStreamImage image;
    // Cells are identified by the hash of their name, not by the name, so the lookups below hash
    // the names in the same way.
    image.cells = {{NameHash("Stage"), stage, true}, {NameHash("Audio"), "{\"soundVolume\":0.5}", true}};
    image.capacity = 2;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(Core::Save::SaveStream::Write(image, bytes, error)) << error;
    // Nothing below asks for a load by name, so the file has to be on disk before the managers are
    // created.
    ASSERT_TRUE(Engine::Storage::WriteFileAtomic(folder.Path() / "game_save", bytes));

    auto& saves = Engine::GameObject::Create("Save Manager").AddComponent<Core::Save::SaveManager>();
    auto& session = Engine::GameObject::Create("Game Session Manager").AddComponent<Meta::Session::GameSessionManager>();
    // Hands the session its five records; the checks that follow read them through it.
    session.BindSavesFromService();
    ASSERT_NE(session.RunSession(), nullptr);
    const RunSessionSave& run = *session.RunSession();
    EXPECT_EQ(run.RerollsRemaining(), 1);
    EXPECT_FALSE(run.HasSessionContext());
    EXPECT_TRUE(run.ActiveRelicIds().empty());
    EXPECT_EQ(session.LifetimeStats()->TotalEnemiesKilled(), 0);
    EXPECT_EQ(session.DailyChallenge()->LastScoredDate(), "");
    EXPECT_FALSE(session.Codex()->HasDiscoveredFirstCombo());
    EXPECT_EQ(session.TalentTree()->TalentPoints(), 0);
    // Without a context an interrupted run of an older save is a campaign run as it always was.
    EXPECT_FALSE(session.TryRestoreSessionFromSave());

    // The next save keeps the older cells as they were and adds the new records.
    saves.Save(false);
    // Reads the file itself instead of asking the manager, so what is checked is what was really
    // written.
    std::vector<Core::Save::StoredCell> cells;
    ASSERT_TRUE(Engine::Storage::ReadFile(folder.Path() / "game_save", bytes));
    ASSERT_TRUE(Core::Save::SaveStream::Read(bytes, cells, error)) << error;
    std::map<int32_t, std::string> jsonByHash;
    for (const Core::Save::StoredCell& cell : cells)
        jsonByHash[cell.hash] = cell.json.value_or("<null>");
    // Two older cells plus five new records. The size is taken before the lookup below, since
    // operator[] on a map inserts a missing key.
    EXPECT_EQ(jsonByHash.size(), 7u);
    EXPECT_EQ(jsonByHash[NameHash("Audio")], "{\"soundVolume\":0.5}");
    for (const char* name : {RunSessionSave::SAVE_NAME, LifetimeStatsSave::SAVE_NAME, DailyChallengeSave::SAVE_NAME,
                             CodexSave::SAVE_NAME, TalentTreeSave::SAVE_NAME})
        EXPECT_TRUE(jsonByHash.contains(NameHash(name))) << name;
}

} // namespace
