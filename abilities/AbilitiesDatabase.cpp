/*
 * Turns the stored ability catalogue into live records and drops those the game can't play. Load
 * and FromText both fill a database through the visitor, which reaches AbilityDataSlot::Visit for
 * the entries of the list, and then run RefuseUnplayable. Between those two steps a slot may hold
 * no record, so the refusal must come before other code scans the list. The lookups hand out raw
 * pointers that the slots' shared pointers keep alive.
 */
#include "abilities/AbilitiesDatabase.h"

#include "abilities/AbilityTemplateKinds.h"
#include "engine/DataRecords.h"
#include "engine/Log.h"

#include <string>

namespace Quellhorn::Core::Abilities {

void AbilityDataSlot::Visit(Engine::RecordVisitor& visitor) {
    // When writing, the visitor stores this name; when reading, it puts the stored one in its
    // place, so the test below can tell whether the present record is already of the right class.
    std::string kind = data ? std::string(data->KindName()) : std::string();
    visitor.Field("kind", kind);
    if (visitor.IsReading() && (!data || data->KindName() != kind)) {
        // An unknown kind leaves the slot null here, so no record fields are visited and
        // RefuseUnplayable drops the entry later.
        data = AbilityKinds::Make(kind);
        if (!data)
            Engine::Log::Error("Unknown ability kind \"{}\"; the ability is left out", kind);
    }
    if (data)
        data->Visit(visitor);
}

AbilitiesDatabase AbilitiesDatabase::Load() {
    AbilitiesDatabase database;
    Engine::DataRecords::Load(DATA_PATH, database);
    database.RefuseUnplayable(DATA_PATH);
    return database;
}

AbilitiesDatabase AbilitiesDatabase::FromText(std::string_view text, std::string_view source) {
    AbilitiesDatabase database;
    Engine::Json::FromText(text, database, source);
    database.RefuseUnplayable(source);
    return database;
}

AbilityData* AbilitiesDatabase::GetAbility(int index) const {
    if (index < 0 || index >= AbilitiesCount())
        return nullptr;
    return abilities[static_cast<size_t>(index)].data.get();
}

AbilityData* AbilitiesDatabase::GetAbility(Core::AbilityType type) const {
    for (const AbilityDataSlot& slot : abilities)
        if (slot.data && slot.data->type == type)
            return slot.data.get();
    return nullptr;
}

int AbilitiesDatabase::RefuseUnplayable(std::string_view source) {
    int refused = 0;
    std::vector<AbilityDataSlot> kept;
    // The null test comes first because the later ones read the record. A record reports its first
    // problem: a level at index 2 of entry 4 that answers X is logged as abilities[4].levels[2].X.
    for (size_t i = 0; i < abilities.size(); ++i) {
        const std::shared_ptr<AbilityData>& data = abilities[i].data;
        std::string problem;
        if (!data) {
            problem = "kind: no such ability";
        } else if (std::string_view carried = AbilityTemplateKinds::Of(data->abilityTemplate);
                   !carried.empty() && carried != data->KindName()) {
            // Caught at load, a mismatch costs one record; otherwise AbilityManager::AddAbility
            // would have to refuse it in the middle of a run.
            problem = "abilityTemplate: \"" + data->abilityTemplate + "\" carries the component of a " +
                      std::string(carried) + " record, not of this " + std::string(data->KindName());
        } else if (data->LevelsCount() == 0) {
            problem = "levels: the level table is empty";
        } else {
            for (int level = 0; level < data->LevelsCount() && problem.empty(); ++level) {
                std::string inner = data->GetAbilityLevel(level)->Problem();
                if (!inner.empty())
                    problem = "levels[" + std::to_string(level) + "]." + inner;
            }
        }
        if (problem.empty()) {
            kept.push_back(abilities[i]);
            continue;
        }
        Engine::Log::Error("{}: abilities[{}].{}; the ability is left out", source, i, problem);
        ++refused;
    }
    // Replacing the list after the loop keeps `i` equal to the position in the list as read, even
    // after earlier refusals.
    abilities = std::move(kept);
    return refused;
}

void AbilitiesDatabase::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("activeAbilitiesCapacity", activeAbilitiesCapacity, Engine::Limits<int32_t>{0, 100});
    visitor.Field("passiveAbilitiesCapacity", passiveAbilitiesCapacity, Engine::Limits<int32_t>{0, 100});
    visitor.Field("firstLevelsActiveAbilityWeightMultiplier", firstLevelsActiveAbilityWeightMultiplier);
    visitor.Field("aquiredAbilityWeightMultiplier", aquiredAbilityWeightMultiplier);
    visitor.Field("lessAbilitiesOfTypeWeightMultiplier", lessAbilitiesOfTypeWeightMultiplier);
    visitor.Field("evolutionAbilityWeightMultiplier", evolutionAbilityWeightMultiplier);
    visitor.Field("requiredForEvolutionWeightMultiplier", requiredForEvolutionWeightMultiplier);
    visitor.Field("abilities", abilities);
}

} // namespace Quellhorn::Core::Abilities
