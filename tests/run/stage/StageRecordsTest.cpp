/*
 * Pins down when a stage counts as unlocked and how progress is kept and written. An unlock
 * condition is asked with a database, the stage's index in it and a StageSave, so the tests build
 * these three in memory and need no scene. Conditions are polymorphic and must come back from JSON
 * as the same kinds. A StageSave makes its stage entries on demand, and Flush has to run before
 * the save is turned into text for those entries to be written.
 */
#include "engine/Json.h"
#include "engine/Log.h"
#include "run/stage/StageSave.h"
#include "run/stage/StagesDatabase.h"

#include <gtest/gtest.h>
#include <set>

using namespace Quellhorn;
using namespace Quellhorn::Core;

namespace {

// An id is enough here, since the conditions and the save tell stages apart by it.
StageData Stage(const std::string& id) {
    StageData stage;
    stage.id = id;
    return stage;
}

// Three stages, "a" "b" "c", in play order.
StagesDatabase ThreeStages() {
    StagesDatabase database;
    database.stages = {Stage("a"), Stage("b"), Stage("c")};
    return database;
}

// The keys of a JSON object as the writer put them, in order.
std::vector<std::string> TopLevelKeys(const std::string& json) {
    // A string counts as a key when it closes at depth 1 and the next character after blanks is a
    // colon. For {"stages":[{"stageId":"a"}],"time":0} this gives "stages" and "time": "stageId"
    // closes at depth 3, and "a" is not followed by a colon.
    std::vector<std::string> keys;
    int depth = 0;
    bool inString = false;
    std::string current;
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        // This branch comes first so that brackets inside a string don't change the depth.
        if (inString) {
            if (c == '"') {
                inString = false;
                size_t next = json.find_first_not_of(" \n", i + 1);
                if (depth == 1 && next != std::string::npos && json[next] == ':')
                    keys.push_back(current);
            } else {
                current += c;
            }
        } else if (c == '"') {
            inString = true;
            current.clear();
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return keys;
}

} // namespace

TEST(StageUnlockConditionTest, EachKindAnswersAsItsRuleSays) {
    StagesDatabase database = ThreeStages();
    // Both helpers return the base pointer, so that every kind fits the same table column.
    auto all = [](std::vector<std::string> ids) {
        auto condition = std::make_shared<AllStagesCompletedCondition>();
        condition->stages = std::move(ids);
        return std::shared_ptr<StageUnlockCondition>(condition);
    };
    auto any = [](std::vector<std::string> ids) {
        auto condition = std::make_shared<AnyStageCompletedCondition>();
        condition->stages = std::move(ids);
        return std::shared_ptr<StageUnlockCondition>(condition);
    };
    // This condition has no list to fill in, so one object serves all of its rows.
    auto previous = std::make_shared<PreviousStageCompletedCondition>();
    struct Case {
        const char* name;
        std::shared_ptr<StageUnlockCondition> condition;
        // Counted from zero, so 2 is stage "c" and its previous stage is "b".
        int stageIndex;
        std::set<std::string> completed;
        bool met;
    };
    // An empty list meets "all" but not "any". An unknown or empty id counts as not completed: it
    // blocks "all", while "any" passes over it. An index past the list is refused even with every
    // stage completed, and the first stage needs no predecessor. Completing stages does not meet a
    // purchase condition.
    const Case cases[] = {
        {"all, empty list", all({}), 2, {}, true},
        {"all, every stage completed", all({"a", "b"}), 2, {"a", "b"}, true},
        {"all, one missing", all({"a", "b"}), 2, {"a"}, false},
        {"all, unknown stage", all({"a", "nowhere"}), 2, {"a"}, false},
        {"all, empty id", all({""}), 2, {"a"}, false},
        {"any, empty list", any({}), 2, {"a", "b"}, false},
        {"any, one completed", any({"a", "b"}), 2, {"b"}, true},
        {"any, none completed", any({"a", "b"}), 2, {"c"}, false},
        {"any, unknown and completed", any({"nowhere", "a"}), 2, {"a"}, true},
        {"always", std::make_shared<AlwaysUnlockedCondition>(), 1, {}, true},
        {"previous, first stage, empty save", previous, 0, {}, true},
        {"previous, previous completed", previous, 2, {"b"}, true},
        {"previous, previous not completed", previous, 2, {"a"}, false},
        {"previous, index past the list", previous, 9, {"a", "b", "c"}, false},
        {"purchased, everything completed",
         std::make_shared<PurchasedCondition>(),
         1,
         {"a", "b", "c"},
         false},
    };
    for (const Case& c : cases) {
        // Each case gets its own save, so completions don't leak from one row to the next.
        StageSave save;
        // The result of FindStage is dereferenced unchecked, so the completed column may name only
        // "a", "b" and "c". Unknown ids belong in the condition lists alone.
        for (const std::string& id : c.completed)
            save.CompleteStage(*database.FindStage(id));
        EXPECT_EQ(c.condition->IsMet(database, c.stageIndex, save), c.met) << c.name;
    }
}

TEST(StageUnlockConditionTest, ConditionsKeepTheirKindsThroughJsonAndUnknownKindsAreNeverMet) {
    StageData stage = Stage("d");
    auto any = std::make_shared<AnyStageCompletedCondition>();
    any->stages = {"a", "b"};
    auto purchase = std::make_shared<PurchasedCondition>();
    purchase->price = {"gold", 2500};
    // Three different kinds in a fixed order, so the read can be checked for both kind and
    // position. The purchase sits in the middle, which means GetPurchaseUnlockCondition has to
    // search past the first slot.
    stage.stageUnlockData.unlockConditions = {
        {any}, {purchase}, {std::make_shared<AlwaysUnlockedCondition>()}};

    StageData read;
    ASSERT_TRUE(Engine::Json::FromText(Engine::Json::ToText(stage), read));
    const auto& conditions = read.stageUnlockData.unlockConditions;
    ASSERT_EQ(conditions.size(), 3u);
    // The cast succeeds only if the reader built the concrete kind again, not just some condition.
    auto* readAny = dynamic_cast<AnyStageCompletedCondition*>(conditions[0].condition.get());
    ASSERT_NE(readAny, nullptr);
    EXPECT_EQ(readAny->stages, (std::vector<std::string>{"a", "b"}));
    ASSERT_NE(read.GetPurchaseUnlockCondition(), nullptr);
    EXPECT_EQ(read.GetPurchaseUnlockCondition()->price.amount, 2500);
    EXPECT_EQ(read.GetPurchaseUnlockCondition()->price.currencyId, "gold");
    EXPECT_NE(dynamic_cast<AlwaysUnlockedCondition*>(conditions[2].condition.get()), nullptr);

    // The capture must exist before the read, or the error would be missed.
    Engine::LogCapture log;
    StageUnlockData unknown;
    Engine::Json::FromText(R"({"unlockConditions": [{"type": "MoonIsFullCondition"}]})", unknown);
    // An unknown kind keeps its slot with a null condition, so code that walks the list has to
    // expect null, as GetPurchaseUnlockCondition does below.
    ASSERT_EQ(unknown.unlockConditions.size(), 1u);
    EXPECT_EQ(unknown.unlockConditions[0].condition, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "MoonIsFullCondition"));
    EXPECT_EQ(unknown.GetPurchaseUnlockCondition(), nullptr);
}

