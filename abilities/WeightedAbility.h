#pragma once

namespace Quellhorn::Core::Abilities {

class AbilityData;

// One candidate of a level-up offer while the offer is drawn: the record and its weight. Lives
// only during the draw.
struct WeightedAbility {
    // The candidate record, owned by the catalogue.
    AbilityData* abilityData = nullptr;
    // Its share of the draw before normalising; 0 or more.
    float weight = 0;
};

} // namespace Quellhorn::Core::Abilities
