#pragma once

#include "core/currency/Price.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Quellhorn::Core {

// The run-time copy of a character's design record handed to the lobby and the player. Every value
// is fixed at construction except the price, which a shop may change on its own copy.
class CharacterData {
public:
    CharacterData(std::string characterId, std::string characterName, Currency::Price characterPrice,
                  std::string characterIcon, std::string characterViewTemplate, bool startsWithAbility,
                  int32_t characterStartingAbility, float characterBaseHP, float characterBaseDamage)
        : id(std::move(characterId)), name(std::move(characterName)), price(std::move(characterPrice)),
          icon(std::move(characterIcon)), viewTemplate(std::move(characterViewTemplate)),
          hasStartingAbility(startsWithAbility), startingAbility(characterStartingAbility),
          baseHP(characterBaseHP), baseDamage(characterBaseDamage) {}

    // The character's id.
    const std::string& Id() const { return id; }
    // The name shown in the lobby.
    const std::string& Name() const { return name; }
    // What the character costs.
    const Currency::Price& Price() const { return price; }
    void SetPrice(Currency::Price value) { price = std::move(value); }
    // The sprite shown in the lobby.
    const std::string& Icon() const { return icon; }
    // The name of the template of the character's view.
    const std::string& ViewTemplate() const { return viewTemplate; }
    // Whether the run starts with StartingAbility.
    bool HasStartingAbility() const { return hasStartingAbility; }
    // The id of the starting ability (an AbilityType value).
    int32_t StartingAbility() const { return startingAbility; }
    // Base health and damage before multipliers.
    float BaseHP() const { return baseHP; }
    float BaseDamage() const { return baseDamage; }

private:
    std::string id;
    std::string name;
    Currency::Price price;
    std::string icon;
    std::string viewTemplate;
    bool hasStartingAbility;
    int32_t startingAbility;
    float baseHP;
    float baseDamage;
};

} // namespace Quellhorn::Core
