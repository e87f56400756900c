#include "run/characters/CharactersDatabase.h"

#include "engine/DataRecords.h"

namespace Quellhorn::Core {

CharactersDatabase CharactersDatabase::Load() {
    return Engine::DataRecords::Load<CharactersDatabase>(DATA_PATH);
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
