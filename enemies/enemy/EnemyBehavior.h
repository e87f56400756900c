#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace Quellhorn::Core::Enemy {

// The component on every enemy and boss, as far as the hero needs it so far: the contact damage
// it deals, its health (it hurts only while alive), the game time it last hurt the hero and the
// event raised when it starts dying. An enemy's object lies on physics layer `LAYER`, which is
// how the hero's contacts tell enemies from enemy projectiles. Movement, damage intake, effects
// and the death dissolve belong here too and join this class as the enemies are built.
class EnemyBehavior : public Engine::Component {
public:
    // The physics layer of every enemy's object.
    static constexpr int LAYER = 7;

    // Design-time contact damage dealt to the hero, in health points per hit.
    float damage = 1;
    // Health points now; the enemy is alive while above 0.
    float HP = 1;
    // Game seconds at which this enemy last touched the hero; written by the hero.
    float LastTimeDamagedPlayer = 0;

    // Raised with this enemy when it starts dying; the object is still active then.
    Engine::Event<EnemyBehavior&> onEnemyDied;

    // The damage dealt to the hero on contact, in health points.
    virtual float GetDamage() const { return damage; }
    // Sets the design-time contact damage.
    void SetDamage(float value) { damage = value; }
    // True while the enemy's health is above 0 (not whether its object still exists).
    bool IsAlive() const { return HP > 0; }
    // Starts the enemy's death: raises onEnemyDied.
    virtual void Die();
};

} // namespace Quellhorn::Core::Enemy
