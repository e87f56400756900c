/*
 * Converts between the stored list of abilities and the working list of type and level pairs,
 * which the queries and changes use. Init must run after the record is read and before the first
 * query; changes reach the stored list when Flush runs. Lookups are linear, and a type has one
 * pair at most, since the methods that add a pair search for it first.
 */
#include "abilities/AbilitiesSave.h"

#include "engine/Log.h"

#include <algorithm>

namespace Quellhorn::Core::Abilities {

namespace {

// Being generic over the container gives const callers a const iterator and the others one they
// can write through or erase.
template <class Levels> auto FindType(Levels& levels, Core::AbilityType type) {
    return std::find_if(levels.begin(), levels.end(),
                        [type](const auto& entry) { return entry.first == type; });
}

} // namespace

void AbilitiesSave::Init() {
    abilitiesLevels.clear();
    for (const AbilitySave& stored : savedAbilities) {
        if (stored.level < 0) {
            Engine::Log::Error("{}: savedAbilities: ability {} has level {}; it is not restored", SAVE_NAME,
                               static_cast<int32_t>(stored.abilityType), stored.level);
            continue;
        }
        // The first sighting of a type fixes its place and later ones can just raise the level:
        // stored (A, 2), (B, 0), (A, 4) becomes (A, 4), (B, 0).
        auto found = FindType(abilitiesLevels, stored.abilityType);
        if (found == abilitiesLevels.end())
            abilitiesLevels.emplace_back(stored.abilityType, stored.level);
        else
            found->second = std::max(found->second, stored.level);
    }
}

void AbilitiesSave::Flush() {
    savedAbilities.clear();
    for (const auto& [type, level] : abilitiesLevels)
        savedAbilities.emplace_back(type, level);
}

std::vector<Core::AbilityType> AbilitiesSave::GetSavedAbilities() const {
    std::vector<Core::AbilityType> types;
    types.reserve(abilitiesLevels.size());
    for (const auto& entry : abilitiesLevels)
        types.push_back(entry.first);
    return types;
}

int32_t AbilitiesSave::GetAbilityLevel(Core::AbilityType type) const {
    auto found = FindType(abilitiesLevels, type);
    return found == abilitiesLevels.end() ? -1 : found->second;
}

void AbilitiesSave::SetAbilityLevel(Core::AbilityType type, int32_t level) {
    auto found = FindType(abilitiesLevels, type);
    if (found == abilitiesLevels.end())
        abilitiesLevels.emplace_back(type, level);
    else
        found->second = level;
}

void AbilitiesSave::RemoveAbility(Core::AbilityType type) {
    auto found = FindType(abilitiesLevels, type);
    if (found != abilitiesLevels.end())
        abilitiesLevels.erase(found);
}

} // namespace Quellhorn::Core::Abilities
