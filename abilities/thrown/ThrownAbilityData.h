#pragma once

#include "abilities/AbilityData.h"
#include "abilities/thrown/ThrownAbilityLevels.h"

#include <string_view>

namespace Quellhorn::Core::Abilities {

// The boomerang's record: a base active of returning throws.
class BoomerangAbilityData : public FixedAbilityData<BoomerangAbilityLevel, Core::AbilityType::Boomerang> {
public:
    static constexpr std::string_view KIND = "BoomerangAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The recoiler's record: the boomerang's evolution.
class RecoilerAbilityData : public FixedAbilityData<RecoilerAbilityLevel, Core::AbilityType::Recoiler> {
public:
    static constexpr std::string_view KIND = "RecoilerAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The flying dagger's record: a base active of upward throws.
class FlyingDaggerAbilityData
    : public FixedAbilityData<FlyingDaggerAbilityLevel, Core::AbilityType::FlyingDagger> {
public:
    static constexpr std::string_view KIND = "FlyingDaggerAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The twin daggers' record: the flying dagger's evolution.
class TwinDaggerAbilityData : public FixedAbilityData<TwinDaggerAbilityLevel, Core::AbilityType::TwinDagger> {
public:
    static constexpr std::string_view KIND = "TwinDaggerAbilityData";
    std::string_view KindName() const override { return KIND; }
};

} // namespace Quellhorn::Core::Abilities
