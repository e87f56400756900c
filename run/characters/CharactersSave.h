#pragma once

#include "core/save/ISave.h"
#include "engine/Event.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core {

// The save record "Characters": the ids of the characters the player owns and the id of the one
// chosen. Owned ids are worked on in a run-time list, built from the stored array on first use and
// copied back before every write; a write before any use keeps the array as it was read. Two
// integer fields of an older index-based form stay in the record untouched.
class CharactersSave : public Save::ISave {
public:
    // The record's name in the save.
    static constexpr const char* SAVE_NAME = "Characters";

    // Stored, obsolete: owned characters by index; never read or written by the game.
    std::vector<int32_t> boughtCharacterIds;
    // Stored, obsolete: the chosen character by index; never read or written by the game.
    int32_t selectedCharacterId = 0;
    // Stored: the ids of the owned characters as of the last write.
    std::vector<std::string> unlockedCharacters;
    // Stored: the id of the chosen character; empty for none.
    std::string selectedCharacter;

    // Raised after every SetSelectedCharacterId with a string id.
    Engine::Event<> onSelectedCharacterChanged;

    // Copies the run-time list into `unlockedCharacters`; leaves it alone when the list was never
    // built.
    void Flush() override;
    // Rebuilds the run-time list from the stored array; a record read without that array owns
    // nothing and has no selection.
    virtual void Init();
    // Whether the player owns the character `id`.
    virtual bool HasCharacterBeenBought(std::string_view id);
    // Adds `id` to the owned characters (a repeat adds it again).
    virtual void AddBoughtCharacter(std::string_view id);
    // Stores the chosen id, then raises onSelectedCharacterChanged.
    virtual void SetSelectedCharacterId(std::string_view id);
    // Obsolete index form: always false.
    virtual bool HasCharacterBeenBought(int32_t) { return false; }
    // Obsolete index form: does nothing.
    virtual void AddBoughtCharacter(int32_t) {}
    // Obsolete index form: does nothing.
    virtual void SetSelectedCharacterId(int32_t) {}

    // The id of the chosen character.
    const std::string& SelectedCharacterId() const { return selectedCharacter; }
    // The run-time list of owned ids, built on first use.
    std::vector<std::string>& UnlockedCharacters();

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) override;

private:
    std::vector<std::string> runtimeUnlocked;
    bool built = false;
    // False when the last read found no owned-characters array.
    bool unlockedStored = true;
};

} // namespace Quellhorn::Core
