#pragma once

#include "core/save/NameHash.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <cstdint>
#include <memory>

namespace Quellhorn::Engine {
class CircleCollider2D;
class GameObject;
class ParticleSystem;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Abilities {

// A pooled fireball. It flies straight along its up axis for its lifetime and bursts at the end of
// the flight, or at once when it touches an enemy: every living enemy within the burst's radius
// takes the hero's damage times the fireball's share and burns for 3 s. It is no contact
// projectile: the enemies' own handler passes it over, and the burst deals the damage. A second
// touch in the same physics step (or any later one) does not burst it again. A second after the
// burst it deactivates (back to its pool) and then tells `onFinished`.
class FireballProjectileBehavior : public Engine::Component {
public:
    // Game seconds the enemies reached by a burst burn for.
    static constexpr float BURN_DURATION = 3;
    // Game seconds from the burst to the fireball's end, for the burst's particles to play out.
    static constexpr float HIDE_DELAY = 1;
    inline static const int32_t FIREBALL_LAUNCH_HASH = Save::NameHash("Fireball Launch");
    inline static const int32_t FIREBALL_EXPLOSION_HASH = Save::NameHash("Fireball Explosion");

    // Design-time: the trigger, the burst's particles and the drawn part (each may be empty).
    Engine::Ref<Engine::CircleCollider2D> fireballCollider;
    Engine::Ref<Engine::ParticleSystem> explosionParticle;
    Engine::Ref<Engine::GameObject> visuals;

    // Set by the ability before `Init`: the share of the hero's damage, the burst's radius (world
    // units), the game seconds of flight, the speed (world units per second) and the scale.
    float DamageMultiplier = 0;
    float ExplosionRadius = 0;
    float Lifetime = 0;
    float Speed = 0;
    float Size = 1;

    // Raised with this fireball when it ended after its burst; never when its ability clears it.
    Engine::Event<FireballProjectileBehavior*> onFinished;

    // Starts the flight from where the fireball stands along its up axis.
    void Init();
    // Bursts where the fireball is, once per flight.
    void Explode();
    // Stops the flight and the end's timer, quietly, and deactivates the fireball ready for reuse.
    void Clear();
    // Whether this flight has burst.
    bool Exploded() const { return exploded; }

    // A touch on an enemy ends the flight in a burst.
    void OnTriggerEnter(Engine::Collider2D& other) override;

private:
    std::shared_ptr<Easing::IEasingCoroutine> flight;
    std::shared_ptr<Easing::IEasingCoroutine> delayedHide;
    bool exploded = false;
};

// A pooled meteor. It falls from high above its impact point, along the drawn part's up axis, at
// its speed and strikes there: every living enemy within the impact's radius takes the hero's
// damage times the meteor's share. 2.5 s after the impact it deactivates and then tells
// `onFinished`. Neither the hero's size nor his duration multiplier changes a meteor.
class MeteorProjectileBehavior : public Engine::Component {
public:
    // Half heights of the view above the impact point the fall starts at.
    static constexpr float FALL_HEIGHT = 2.2f;
    // Game seconds from the impact to the meteor's end.
    static constexpr float HIDE_DELAY = 2.5f;
    inline static const int32_t METEOR_LAUNCH_HASH = Save::NameHash("Meteor Launch");
    inline static const int32_t METEOR_IMPACT_HASH = Save::NameHash("Meteor Impact");

    // Design-time: the impact's particles and the drawn part, whose tilt sets the fall's slant.
    Engine::Ref<Engine::ParticleSystem> explosionParticle;
    Engine::Ref<Engine::GameObject> visuals;
    // Design-time: world units per second of the fall.
    float speed = 4;

    // Raised with this meteor when it ended after its impact; never when its ability clears it.
    Engine::Event<MeteorProjectileBehavior*> onFinished;

    // Set by the ability before `Init`: the share of the hero's damage and the impact's radius.
    float DamageMultiplier = 0;
    float ExplosionRadius = 0;

    // Starts the fall onto `impactPosition`.
    void Init(Engine::Vector2 impactPosition);
    // Strikes where the meteor is, once per fall.
    void Explode();
    // Stops the fall and the end's timer, quietly, and deactivates the meteor ready for reuse.
    void Clear();

private:
    std::shared_ptr<Easing::IEasingCoroutine> fall;
    std::shared_ptr<Easing::IEasingCoroutine> delayedHide;
    bool exploded = false;
};

} // namespace Quellhorn::Core::Abilities