TEST(StagesDatabaseTest, TheShippedStagesCoverEveryKindWithDistinctUnlockRules) {
    Engine::LogCapture log;
    StagesDatabase database = StagesDatabase::Load();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    ASSERT_EQ(database.StagesCount(), 4);
    // Sets drop duplicates, so a size of 4 for four stages proves that no type or id occurs twice.
    std::set<StageType> types;
    std::set<std::string> ids, kinds;
    int withOwnMusic = 0;
    for (const StageData& stage : database.stages) {
        types.insert(stage.StageType());
        ids.insert(stage.Id());
        withOwnMusic += stage.UseCustomMusic() ? 1 : 0;
        // These two are assertions because the lines below, and the loop at the end of the test,
        // use slot 0 without checking it.
        ASSERT_EQ(stage.StageUnlockData().unlockConditions.size(), 1u) << stage.Id();
        ASSERT_NE(stage.StageUnlockData().unlockConditions[0].condition, nullptr) << stage.Id();
        kinds.insert(std::string(stage.StageUnlockData().unlockConditions[0].condition->TypeName()));
        EXPECT_FALSE(stage.StageFieldData().GetChunks().front().empty()) << stage.Id();
    }
    EXPECT_EQ(types.size(), 4u);
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(kinds, (std::set<std::string>{"AlwaysUnlockedCondition", "PreviousStageCompletedCondition",
                                            "PurchasedCondition", "AnyStageCompletedCondition"}));
    EXPECT_EQ(withOwnMusic, 1);
    // With four stages the valid indexes are 0 to 3, and one step past either end gives null.
    EXPECT_EQ(database.GetStage(4), nullptr);
    EXPECT_EQ(database.GetStage(-1), nullptr);

    // A fresh save opens only the first stage by its rules.
    StageSave save;
    std::vector<bool> open;
    for (int i = 0; i < database.StagesCount(); ++i) {
        const auto& slot = database.GetStage(i)->StageUnlockData().unlockConditions[0];
        open.push_back(slot.condition->IsMet(database, i, save));
    }
    EXPECT_EQ(open, (std::vector<bool>{true, false, false, false}));
}

