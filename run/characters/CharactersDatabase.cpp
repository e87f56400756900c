/*
 * Loads the character list, takes out unplayable entries and answers lookups by index or id with
 * fresh copies. Load runs the refusal before it returns, so its list holds only characters with
 * base HP above 0; the lookups do not test this themselves.
 */
#include "run/characters/CharactersDatabase.h"

#include "engine/DataRecords.h"
#include "engine/Log.h"

namespace Quellhorn::Core {

CharactersDatabase CharactersDatabase::Load() {
    CharactersDatabase database = Engine::DataRecords::Load<CharactersDatabase>(DATA_PATH);
    database.RefuseUnplayable(DATA_PATH);
    return database;
}

int CharactersDatabase::RefuseUnplayable(std::string_view file) {
    int refused = 0;
    size_t index = 0;
    std::erase_if(characterDatas, [&](const CharacterDataSO& character) {
        // Written as a negated test so that NaN is refused along with 0 and negative values.
        const bool unplayable = !(character.baseHP > 0);
        if (unplayable) {
            Engine::Log::Error("{}: characterDatas[{}].baseHP: must be above 0; '{}' is left out", file,
                               index, character.Id());
            ++refused;
        }
        // Refused entries count too, so a logged index is the position in the list as read.
        ++index;
        return unplayable;
    });
    return refused;
}

std::optional<CharacterData> CharactersDatabase::GetCharacterData(int index) const {
    if (index < 0 || index >= CharactersCount())
        return std::nullopt;
    return characterDatas[static_cast<size_t>(index)].GetCharacterData();
}

std::optional<CharacterData> CharactersDatabase::GetCharacterData(std::string_view id) const {
    for (const CharacterDataSO& entry : characterDatas)
        if (entry.Id() == id)
            return entry.GetCharacterData();
    return std::nullopt;
}

} // namespace Quellhorn::Core
