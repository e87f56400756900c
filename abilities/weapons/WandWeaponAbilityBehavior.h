#pragma once

#include "abilities/weapons/StraightShotWeaponBehavior.h"
#include "abilities/weapons/WeaponAbilityData.h"
#include "core/save/NameHash.h"

namespace Quellhorn::Core::Abilities {

// The wooden wand: a starting weapon of straight shots from the pool "Wand Projectiule".
class WandWeaponAbilityBehavior
    : public StraightShotWeaponBehavior<WoodenWandWeaponAbilityData, WoodenWandWeaponAbilityLevel> {
public:
    // The hash of the launch sound, played once per shot.
    inline static const int32_t WAND_PROJECTILE_LAUNCH_HASH = Save::NameHash("Wand Projectile Launch");

protected:
    int32_t LaunchSoundHash() const override { return WAND_PROJECTILE_LAUNCH_HASH; }
};

// The ancient scepter: the wand's evolution, the same shots from the pool "Scepter Projectile".
class ScepterWeaponAvilityBehavior
    : public StraightShotWeaponBehavior<ScepterWeaponAbilityData, ScepterWeaponAbilityLevel> {
public:
    // The hash of the launch sound, played once per shot.
    inline static const int32_t SEPTER_PROJECTILE_LAUNCH_HASH = Save::NameHash("Septer Projectile Launch");

protected:
    int32_t LaunchSoundHash() const override { return SEPTER_PROJECTILE_LAUNCH_HASH; }
};

} // namespace Quellhorn::Core::Abilities