TEST(StageSaveTest, StoresItsFieldsUnderTheirKeysInOrder) {
    StageSave save;
    save.UnlockStage(Stage("a"));
    // Flush brings the entry made by UnlockStage into the list that ToText writes.
    save.Flush();
    std::string json = Engine::Json::ToText(save);
    EXPECT_EQ(TopLevelKeys(json),
              (std::vector<std::string>{"stages", "maxReachedStageId", "selectedStageId", "isPlaying", "time",
                                        "resetAbilities", "xpLevel", "xp", "enemiesKilled", "loadedBefore",
                                        "levelUpPending"}));
    // Searching for the literal text also fixes the order of keys inside an entry, and shows that
    // unlocking touches neither the completion nor the attempts.
    EXPECT_NE(json.find(R"({"stageId":"a","isUnlocked":true,"isCompleted":false,"attemptsCount":0})"),
              std::string::npos)
        << json;
}

TEST(StageSaveTest, AQueryAddsTheStageEntryAndTheNextWriteHoldsIt) {
    StageSave save;
    save.Init();
    StageData fresh = Stage("fresh");
    // Even this question creates an entry, which starts out as not completed.
    EXPECT_FALSE(save.IsStageCompleted(fresh));
    EXPECT_EQ(save.Stages().size(), 1u);
    // Repeated queries find the same entry.
    EXPECT_EQ(save.GetStageAttempts(fresh), 0);
    save.IncrementStageAttempts(fresh);
    save.IncrementStageAttempts(fresh);
    save.CompleteStage(fresh);
    // Three changes to the same stage still share the one entry, as it is found by id.
    EXPECT_EQ(save.Stages().size(), 1u);

    save.Flush();
    StageSave read;
    ASSERT_TRUE(Engine::Json::FromText(Engine::Json::ToText(save), read));
    read.Init();
    EXPECT_TRUE(read.IsStageCompleted(fresh));
    // Completing a stage does not unlock it: the two flags are kept apart.
    EXPECT_FALSE(read.IsStageUnlocked(fresh));
    EXPECT_EQ(read.GetStageAttempts(fresh), 2);
}

TEST(StageSaveTest, AWriteBeforeAnyUseKeepsTheStoredEntries) {
    StageSave save;
    // The stored entry leaves out some of its fields, and the read still succeeds.
    ASSERT_TRUE(Engine::Json::FromText(R"({"stages":[{"stageId":"a","isCompleted":true}]})", save));
    // Nothing has used the save yet, so its working list is not built. Flush must not replace the
    // stored entries with that empty list, or the player's progress would be lost.
    save.Flush();
    ASSERT_EQ(save.stages.size(), 1u);
    EXPECT_TRUE(save.stages[0].isCompleted);
    // First use builds the list from what was read.
    EXPECT_TRUE(save.IsStageCompleted(Stage("a")));
}

TEST(StageSaveTest, SelectingTheSameStageAgainStillTells) {
    StageSave save;
    std::vector<int32_t> told;
    save.onSelectedStageChanged.Add([&told](int32_t index) { told.push_back(index); });
    // Listeners are told on each call, not on each change, so they can't assume that the index
    // differs from the last one.
    save.SetSelectedStageId(2);
    save.SetSelectedStageId(2);
    EXPECT_EQ(told, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(save.SelectedStageId(), 2);
    EXPECT_FALSE(save.IsFirstStageSelected());
}
