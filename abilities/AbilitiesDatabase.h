#pragma once

#include "abilities/AbilityData.h"
#include "engine/Json.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Quellhorn::Core::Abilities {

// The ability data classes by the name they are stored under: the abilities that exist as code.
class AbilityKinds {
public:
    // A new record of the class stored as `kindName`, or null when no class has that name.
    static std::shared_ptr<AbilityData> Make(std::string_view kindName);
};

// One entry of the catalogue as it is stored: the record's class name under "kind" and the
// record's fields beside it. An entry of an unknown kind is logged when read and stays empty.
struct AbilityDataSlot {
    // The record, or null for an entry of an unknown kind.
    std::shared_ptr<AbilityData> data;

    // Lists the stored fields: the kind first, then the record's own.
    void Visit(Engine::RecordVisitor& visitor);
};

// The design-time catalogue of abilities with the capacities of a run and the weights of the
// level-up offers, read from data/abilities.json. Its order is the order of every scan over
// abilities, so it decides ties and the order of offers. Records the game can't play (an unknown
// kind, an empty level table, a level with a value that can't work) are refused at load with the
// file and key, so the rest of the game never meets them.
struct AbilitiesDatabase {
    // The shipped catalogue's file, relative to the data folder.
    static constexpr const char* DATA_PATH = "abilities.json";

    // How many active abilities the hero may own.
    int32_t activeAbilitiesCapacity = 5;
    // How many passive abilities the hero may own, before the run's bonus slots.
    int32_t passiveAbilitiesCapacity = 5;
    // Offer weight factors.
    float firstLevelsActiveAbilityWeightMultiplier = 1.2f;
    float aquiredAbilityWeightMultiplier = 1.2f;
    float lessAbilitiesOfTypeWeightMultiplier = 1.2f;
    float evolutionAbilityWeightMultiplier = 10;
    float requiredForEvolutionWeightMultiplier = 1.2f;
    // The catalogue, in order; every entry holds a record once loaded.
    std::vector<AbilityDataSlot> abilities;

    // The shipped catalogue; a broken file or record is logged and left out.
    static AbilitiesDatabase Load();
    // A catalogue read from `text`, named `source` in errors, with bad records left out.
    static AbilitiesDatabase FromText(std::string_view text, std::string_view source);

    // Read-only views of the fields above.
    int32_t ActiveAbilitiesCapacity() const { return activeAbilitiesCapacity; }
    int32_t PassiveAbilitiesCapacity() const { return passiveAbilitiesCapacity; }
    float FirstLevelsActiveAbilityWeightMultiplier() const {
        return firstLevelsActiveAbilityWeightMultiplier;
    }
    float AquiredAbilityWeightMultiplier() const { return aquiredAbilityWeightMultiplier; }
    float LessAbilitiesOfTypeWeightMultiplier() const { return lessAbilitiesOfTypeWeightMultiplier; }
    float EvolutionAbilityWeightMultiplier() const { return evolutionAbilityWeightMultiplier; }
    float RequiredForEvolutionWeightMultiplier() const { return requiredForEvolutionWeightMultiplier; }
    // The number of records.
    int AbilitiesCount() const { return static_cast<int>(abilities.size()); }
    // The record at `index`, or null outside the list.
    AbilityData* GetAbility(int index) const;
    // The first record of `type`, or null.
    AbilityData* GetAbility(Core::AbilityType type) const;

    // Leaves out the records the game can't play, logging each with `source` and its key;
    // returns how many were left out.
    int RefuseUnplayable(std::string_view source);

    // Lists the design-time fields.
    void Visit(Engine::RecordVisitor& visitor);
};

} // namespace Quellhorn::Core::Abilities
