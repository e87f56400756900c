#pragma once

#include "run/projectiles/EffectType.h"

namespace Quellhorn::Core {

// A multiplier of enemy speed or contact damage that an ability attaches to the enemies its
// projectiles touch. Enemies keep the shared object itself, never a copy, so an ability that
// changes the modifier (at a level-up) reaches every enemy holding it from that enemy's next frame.
// Shared through `std::shared_ptr<Effect>`.
class Effect {
public:
    // An effect of `type` multiplying by `modifier`, applied to enemies.
    Effect(EffectType effectType, float multiplier) : type(effectType), modifier(multiplier) {}
    virtual ~Effect() = default;

    // Replaces the multiplier in place for every holder.
    virtual void SetModifier(float value) { modifier = value; }

    // What the effect multiplies.
    EffectType type;
    // The factor applied (1 leaves the value as it is).
    float modifier;
    // Whether enemies apply it; always true.
    bool useOnEnemies = true;
};

} // namespace Quellhorn::Core
