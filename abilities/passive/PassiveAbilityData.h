/*
 * Stamps out fourteen record classes from one macro, so they differ only in level struct, type id
 * and name. FixedAbilityData takes the level struct and the id as template arguments, while the
 * macro turns the class name into the text that KindName returns. Renaming a class therefore
 * changes that text too. The macro is undefined at the end, so it doesn't reach the files that
 * include this header.
 */
#pragma once

#include "abilities/AbilityData.h"
#include "abilities/passive/PassiveAbilityLevels.h"

#include <string_view>

namespace Quellhorn::Core::Abilities {

// The records of the passive abilities and the two endgame fillers: each fixes its type id and
// names the class it is stored under; their level tables are their only content.
#define QH_PASSIVE_DATA(Class, Level, Type)                                                                  \
    class Class : public FixedAbilityData<Level, Core::AbilityType::Type> {                                  \
    public:                                                                                                  \
        static constexpr std::string_view KIND = #Class;                                                     \
        std::string_view KindName() const override { return KIND; }                                          \
    }

QH_PASSIVE_DATA(MagnetAbilityData, MagnetAbilityLevel, Magnet);
QH_PASSIVE_DATA(MoveSpeedAbilityData, MoveSpeedAbilityLevel, MoveSpeed);
QH_PASSIVE_DATA(DamageAbilityData, DamageAbilityLevel, Damage);
QH_PASSIVE_DATA(MaxHPAbilityData, MaxHPAbilityLevel, MaxHP);
QH_PASSIVE_DATA(XPAbilityData, XPAbilityLevel, XP);
QH_PASSIVE_DATA(CooldownAbilityData, CooldownAbilityLevel, Cooldown);
QH_PASSIVE_DATA(RestoreHPAbilityData, RestoreHPAbilityLevel, RestoreHP);
QH_PASSIVE_DATA(DamageReductionAbilityData, DamageReductionAbilityLevel, DamageReduction);
QH_PASSIVE_DATA(ProjectileSpeedAbilityData, ProjectileSpeedAbilityLevel, ProjectileSpeed);
QH_PASSIVE_DATA(SizeAbilityData, SizeAbilityLevel, Size);
QH_PASSIVE_DATA(DurationAbilityData, DurationAbilityLevel, Duration);
// The id here is IncreasedGold, the one case where the enumerator isn't the class name without its
// AbilityData ending.
QH_PASSIVE_DATA(GoldAbilityData, GoldAbilityLevel, IncreasedGold);
QH_PASSIVE_DATA(HealEndgameAbilityData, HealEndgameAbilityLevel, HealEndgame);
QH_PASSIVE_DATA(GoldEndgameAbilityData, GoldEndgameAbilityLevel, GoldEndgame);

#undef QH_PASSIVE_DATA

} // namespace Quellhorn::Core::Abilities
