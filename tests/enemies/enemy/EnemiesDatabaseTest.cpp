/*
 * Checks the enemy catalogue at three levels: lookups on a list built by hand, the refusal of bad
 * entries parsed from JSON text, and the shipped data turned into real objects. The first two need
 * no running engine, while the last starts one because it instantiates templates. Log captures
 * serve as a second result beside the return values, so each must exist before the calls it
 * observes.
 */
#include "enemies/enemy/EnemiesDatabase.h"

#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/enemy/EnemyTemplates.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Core::Enemy;

// The default hp of 1 is above zero, so a test that is only about lookups need not think about
// health.
EnemyData Entry(EnemyType type, std::string templateName, float hp = 1) {
    EnemyData data;
    data.type = type;
    data.templateName = std::move(templateName);
    data.build.hp = hp;
    return data;
}

TEST(EnemiesDatabaseTest, LookupsKeepTheFirstEntryOfAKind) {
    EnemiesDatabase database;
    database.enemies = {Entry(EnemyType::Bat, "First Bat"), Entry(EnemyType::Slime, "Slime"),
                        Entry(EnemyType::Bat, "Second Bat")};
    EXPECT_EQ(database.EnemiesCount(), 3);
    // A lookup by kind stops at the first match, so the second bat is hidden from it. A plain
    // integer is instead a position in the list, which is how index 2 below still reaches that
    // bat.
    EXPECT_EQ(database.GetEnemyData(EnemyType::Bat)->templateName, "First Bat");
    EXPECT_EQ(database.GetEnemyData(EnemyType::Eye), nullptr);
    EXPECT_EQ(database.GetEnemyData(2)->templateName, "Second Bat");
    // Valid positions for three entries are 0 to 2; one past the end and a negative one both give
    // null.
    EXPECT_EQ(database.GetEnemyData(3), nullptr);
    EXPECT_EQ(database.GetEnemyData(-1), nullptr);
    const auto dictionary = database.GetEnemyDataDictionary();
    // Three entries yield two keys, because the repeated kind does not replace the one already
    // there.
    ASSERT_EQ(dictionary.size(), 2u);
    EXPECT_EQ(dictionary.at(EnemyType::Bat)->templateName, "First Bat");
}

// Entries that could not make a working enemy are refused at load, each named in the log.
TEST(EnemiesDatabaseTest, UnusableEntriesAreRefusedAndNamed) {
    Engine::LogCapture log;
    EnemiesDatabase database;
    // Parsing succeeds even with unusable values; they are judged only by Validate.
    ASSERT_TRUE(Engine::Json::FromText(R"({"dissolveSettings": {"duration": 0},
        "enemies": [{"type": 6, "template": "Nameless", "build": {"hp": 1}},
                    {"type": 1, "template": "", "build": {"hp": 1}},
                    {"type": 2, "template": "Dead", "build": {"hp": 0}},
                    {"type": 3, "template": "Vampire", "build": {"hp": 2}}]})",
                                       database));
    // Returns the number of entries refused and removes them, so the vampire moves from index 3 to
    // 0. The zero duration is not counted, as it is replaced by 0.5 instead of refused.
    EXPECT_EQ(database.Validate("enemies.json"), 3);
    ASSERT_EQ(database.EnemiesCount(), 1);
    EXPECT_EQ(database.enemies[0].templateName, "Vampire");
    EXPECT_FLOAT_EQ(database.dissolveSettings.duration, 0.5f);
    // The log names entries by their place in the source text, not by their place after the
    // removal.
    for (const char* index : {"enemies[0]", "enemies[1]", "enemies[2]", "dissolveSettings.duration"})
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, index)) << index;
}

class ShippedEnemiesTest : public EngineTest {};

// The shipped catalogue names all seventeen kinds, and each kind's template makes an enemy on the
// enemies' layer with its design values, its own sprite and its animator.
TEST_F(ShippedEnemiesTest, EveryKindHasATemplateFromTheCatalogue) {
    Start();
    // Capturing begins after Start, so messages from the engine's own start are not counted.
    Engine::LogCapture log;
    const EnemiesDatabase database = EnemiesDatabase::Load();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    // The dictionary has one key per kind, so its size counts distinct kinds even if a kind were
    // listed twice.
    EXPECT_EQ(database.GetEnemyDataDictionary().size(), 17u);
    for (const EnemyData& data : database.enemies) {
        ASSERT_TRUE(Engine::Template::Exists(data.templateName)) << data.templateName;
        Engine::GameObject* made = Engine::Instantiate(Engine::Template::Named(data.templateName));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->layer(), EnemyBehavior::LAYER);
        auto* enemy = made->GetComponent<EnemyBehavior>();
        ASSERT_NE(enemy, nullptr) << data.templateName;
        // The made component is compared with the catalogue entry itself, so changing a design
        // value in the data needs no change here.
        EXPECT_FLOAT_EQ(enemy->hp, data.build.hp);
        EXPECT_FLOAT_EQ(enemy->speed, data.build.speed);
        ASSERT_NE(enemy->spriteRenderer.Get(), nullptr);
        EXPECT_NE(enemy->spriteRenderer->sprite(), nullptr) << data.templateName;
        EXPECT_NE(enemy->animator.Get(), nullptr) << data.templateName;
        EXPECT_FLOAT_EQ(made->GetComponent<Engine::CircleCollider2D>()->radius(), data.build.colliderRadius);
    }
    // Read after the loop so that it covers the making of every enemy; the pointer checks above
    // show only that some sprite and animator are present.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << "every kind has its own sprite and animator";
}

} // namespace
} // namespace Quellhorn::Testing
