/*
 * Checks how the character save and the character database pass between JSON text and the lists
 * the game works on. The save keeps its owned ids in a working list apart from the stored array:
 * first use fills the list from what was read, and Flush writes it back. The database is searched
 * by index or by id, and records with an unusable base HP are taken out before they can be found.
 */
#include "engine/Json.h"
#include "engine/Log.h"
#include "run/characters/CharactersDatabase.h"
#include "run/characters/CharactersSave.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using namespace Quellhorn::Core;

TEST(CharactersSaveTest, StoresItsFieldsUnderTheirKeysInOrder) {
    CharactersSave save;
    save.AddBoughtCharacter("wanderer");
    save.SetSelectedCharacterId("wanderer");
    // Flush has to come before the text is made, since it moves the working list into the stored
    // array. The text is compared whole, so renaming or reordering a field fails here.
    save.Flush();
    EXPECT_EQ(Engine::Json::ToText(save),
              R"({"boughtCharacterIds":[],"selectedCharacterId":0,)"
              R"("unlockedCharacters":["wanderer"],"selectedCharacter":"wanderer"})");
}

TEST(CharactersSaveTest, ARecordWithoutOwnedCharactersOwnsNoneAndSelectsNone) {
    CharactersSave save;
    // The text names a selection but has no unlockedCharacters array. The missing array alone is
    // enough to drop the selection, and the old numeric ids are not turned into owned characters.
    ASSERT_TRUE(
        Engine::Json::FromText(R"({"selectedCharacter":"wanderer","boughtCharacterIds":[1,2]})", save));
    EXPECT_FALSE(save.HasCharacterBeenBought("wanderer"));
    EXPECT_TRUE(save.UnlockedCharacters().empty());
    EXPECT_EQ(save.SelectedCharacterId(), "");
    // The obsolete fields stay as stored.
    EXPECT_EQ(save.boughtCharacterIds, (std::vector<int32_t>{1, 2}));

    // With the array present, an empty one included, the selection stands.
    CharactersSave owned;
    ASSERT_TRUE(Engine::Json::FromText(R"({"unlockedCharacters":[],"selectedCharacter":"wanderer"})", owned));
    owned.Init();
    EXPECT_EQ(owned.SelectedCharacterId(), "wanderer");
}

TEST(CharactersSaveTest, StringFormsWorkWithoutInitAndObsoleteIndexFormsDoNothing) {
    CharactersSave save;
    ASSERT_TRUE(Engine::Json::FromText(R"({"unlockedCharacters":["wanderer"]})", save));
    int changes = 0;
    save.onSelectedCharacterChanged.Add([&changes] { ++changes; });
    EXPECT_TRUE(save.HasCharacterBeenBought("wanderer"));
    save.AddBoughtCharacter("ember_witch");
    // Adding an id twice is not filtered: one id read plus two added makes three entries, and
    // Flush later stores the repeat as well.
    save.AddBoughtCharacter("ember_witch");
    save.SetSelectedCharacterId("ember_witch");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(save.UnlockedCharacters().size(), 3u);

    // The integer overloads answer false or change nothing, and selecting by index raises no
    // change event, so the count stays at 1.
    EXPECT_FALSE(save.HasCharacterBeenBought(0));
    save.AddBoughtCharacter(7);
    save.SetSelectedCharacterId(7);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(save.SelectedCharacterId(), "ember_witch");

    // A write before use keeps what was read; after use it holds the list.
    CharactersSave untouched;
    ASSERT_TRUE(Engine::Json::FromText(R"({"unlockedCharacters":["wanderer"]})", untouched));
    // Nothing has asked this save for its list yet. Flush must notice that, or it would overwrite
    // the stored ids with an empty list.
    untouched.Flush();
    EXPECT_EQ(untouched.unlockedCharacters, (std::vector<std::string>{"wanderer"}));
    save.Flush();
    EXPECT_EQ(save.unlockedCharacters, (std::vector<std::string>{"wanderer", "ember_witch", "ember_witch"}));
}

TEST(CharactersDatabaseTest, TheShippedCharactersAreFoundByIndexAndId) {
    // The capture has to exist before the load, or errors logged while reading would be missed.
    Engine::LogCapture log;
    CharactersDatabase database = CharactersDatabase::Load();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    ASSERT_EQ(database.CharactersCount(), 6);
    int withAbility = 0;
    for (int i = 0; i < database.CharactersCount(); ++i) {
        std::optional<CharacterData> character = database.GetCharacterData(i);
        ASSERT_TRUE(character);
        withAbility += character->HasStartingAbility() ? 1 : 0;
        std::optional<CharacterData> byId = database.GetCharacterData(character->Id());
        ASSERT_TRUE(byId);
        EXPECT_EQ(byId->Name(), character->Name());
        EXPECT_GE(character->BaseHP(), 1);
        EXPECT_GE(character->BaseDamage(), 1);
    }
    EXPECT_EQ(withAbility, 5) << "every hero but the first starts with an ability";
    EXPECT_FALSE(database.GetCharacterData("nobody"));
    // Valid indices run from 0 to 5, so 6 is the first one past the end and gives an empty
    // optional, as an unknown id does.
    EXPECT_FALSE(database.GetCharacterData(6));

    // Each copy is the caller's own.
    std::optional<CharacterData> copy = database.GetCharacterData(1);
    copy->SetPrice({"gold", 1});
    EXPECT_NE(database.GetCharacterData(1)->Price().Amount(), 1);
}

// A hero's health share divides by its base HP, so a record without a positive one can't be played.
TEST(CharactersDatabaseTest, ACharacterWithoutPositiveBaseHPIsReportedAndLeftOut) {
    CharactersDatabase database;
    ASSERT_TRUE(Engine::Json::FromText(R"({"characterDatas": [
        {"id": {"value": "zero"}, "baseHP": 0},
        {"id": {"value": "fine"}, "baseHP": 0.5},
        {"id": {"value": "negative"}, "baseHP": -3}]})",
                                       database));
    Engine::LogCapture log;
    // Returns how many records were removed. A base HP of 0.5 passes, so the rule is above zero
    // and not at least 1.
    EXPECT_EQ(database.RefuseUnplayable("characters.json"), 2);
    // The errors give positions in the file, 0 and 2, although the removals leave the one good
    // record at index 0.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "characters.json: characterDatas[0].baseHP"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "characters.json: characterDatas[2].baseHP"));
    ASSERT_EQ(database.CharactersCount(), 1);
    EXPECT_EQ(database.GetCharacterData(0)->Id(), "fine");
}
