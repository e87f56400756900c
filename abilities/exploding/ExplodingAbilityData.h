#pragma once

#include "abilities/AbilityData.h"
#include "abilities/exploding/ExplodingAbilityLevels.h"

#include <string_view>

namespace Quellhorn::Core::Abilities {

// The fireball's record: a base active of bursting, burning throws.
class FireballAbilityData : public FixedAbilityData<FireballAbilityLevel, Core::AbilityType::Fireball> {
public:
    static constexpr std::string_view KIND = "FireballAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The meteor's record: the fireball's evolution.
class MeteorAbilityData : public FixedAbilityData<MeteorAbilityLevel, Core::AbilityType::Meteor> {
public:
    static constexpr std::string_view KIND = "MeteorAbilityData";
    std::string_view KindName() const override { return KIND; }
};

} // namespace Quellhorn::Core::Abilities
