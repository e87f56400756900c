#pragma once

#include <cstdint>

namespace Quellhorn::Core {

// The id of every ability the hero can gain, as saves, character records and test presets store
// it. Ids fall in ranges by kind (base actives, passives, evolutions of actives, starting weapons,
// weapon evolutions, endgame fillers), but the game never derives a kind from the number: the
// kind comes from the ability's data record.
enum class AbilityType : int32_t {
    ShootingStar = 0,
    GuardianEye = 1,
    LightningAmulet = 2,
    RollingStone = 3,
    IceShard = 4,
    MagicRune = 5,
    Fireball = 6,
    Boomerang = 7,
    FlyingDagger = 8,
    SolarMagnifier = 9,

    Magnet = 100,
    MoveSpeed = 101,
    Damage = 102,
    MaxHP = 103,
    XP = 104,
    Cooldown = 105,
    RestoreHP = 106,
    DamageReduction = 107,
    ProjectileSpeed = 108,
    Size = 109,
    Duration = 110,
    IncreasedGold = 111,

    VoidStar = 200,
    TimeGazer = 201,
    ThunderRing = 202,
    MaceBall = 203,
    SilverStakes = 204,
    SpikyTrap = 205,
    Meteor = 206,
    Recoiler = 207,
    TwinDagger = 208,
    LunarProjector = 209,

    WoodenWand = 1000,
    SteelSword = 1001,

    AncientScepter = 1100,
    SacredBlade = 1101,

    HealEndgame = 2001,
    GoldEndgame = 2002,
};

} // namespace Quellhorn::Core
