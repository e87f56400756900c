/*
 * Checks how ability records get from JSON text into the catalogue, and how a run's owned
 * abilities get into and out of their save. The catalogue tests load through AbilitiesDatabase,
 * look records up by type or by position, and read the captured log for the records left out. Two
 * of them run on a started engine because they need the registered templates. The save tests
 * follow one order: fill the record, call Init, then ask for types and levels, with a Flush before
 * the record is turned into text again.
 */
#include "abilities/AbilitiesDatabase.h"
#include "abilities/AbilitiesSave.h"
#include "abilities/IAbilityBehavior.h"
#include "abilities/weapons/WeaponAbilityData.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "tests/support/SavedServiceTest.h"

#include <gtest/gtest.h>
#include <string>

using namespace Quellhorn;
using namespace Quellhorn::Core::Abilities;
using Core::AbilityType;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// One wand record with `levels` as its level table and `extra` keys beside them.
std::string WandRecord(const std::string& levels, const std::string& extra = {}) {
    // `extra` is pasted in as it stands, so each key in it must end with its own comma. It follows
    // the default `abilityTemplate`, and a second `abilityTemplate` inside it wins over the first:
    // the test of the wrong template below relies on that to give a wand the sword's template.
    return R"({"kind":"WoodenWandWeaponAbilityData","abilityTemplate":"Wooden Wand Ability",)" + extra +
           R"("levels":)" + levels + "}";
}

// The cooldown has to be above 0 for a wand record to be kept, as the zero cooldown case further
// down shows.
const std::string ONE_LEVEL = R"([{"abilityCooldown":1,"damage":2}])";

// A started engine, so that the start-up hooks have registered the ability templates.
class ShippedAbilitiesTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
    }
};

