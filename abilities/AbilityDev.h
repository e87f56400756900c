#pragma once

#include "abilities/AbilityType.h"
#include "engine/Json.h"

#include <cstdint>

namespace Quellhorn::Core::Abilities {

// One ability a testing preset starts the run with: the ability and its 0-based level.
struct AbilityDev {
    // The ability, stored as its number.
    Core::AbilityType abilityType = Core::AbilityType::ShootingStar;
    // Its 0-based level.
    int32_t level = 0;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("abilityType", abilityType);
        visitor.Field("level", level);
    }
};

} // namespace Quellhorn::Core::Abilities
