#pragma once

#include "abilities/AbilityType.h"

#include <memory>

namespace Quellhorn::Core {

namespace Abilities {
class AbilityData;
}

// What the ability manager sees of every ability component: which ability it is, its data record,
// its start at a level and its end when an evolution consumes it. Only the manager calls these.
class IAbilityBehavior {
public:
    virtual ~IAbilityBehavior() = default;

    // The id of the ability, from its data record.
    virtual AbilityType GetAbilityType() const = 0;
    // The ability's data record; null when the component was given a record of another class.
    virtual Abilities::AbilityData* GetAbilityData() const = 0;
    // Starts the ability at the 0-based level `level` of `data` and follows its upgrades.
    virtual void Init(const std::shared_ptr<Abilities::AbilityData>& data, int level) = 0;
    // Stops the ability's work and destroys its object.
    virtual void Clear() = 0;
};

} // namespace Quellhorn::Core
