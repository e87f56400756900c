#include "run/characters/CharactersSave.h"

#include <algorithm>

namespace Quellhorn::Core {

namespace {
// Put in the array before a read: still there afterwards means the stored record had no array.
// No id can hold a NUL character, so no stored array can equal it.
const std::vector<std::string> NOT_READ{std::string(1, '\0')};
} // namespace

void CharactersSave::Flush() {
    if (built)
        unlockedCharacters = runtimeUnlocked;
}

void CharactersSave::Init() {
    if (!unlockedStored) {
        unlockedCharacters.clear();
        selectedCharacter.clear();
        unlockedStored = true;
    }
    runtimeUnlocked = unlockedCharacters;
    built = true;
}

std::vector<std::string>& CharactersSave::UnlockedCharacters() {
    if (!built)
        Init();
    return runtimeUnlocked;
}

bool CharactersSave::HasCharacterBeenBought(std::string_view id) {
    const std::vector<std::string>& owned = UnlockedCharacters();
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

void CharactersSave::AddBoughtCharacter(std::string_view id) {
    UnlockedCharacters().emplace_back(id);
}

void CharactersSave::SetSelectedCharacterId(std::string_view id) {
    if (!built)
        Init();
    selectedCharacter = std::string(id);
    onSelectedCharacterChanged.Invoke();
}

void CharactersSave::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("boughtCharacterIds", boughtCharacterIds);
    visitor.Field("selectedCharacterId", selectedCharacterId);
    if (visitor.IsReading()) {
        unlockedCharacters = NOT_READ;
        visitor.Field("unlockedCharacters", unlockedCharacters);
        unlockedStored = unlockedCharacters != NOT_READ;
        if (!unlockedStored)
            unlockedCharacters.clear();
    } else {
        visitor.Field("unlockedCharacters", unlockedCharacters);
    }
    visitor.Field("selectedCharacter", selectedCharacter);
}

} // namespace Quellhorn::Core
