/*
 * Checks how upgrade levels are stored, what the shipped level tables must contain, and how
 * UpgradesManager joins the two. The save tests go from JSON text to UpgradesSave and back, with
 * Init before the first read and Flush before the text is compared. The manager tests put levels
 * in the save and a small table in the manager, then ask for level and value. Level -1 stands for
 * not bought, so level 0 is already the first bought one.
 */
#include "core/upgrades/UpgradesManager.h"
#include "core/upgrades/UpgradesSave.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "tests/support/SavedServiceTest.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core::Upgrades;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// Each value becomes one level in the order given, so its index is its level number: {10, 20, 30}
// has value 20 at level 1. The default devStartLevel of -1 leaves saved levels as they are.
UpgradeData Upgrade(UpgradeType type, std::vector<float> values, int32_t devStartLevel = -1) {
    UpgradeData data;
    data.upgradeType = type;
    data.devStartLevel = devStartLevel;
    for (float value : values)
        data.levels.push_back({0, value, {"gold", 100}});
    return data;
}

TEST(UpgradesSaveTest, ATypeStoredTwiceReadsAsItsLargerLevelAndIsWrittenBackOnce) {
    UpgradesSave save;
    ASSERT_TRUE(Engine::Json::FromText("{\"savedUpgrades\":[{\"upgradeType\":1,\"level\":1},"
                                       "{\"upgradeType\":3,\"level\":0},{\"upgradeType\":1,\"level\":3}]}",
                                       save));
    save.Init();
    EXPECT_EQ(save.GetUpgradeLevel(UpgradeType::Health), 3);
    EXPECT_EQ(save.GetUpgradeLevel(UpgradeType::Damage), 0);
    EXPECT_EQ(save.GetUpgradeLevel(UpgradeType::Armor), -1);

    // Types set later follow the stored ones; a removed type is not written.
    save.SetUpgradeLevel(UpgradeType::Revive, 0);
    save.SetUpgradeLevel(UpgradeType::Armor, 2);
    save.RemoveUpgrade(UpgradeType::Damage);
    // Healing was never stored, so removing it must change nothing.
    save.RemoveUpgrade(UpgradeType::Healing);
    save.Flush();
    // Health keeps its place with the merged level 3, Damage is gone, and Revive (4) comes before
    // Armor (0) because new types follow in the order they were set, not by number.
    EXPECT_EQ(Engine::Json::ToText(save),
              "{\"savedUpgrades\":[{\"upgradeType\":1,\"level\":3},"
              "{\"upgradeType\":4,\"level\":0},{\"upgradeType\":0,\"level\":2}]}");

    save.Clear();
    save.Flush();
    EXPECT_EQ(Engine::Json::ToText(save), "{\"savedUpgrades\":[]}");
}

TEST(UpgradesDatabaseTest, TheShippedDatabaseHasALevelTableForEveryType) {
    // The capture has to exist before Load, or errors logged while loading would be missed.
    LogCapture capture;
    UpgradesDatabase database = UpgradesDatabase::Load();
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    for (UpgradeType type : {UpgradeType::Armor, UpgradeType::Health, UpgradeType::Healing,
                             UpgradeType::Damage, UpgradeType::Revive}) {
        SCOPED_TRACE(static_cast<int>(type));
        const UpgradeData* data = database.GetUpgrade(type);
        ASSERT_NE(data, nullptr);
        EXPECT_GT(data->LevelsCount(), 0);
        // Any level from 0 up would hand upgrades to players who never bought them.
        EXPECT_EQ(data->devStartLevel, -1);
        for (const UpgradeLevel& level : data->levels)
            EXPECT_GT(level.Price().Amount(), 0);
    }
}

// A save service whose "Upgrades Save" may already hold levels, and the upgrades manager woken on it.
class UpgradesManagerTest : public Testing::SavedServiceTest {
protected:
    // The stored list replaces whatever the save held, so a call without it starts with nothing
    // bought. The save is filled before the manager is added, so that the manager wakes on those
    // levels. The lambda holds upgrades by reference and therefore has to run before this method
    // returns.
    UpgradesManager& MakeManager(std::vector<UpgradeData> upgrades, std::vector<UpgradeSave> stored = {}) {
        saves->GetSave<UpgradesSave>(UpgradesSave::SAVE_NAME)->savedUpgrades = std::move(stored);
        return AddService<UpgradesManager>(
            "Upgrades", [&upgrades](UpgradesManager& m) { m.database.upgrades = std::move(upgrades); });
    }
};

