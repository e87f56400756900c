#pragma once

#include "engine/Component.h"
#include "run/projectiles/Effect.h"

#include <memory>
#include <vector>

namespace Quellhorn::Core {

// The base of every player projectile that hurts by touching an enemy. It carries what the enemy
// receives on contact: the share of the hero's damage, whether the hit pushes back, and the
// effects to attach. The owning ability sets them after taking the projectile from its pool; the
// enemy's contact handler only reads them. The projectile itself never deals damage.
class ProjectileBehavior : public Engine::Component {
public:
    // Starts a new flight with no effects; derived projectiles call it from their own set-up.
    virtual void Init();

    // The effects an enemy attaches when touched; lives until the next `Init`.
    const std::vector<std::shared_ptr<Effect>>& Effects() const { return effects; }
    std::vector<std::shared_ptr<Effect>>& Effects() { return effects; }
    // A hit deals the hero's damage times this; 0 until the owning ability sets it.
    float DamageMultiplier() const { return damageMultiplier; }
    void SetDamageMultiplier(float value) { damageMultiplier = value; }
    // Whether a hit pushes the enemy back; false until the owning ability sets it.
    bool KickBack() const { return kickBack; }
    void SetKickBack(bool value) { kickBack = value; }

private:
    std::vector<std::shared_ptr<Effect>> effects;
    float damageMultiplier = 0;
    bool kickBack = false;
};

} // namespace Quellhorn::Core
