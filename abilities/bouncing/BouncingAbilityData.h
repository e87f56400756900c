#pragma once

#include "abilities/AbilityData.h"
#include "abilities/bouncing/BouncingAbilityLevels.h"

#include <string_view>

namespace Quellhorn::Core::Abilities {

// The rolling stone's record: a base active of one boulder rolling round the view.
class RollingStoneAbilityData
    : public FixedAbilityData<RollingStoneAbilityLevel, Core::AbilityType::RollingStone> {
public:
    static constexpr std::string_view KIND = "RollingStoneAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The mace ball's record: the rolling stone's evolution.
class MaceBallAbilityData : public FixedAbilityData<MaceBallAbilityLevel, Core::AbilityType::MaceBall> {
public:
    static constexpr std::string_view KIND = "MaceBallAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The ice shard's record: a base active of bouncing volleys.
class IceShardAbilityData : public FixedAbilityData<IceShardAbilityLevel, Core::AbilityType::IceShard> {
public:
    static constexpr std::string_view KIND = "IceShardAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The silver stakes' record: the ice shard's evolution.
class SilverStakesAbilityData
    : public FixedAbilityData<SilverStakesAbilityLevel, Core::AbilityType::SilverStakes> {
public:
    static constexpr std::string_view KIND = "SilverStakesAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The guardian eye's record: a base active aura.
class GuardianEyeAbilityData
    : public FixedAbilityData<GuardianEyeAbilityLevel, Core::AbilityType::GuardianEye> {
public:
    static constexpr std::string_view KIND = "GuardianEyeAbilityData";
    std::string_view KindName() const override { return KIND; }
};

// The time gazer's record: the guardian eye's evolution.
class TimeGazerAbilityData : public FixedAbilityData<TimeGazerAbilityLevel, Core::AbilityType::TimeGazer> {
public:
    static constexpr std::string_view KIND = "TimeGazerAbilityData";
    std::string_view KindName() const override { return KIND; }
};

} // namespace Quellhorn::Core::Abilities
