#pragma once

#include "run/characters/CharacterDataSO.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Quellhorn::Core {

// The design-time list of the playable characters, read from data/characters.json, in the order
// the lobby shows them.
struct CharactersDatabase {
    // The file of the shipped list, relative to the data folder.
    static constexpr const char* DATA_PATH = "characters.json";

    // Every character, in order.
    std::vector<CharacterDataSO> characterDatas;

    // The shipped list; a broken file is logged and gives what could be read, without the
    // characters RefuseUnplayable takes out.
    static CharactersDatabase Load();
    // Takes out every character whose base HP is not above 0 (a hero's health share divides by
    // it), logging each with `file` and its key; returns how many were taken out.
    int RefuseUnplayable(std::string_view file);

    // The number of characters.
    int CharactersCount() const { return static_cast<int>(characterDatas.size()); }
    // A fresh copy of the character at `index`, or none when the index is outside the list.
    std::optional<CharacterData> GetCharacterData(int index) const;
    // A fresh copy of the first character whose id is `id`, or none.
    std::optional<CharacterData> GetCharacterData(std::string_view id) const;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) { visitor.Field("characterDatas", characterDatas); }
};

} // namespace Quellhorn::Core
