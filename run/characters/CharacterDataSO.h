#pragma once

#include "core/currency/Price.h"
#include "engine/Json.h"
#include "run/characters/CharacterData.h"
#include "run/stage/Id.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Core {

// The design record of one playable character: its id (the key the characters record stores),
// name, price and icon for the lobby, the template of its view in the run, the ability it starts
// with (if any) and its base health and damage. Read from the character list, never written;
// callers get a copy through GetCharacterData.
struct CharacterDataSO {
    // The id the character is owned and selected by.
    Core::Id id;
    // The name shown in the lobby.
    std::string characterName;
    // What the character costs in the lobby.
    Currency::Price price;
    // The sprite shown in the lobby.
    std::string icon;
    // The name of the template of the character's view.
    std::string viewTemplate;
    // Whether the run starts with `startingAbility`.
    bool hasStartingAbility = false;
    // The id of the ability the run starts with (an AbilityType value), at its first level.
    int32_t startingAbility = 0;
    // Base health and damage before multipliers; at least 1 each.
    float baseHP = 1;
    float baseDamage = 1;

    const std::string& Id() const { return id.value; }
    const std::string& Name() const { return characterName; }
    const Currency::Price& Price() const { return price; }
    const std::string& Icon() const { return icon; }
    const std::string& ViewTemplate() const { return viewTemplate; }
    bool HasStartingAbility() const { return hasStartingAbility; }
    int32_t StartingAbility() const { return startingAbility; }
    float BaseHP() const { return baseHP; }
    float BaseDamage() const { return baseDamage; }
    // A new run-time copy with the same values.
    CharacterData GetCharacterData() const {
        return CharacterData(id.value, characterName, price, icon, viewTemplate, hasStartingAbility,
                             startingAbility, baseHP, baseDamage);
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("id", id);
        visitor.Field("characterName", characterName);
        visitor.Field("price", price);
        visitor.Field("icon", icon);
        visitor.Field("viewTemplate", viewTemplate);
        visitor.Field("hasStartingAbility", hasStartingAbility);
        visitor.Field("startingAbility", startingAbility);
        visitor.Field("baseHP", baseHP);
        visitor.Field("baseDamage", baseDamage);
    }
};

} // namespace Quellhorn::Core