TEST_F(UpgradesManagerTest, DevStartLevelRaisesSavedLevelsOnly) {
    struct Case {
        const char* name;
        int32_t devStartLevel;
        int32_t stored; // -1: no entry
        int32_t level;
    };
    // The dev level is a floor: with 2, a stored 1 becomes 2 and a stored 3 stays 3, while -1
    // raises nothing.
    const Case cases[] = {
        {"fresh save raised to 2", 2, -1, 2},       {"-1 changes nothing", -1, -1, -1},
        {"0 gives the first level", 0, -1, 0},      {"a higher saved level stays", 2, 3, 3},
        {"a lower saved level is raised", 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::vector<UpgradeSave> stored;
        if (c.stored >= 0)
            stored.push_back({UpgradeType::Health, c.stored});
        UpgradesManager& manager =
            MakeManager({Upgrade(UpgradeType::Health, {1.1f, 1.2f, 1.3f, 1.4f}, c.devStartLevel)}, stored);
        EXPECT_EQ(manager.GetUpgradeLevel(UpgradeType::Health), c.level);
        EXPECT_EQ(manager.IsUpgradeAquired(UpgradeType::Health), c.level != -1);
    }
}

TEST_F(UpgradesManagerTest, ValueIsThatOfTheLevelBoughtAndZeroWithoutOne) {
    struct Case {
        const char* name;
        UpgradeType type;
        int32_t stored; // -1: no entry
        float value;
    };
    // A level indexes the table {10, 20, 30}, and 5 is held to the last index, 2, giving 30.
    // Damage has no table and Healing an empty one, so there is no last level to fall back on and
    // both give 0.
    const Case cases[] = {
        {"not bought", UpgradeType::Armor, -1, 0},
        {"first level", UpgradeType::Armor, 0, 10},
        {"top level", UpgradeType::Armor, 2, 30},
        {"past the table: the last level", UpgradeType::Armor, 5, 30},
        {"a saved level without data", UpgradeType::Damage, 1, 0},
        {"a saved level with an empty table", UpgradeType::Healing, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::vector<UpgradeSave> stored;
        if (c.stored >= 0)
            stored.push_back({c.type, c.stored});
        UpgradesManager& manager = MakeManager(
            {Upgrade(UpgradeType::Armor, {10, 20, 30}), Upgrade(UpgradeType::Healing, {})}, stored);
        EXPECT_EQ(manager.GetUpgadeValue(c.type), c.value);
    }
}

TEST_F(UpgradesManagerTest, BuyingGoesFromNoneToTheFirstLevelAndIsSaved) {
    UpgradesManager& manager = MakeManager({Upgrade(UpgradeType::Armor, {10, 20, 30})});
    EXPECT_FALSE(manager.IsUpgradeAquired(UpgradeType::Armor));
    EXPECT_EQ(manager.GetUpgradeData(UpgradeType::Revive), nullptr);

    manager.IncrementUpgradeLevel(UpgradeType::Armor);
    EXPECT_EQ(manager.GetUpgradeLevel(UpgradeType::Armor), 0);
    EXPECT_TRUE(manager.IsUpgradeAquired(UpgradeType::Armor));
    EXPECT_EQ(manager.GetUpgadeValue(UpgradeType::Armor), 10);
    manager.IncrementUpgradeLevel(UpgradeType::Armor);

    Restart();
    // MakeManager would overwrite the save with an empty list, so this manager is added directly
    // and has to find the level the first one left.
    UpgradesManager& again = AddService<UpgradesManager>("Upgrades", [](UpgradesManager& m) {
        m.database.upgrades = {Upgrade(UpgradeType::Armor, {10, 20, 30})};
    });
    EXPECT_EQ(again.GetUpgradeLevel(UpgradeType::Armor), 1);
    EXPECT_EQ(again.GetUpgadeValue(UpgradeType::Armor), 20);
}

TEST_F(UpgradesManagerTest, ASecondManagerDestroysItsObject) {
    UpgradesManager& first = MakeManager({});
    UpgradesManager& second = AddService<UpgradesManager>("Upgrades 2");
    // The Ref reads as false once its object is destroyed, so it can still be tested after the
    // Step.
    Engine::Ref<Engine::GameObject> secondObject(&second.gameObject());
    Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(UpgradesManager::Instance(), &first);
}

} // namespace