TEST_F(ShippedAbilitiesTest, TheCatalogueLoadsWholeAndEveryTemplateBuildsItsAbility) {
    // Made before the load so that errors logged while loading are counted; the second count at
    // the end covers building the abilities as well.
    LogCapture capture;
    AbilitiesDatabase database = AbilitiesDatabase::Load();
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    for (AbilityType type : {AbilityType::WoodenWand, AbilityType::SteelSword, AbilityType::AncientScepter,
                             AbilityType::SacredBlade}) {
        SCOPED_TRACE(static_cast<int>(type));
        const AbilityData* data = database.GetAbility(type);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->isWeaponAbility);
        EXPECT_TRUE(data->isActiveAbility);
    }
    // An int argument looks up by position and an AbilityType by type, so this loop reaches every
    // loaded record, not just the four named above.
    for (int i = 0; i < database.AbilitiesCount(); ++i) {
        const AbilityData* data = database.GetAbility(i);
        SCOPED_TRACE(static_cast<int>(data->type));
        EXPECT_GT(data->LevelsCount(), 0);
        ASSERT_TRUE(Engine::Template::Exists(data->abilityTemplate));
        Engine::GameObject* made = Engine::Instantiate(Engine::Template::Named(data->abilityTemplate));
        ASSERT_NE(made, nullptr);
        // Asked for by interface, so that one check serves whatever component class the template
        // carries.
        EXPECT_NE(made->GetComponent<Core::IAbilityBehavior>(), nullptr);
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

// A record whose template carries another ability's component would be owned and never work:
// the catalogue leaves it out, naming the file and the key.
TEST_F(ShippedAbilitiesTest, ARecordWhoseTemplateCarriesAnotherAbilityIsLeftOut) {
    LogCapture capture;
    AbilitiesDatabase database = AbilitiesDatabase::FromText(
        R"({"abilities":[{"kind":"MagnetAbilityData","abilityTemplate":"Damage Ability",)"
        R"("levels":[{"radiusMultiplier":1.2}]},)" +
            WandRecord(ONE_LEVEL, R"("abilityTemplate":"Steel Sword Ability",)") + "," +
            WandRecord(ONE_LEVEL) + "]}",
        "test.json");
    // The index in a message is the record's place in the text, not in the catalogue: the good
    // wand stands at abilities[2] in the text, yet is found at position 0 once the two before it
    // are dropped.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "test.json: abilities[0].abilityTemplate"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "test.json: abilities[1].abilityTemplate"));
    ASSERT_EQ(database.AbilitiesCount(), 1);
    EXPECT_EQ(database.GetAbility(0)->type, AbilityType::WoodenWand);
}

TEST(AbilitiesDatabaseTest, TheClassDecidesTheTypeAndTheWeaponFlagWhateverWasStored) {
    AbilitiesDatabase database = AbilitiesDatabase::FromText(
        R"({"abilities":[)" + WandRecord(ONE_LEVEL, R"("type":5,"isWeaponAbility":false,)") + "]}", "test");
    ASSERT_EQ(database.AbilitiesCount(), 1);
    // The stored type 5 and the false weapon flag both give way to what the record's kind says.
    EXPECT_EQ(database.GetAbility(0)->type, AbilityType::WoodenWand);
    EXPECT_TRUE(database.GetAbility(0)->isWeaponAbility);
    EXPECT_EQ(database.GetAbility(AbilityType::MagicRune), nullptr);
    // With one record only position 0 is valid, so 1 and -1 try both ends of the range, and each
    // must answer null.
    EXPECT_EQ(database.GetAbility(1), nullptr);
    EXPECT_EQ(database.GetAbility(-1), nullptr);
}

// Each bad record is placed between two good ones. The log must name index 1, and the blade behind
// it must move from place 2 in the text to position 1 in the catalogue, which shows that loading
// goes on after a rejected record.
TEST(AbilitiesDatabaseTest, UnplayableRecordsAreLeftOutWithTheirFileAndKey) {
    struct Case {
        const char* name;
        std::string record;
        // The file and key the error must hold; the empty table case asks for the reason as well.
        const char* logged;
    } cases[] = {
        {"unknown kind", R"({"kind":"NoSuchAbilityData","levels":[{}]})", "test.json: abilities[1].kind"},
        {"empty level table", WandRecord("[]"), "test.json: abilities[1].levels: the level table is empty"},
        {"no level table", R"({"kind":"SteelSwordWeaponAbilityData"})", "test.json: abilities[1].levels"},
        {"zero cooldown", WandRecord(R"([{"abilityCooldown":1},{"abilityCooldown":0}])"),
         "test.json: abilities[1].levels[1].abilityCooldown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that an earlier case's message cannot satisfy this one.
        LogCapture capture;
        AbilitiesDatabase database =
            AbilitiesDatabase::FromText(R"({"abilities":[)" + WandRecord(ONE_LEVEL) + "," + c.record + "," +
                                            R"({"kind":"SacredBladeAbilityData","levels":[{}]}]})",
                                        "test.json");
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged));
        ASSERT_EQ(database.AbilitiesCount(), 2);
        EXPECT_EQ(database.GetAbility(0)->type, AbilityType::WoodenWand);
        EXPECT_EQ(database.GetAbility(1)->type, AbilityType::SacredBlade);
    }
}

TEST(AbilitiesDatabaseTest, TwoRecordsOfOneTypeAnswerWithTheEarlier) {
    AbilitiesDatabase database =
        AbilitiesDatabase::FromText(R"({"abilities":[)" + WandRecord(ONE_LEVEL, R"("title":"first",)") + "," +
                                        WandRecord(ONE_LEVEL, R"("title":"second",)") + "]}",
                                    "test");
    ASSERT_NE(database.GetAbility(AbilityType::WoodenWand), nullptr);
    EXPECT_EQ(database.GetAbility(AbilityType::WoodenWand)->title, "first");
}

// A table of 3 levels has the indices 0 to 2. Of the five calls, 0 and 2 raise the event, while
// -1, 3 (one past the end) and 7 raise nothing.
TEST(AbilityDataTest, UpgradeRaisesOnlyLevelsInsideTheTable) {
    WoodenWandWeaponAbilityData data;
    data.levels.resize(3);
    std::vector<int> raised;
    data.onAbilityUpgraded.Add([&raised](int level) { raised.push_back(level); });
    for (int level : {-1, 0, 2, 3, 7})
        data.Upgrade(level);
    EXPECT_EQ(raised, (std::vector<int>{0, 2}));
}

