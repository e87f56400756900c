#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "run/projectiles/ProjectileBehavior.h"

#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class Collider2D;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core {

// A pooled player projectile that flies straight at a fixed speed, scaled at launch by the hero's
// size, speed and duration multipliers. It ends in one of three ways: its lifetime runs out or it
// touches something while it self-destructs on hit (both clear it and raise `onFinished`), or its
// sprite leaves every camera's view (it is cleared quietly, since nothing happened the ability
// must answer). Clearing deactivates the object, which hands it back to its pool. It also owns the
// look of the flight: particles restarted at launch, a trail cleared at launch, and an optional
// part turned to face the flight and scaled by a short tween.
class SimplePlayerProjectileBehavior : public ProjectileBehavior {
public:
    // Default design lifetime: no lifetime.
    static constexpr float noLifetime = -1;
    // Seconds of the rotating part's scale tween.
    static constexpr float rotatingPartScaleDuration = 0.25f;

    // Raised with this projectile when its lifetime runs out or a self-destructing hit ends it;
    // never when it leaves the view or its ability clears it.
    Engine::Event<SimplePlayerProjectileBehavior*> onFinished;

    using ProjectileBehavior::Init;
    // Launches from `position` along `direction` (a unit vector; it is not normalised here), after
    // the owning ability took the projectile from its pool and set its damage and kick-back.
    virtual void Init(Engine::Vector2 position, Engine::Vector2 direction);
    // Sets the rotating part's local scale to `initial` and tweens it to `target` over 0.25 s of
    // game time; returns the tween, or null without a rotating part.
    virtual std::shared_ptr<Easing::IEasingCoroutine> ScaleRotatingPart(Engine::Vector3 initial,
                                                                        Engine::Vector3 target);
    // Stops the particles and the scale tween and deactivates the object (back to its pool).
    virtual void Clear();

    // Design values, set when the projectile's template is built.
    // World units per second before the hero's multiplier.
    float speed() const { return designSpeed; }
    void SetSpeed(float value) { designSpeed = value; }
    // Seconds of flight before the hero's multiplier; 0 or less means no lifetime.
    float lifetime() const { return designLifetime; }
    void SetLifetime(float value) { designLifetime = value; }
    // Whether any contact ends the flight.
    bool selfDestructOnHit() const { return destroyOnHit; }
    void SetSelfDestructOnHit(bool value) { destroyOnHit = value; }
    // The sprite whose visibility keeps the projectile alive; empty: never cleared for leaving.
    void SetSpriteRenderer(Engine::SpriteRenderer* value);
    // The trail cleared at launch; may be empty.
    void SetTrail(Engine::TrailRenderer* value);
    // The child turned to face the flight and scaled by `ScaleRotatingPart`; may be empty.
    void SetRotatingPart(Engine::GameObject* value);
    // The particle systems restarted at launch and stopped at clearing, in order.
    void AddParticles(Engine::ParticleSystem* value);

    // Run-time values of the current flight.
    // The flight direction (z = 0), as given to `Init`.
    Engine::Vector3 direction() const { return flightDirection; }
    // World units per second: the design speed times the hero's projectile speed multiplier,
    // unless the owning ability set its own after `Init`.
    float Speed() const { return flightSpeed; }
    void SetSpeedOfFlight(float value) { flightSpeed = value; }
    // Seconds of flight: the design lifetime times the hero's duration multiplier, unless the
    // owning ability set its own after `Init`; 0 or less means no lifetime.
    float LifeTime() const { return flightLifetime; }
    void SetLifeTimeOfFlight(float value) { flightLifetime = value; }
    // Game time of the launch, in seconds.
    double spawnTime() const { return launchTime; }

    void OnUpdate() override;
    void OnTriggerEnter(Engine::Collider2D& other) override;

private:
    void StopParticles();

    float designSpeed = 0;
    float designLifetime = noLifetime;
    bool destroyOnHit = true;
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    Engine::Ref<Engine::TrailRenderer> trail;
    Engine::Ref<Engine::GameObject> rotatingPart;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles;

    Engine::Vector3 flightDirection;
    double launchTime = 0;
    float flightSpeed = 0;
    float flightLifetime = 0;
    std::shared_ptr<Easing::IEasingCoroutine> scaleTween;
};

} // namespace Quellhorn::Core
