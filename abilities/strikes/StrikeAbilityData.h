#pragma once

#include "abilities/AbilityData.h"
#include "abilities/strikes/StrikeAbilityLevels.h"

#include <string_view>

namespace Quellhorn::Core::Abilities {

// The lightning amulet's record: a base active of shocking strikes.
class LightningAmuletAbilityData
    : public FixedAbilityData<LightningAmuletAbilityLevel, Core::AbilityType::LightningAmulet> {
public:
    static constexpr std::string_view KIND = "LightningAmuletAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The thunder ring's record: the amulet's evolution.
class ThunderRingAbilityData
    : public FixedAbilityData<ThunderRingAbilityLevel, Core::AbilityType::ThunderRing> {
public:
    static constexpr std::string_view KIND = "ThunderRingAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The magic rune's record: a base active of mines.
class MagicRuneAbilityData : public FixedAbilityData<MagicRuneAbilityLevel, Core::AbilityType::MagicRune> {
public:
    static constexpr std::string_view KIND = "MagicRuneAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The spiky trap's record: the rune's evolution.
class SpikyTrapAbilityData : public FixedAbilityData<SpikyTrapAbilityLevel, Core::AbilityType::SpikyTrap> {
public:
    static constexpr std::string_view KIND = "SpikyTrapAbilityData";
    std::string_view KindName() const override { return KIND; }
};

} // namespace Quellhorn::Core::Abilities