TEST(AbilitiesSaveTest, ATypeStoredTwiceRestoresItsHigherLevelAndIsWrittenOnce) {
    AbilitiesSave save;
    ASSERT_TRUE(Engine::Json::FromText(R"({"savedAbilities":[{"abilityType":1001,"level":1},)"
                                       R"({"abilityType":1000,"level":0},{"abilityType":1001,"level":3}]})",
                                       save));
    save.Init();
    // A type keeps the place of its first entry and takes the highest of its levels: 1001 comes
    // first with level 1, and its later entry lifts it to 3 without moving it behind 1000. A type
    // with no entry answers -1, since 0 is a real level.
    EXPECT_EQ(save.GetSavedAbilities(),
              (std::vector<AbilityType>{AbilityType::SteelSword, AbilityType::WoodenWand}));
    EXPECT_EQ(save.GetAbilityLevel(AbilityType::SteelSword), 3);
    EXPECT_EQ(save.GetAbilityLevel(AbilityType::Magnet), -1);

    // A type not yet held is added at the end, and removing one that is not held, as with
    // Fireball, changes nothing. Flush comes before the text is taken so that these changes are in
    // it.
    save.SetAbilityLevel(AbilityType::Magnet, 2);
    save.RemoveAbility(AbilityType::WoodenWand);
    save.RemoveAbility(AbilityType::Fireball);
    save.Flush();
    EXPECT_EQ(Engine::Json::ToText(save),
              R"({"savedAbilities":[{"abilityType":1001,"level":3},{"abilityType":100,"level":2}]})");
}

TEST(AbilitiesSaveTest, AbsentOrDamagedEntriesGiveAnEmptyOrPartialRecordWithALoggedError) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<AbilityType> restored;
        // Whether at least one error must be logged. Text with no array counts as an empty save,
        // not as damage, so it stays quiet.
        bool logged;
    } cases[] = {
        {"no array", "{}", {}, false},
        {"not an array", R"({"savedAbilities":"wand"})", {}, true},
        {"a level of the wrong type",
         R"({"savedAbilities":[{"abilityType":1000,"level":"two"}]})",
         {AbilityType::WoodenWand},
         true},
        {"a level below 0",
         R"({"savedAbilities":[{"abilityType":1000,"level":-4},{"abilityType":1001,"level":0}]})",
         {AbilityType::SteelSword},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        AbilitiesSave save;
        Engine::Json::FromText(c.text, save, AbilitiesSave::SAVE_NAME);
        save.Init();
        // The two level cases end differently: an entry whose level has the wrong type keeps its
        // ability, at a level of 0 or more, while an entry with level -4 is dropped and the one
        // after it is kept.
        EXPECT_EQ(save.GetSavedAbilities(), c.restored);
        EXPECT_EQ(capture.Count(LogLevel::Error) > 0, c.logged);
        for (AbilityType type : c.restored)
            EXPECT_GE(save.GetAbilityLevel(type), 0);
    }
}

class AbilitiesSaveServiceTest : public Testing::SavedServiceTest {};

TEST_F(AbilitiesSaveServiceTest, TheRunsAbilitiesSurviveARestart) {
    auto record = saves->GetSave<AbilitiesSave>(AbilitiesSave::SAVE_NAME);
    ASSERT_NE(record, nullptr);
    record->Init();
    record->SetAbilityLevel(AbilityType::SteelSword, 2);
    // Level 0 is stored too and must come back as owned. The test does not call Flush itself, so
    // the levels have to survive the restart without it.
    record->SetAbilityLevel(AbilityType::WoodenWand, 0);

    Restart();
    auto again = saves->GetSave<AbilitiesSave>(AbilitiesSave::SAVE_NAME);
    ASSERT_NE(again, nullptr);
    again->Init();
    EXPECT_EQ(again->GetSavedAbilities(),
              (std::vector<AbilityType>{AbilityType::SteelSword, AbilityType::WoodenWand}));
    EXPECT_EQ(again->GetAbilityLevel(AbilityType::SteelSword), 2);
}

} // namespace
