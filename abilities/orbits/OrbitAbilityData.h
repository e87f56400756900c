#pragma once

#include "abilities/AbilityData.h"
#include "abilities/orbits/OrbitAbilityLevels.h"

#include <string_view>

namespace Quellhorn::Core::Abilities {

// The shooting stars' record: a base active of stars that come and go.
class ShootingStarAbilityData
    : public FixedAbilityData<ShootingStartAbilityLevel, Core::AbilityType::ShootingStar> {
public:
    static constexpr std::string_view KIND = "ShootingStarAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The void stars' record: the shooting stars' evolution.
class VoidStarAbilityData : public FixedAbilityData<VoidStartAbilityLevel, Core::AbilityType::VoidStar> {
public:
    static constexpr std::string_view KIND = "VoidStarAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The solar magnifier's record: a base active of burning sun rays.
class SolarMagnifierAbilityData
    : public FixedAbilityData<SolarMagnifierAbilityLevel, Core::AbilityType::SolarMagnifier> {
public:
    static constexpr std::string_view KIND = "SolarMagnifierAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The lunar projector's record: the magnifier's evolution.
class LunarProjectorAbilityData
    : public FixedAbilityData<LunarProjectorAbilityLevel, Core::AbilityType::LunarProjector> {
public:
    static constexpr std::string_view KIND = "LunarProjectorAbilityData";
    std::string_view KindName() const override { return KIND; }
};

} // namespace Quellhorn::Core::Abilities
