#pragma once

#include <cstdint>

namespace Quellhorn::Meta::Relics {

// What a relic does; stored as an integer.
enum class RelicEffectType : int32_t {
    ExtraPassiveSlot = 0,
    DamageBoost = 1,
    MaxHpPenalty = 2,
    PickupRadius = 3,
    ComboAmplifier = 4,
    BossDamage = 5,
    CooldownReduction = 6,
    GoldBoost = 7,
    PhoenixRevive = 8,
    BonusReroll = 9,
};

} // namespace Quellhorn::Meta::Relics
