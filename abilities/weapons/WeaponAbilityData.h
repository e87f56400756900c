#pragma once

#include "abilities/AbilityData.h"
#include "abilities/weapons/WeaponAbilityLevels.h"

#include <string_view>

namespace Quellhorn::Core::Abilities {

// The wooden wand's record: a starting weapon of straight shots.
class WoodenWandWeaponAbilityData
    : public FixedAbilityData<WoodenWandWeaponAbilityLevel, Core::AbilityType::WoodenWand, true> {
public:
    static constexpr std::string_view KIND = "WoodenWandWeaponAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The ancient scepter's record: the wand's evolution.
class ScepterWeaponAbilityData
    : public FixedAbilityData<ScepterWeaponAbilityLevel, Core::AbilityType::AncientScepter, true> {
public:
    static constexpr std::string_view KIND = "ScepterWeaponAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The steel sword's record: a starting weapon of slash bursts.
class SteelSwordWeaponAbilityData
    : public FixedAbilityData<SteelSwordWeaponAbilityLevel, Core::AbilityType::SteelSword, true> {
public:
    static constexpr std::string_view KIND = "SteelSwordWeaponAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The sacred blade's record: the sword's evolution.
class SacredBladeAbilityData
    : public FixedAbilityData<SacredBladeAbilityLevel, Core::AbilityType::SacredBlade, true> {
public:
    static constexpr std::string_view KIND = "SacredBladeAbilityData";
    std::string_view KindName() const override { return KIND; }
};

} // namespace Quellhorn::Core::Abilities
