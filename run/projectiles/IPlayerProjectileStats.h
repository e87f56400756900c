#pragma once

#include "engine/Object.h"

namespace Quellhorn::Core {

// The hero's multipliers that shape every player projectile at launch: size, speed and lifetime.
// The hero registers itself as the current source when it is made; with none registered, the
// projectiles fly with their own design values (every multiplier 1). The registration is a `Ref`
// and is cleared at every engine start, so a destroyed hero is never read.
class IPlayerProjectileStats {
public:
    virtual ~IPlayerProjectileStats() = default;

    // Scale of a launched projectile (1 is its design size).
    virtual float SizeMultiplier() const = 0;
    // Factor on a projectile's speed.
    virtual float ProjectileSpeedMultiplier() const = 0;
    // Factor on a projectile's lifetime.
    virtual float DurationMultiplier() const = 0;

    // The registered source, or null. The source must be a scene component.
    static const IPlayerProjectileStats* Current();
    static void SetCurrent(IPlayerProjectileStats* stats);

    // The current source's multipliers, or 1 without one.
    static float CurrentSizeMultiplier();
    static float CurrentProjectileSpeedMultiplier();
    static float CurrentDurationMultiplier();
};

} // namespace Quellhorn::Core
