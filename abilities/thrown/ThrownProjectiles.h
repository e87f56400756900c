#pragma once

#include "core/easing/EasingCurve.h"
#include "core/save/NameHash.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "run/projectiles/ProjectileBehavior.h"

#include <cstdint>
#include <memory>

namespace Quellhorn::Engine {
class Rigidbody2D;
}

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Abilities {

// A pooled boomerang. A throw tweens it from where it stands towards a far point and back along
// the design-time curve `trajectiory` (the fraction of the way out at each fraction of the
// flight), so it returns to its throw point, not to the hero. It passes through enemies and hits
// each one it meets. The flight ends with the tween: it deactivates (back to its pool) and then
// tells `onBoomerangFinished`.
class BoomerangProjectileBehavior : public ProjectileBehavior {
public:
    // The hash of the throw sound, played at every throw.
    inline static const int32_t BOOMERANG_THROW_HASH = Save::NameHash("Boomerang Throw");

    // Raised with this boomerang when its flight ended; never when its ability stops it.
    Engine::Event<BoomerangProjectileBehavior*> onBoomerangFinished;
    // Design-time: the shape of the flight over its time, both in 0 to 1.
    Easing::EasingCurve trajectiory;

    // Set by the ability before each throw: world units of reach, game seconds of flight and
    // scale, each before the hero's multipliers.
    float ProjectileTravelDistance = 0;
    float ProjectileLifetime = 0;
    float Size = 1;

    // Starts a throw from the current position along `direction` (a unit vector, z = 0).
    void Spawn(Engine::Vector3 direction);
    // Stops the flight, quietly, and deactivates the boomerang.
    void Disable();

private:
    std::shared_ptr<Easing::IEasingCoroutine> movement;
};

// A pooled recoiler blade. A flight spirals out from the hero's centre at launch: it circles at
// the angular speed while its radius grows to about the reach, at full outward speed through the
// vertical and half speed through the horizontal. It passes through enemies. The flight ends
// after its duration: it deactivates and then tells `onRecoilerFinished`.
class RecoilerProjectileBehavior : public ProjectileBehavior {
public:
    // Raised with this blade when its flight ended; never when its ability stops it.
    Engine::Event<RecoilerProjectileBehavior*> onRecoilerFinished;

    // Set by the ability before each flight, each before the hero's multipliers: world units of
    // reach, game seconds of flight, scale, degrees per second (counter-clockwise when positive).
    float ProjectileTravelDistance = 0;
    float ProjectileLifetime = 0;
    float Size = 1;
    float AngularSpeed = 0;

    // Starts a flight at `startingAngle` degrees from straight up.
    void Spawn(float startingAngle);
    // Stops the flight, quietly, and deactivates the blade.
    void Disable();

private:
    Engine::Routine Movement(float startingAngle);

    Engine::RoutineHandle movement;
};

// A pooled flying dagger: thrown by an impulse on its design-time rigid body, whose gravity and
// drag bend the throw into an arc. It passes through enemies, pushing each back. Its lifetime ends
// it: it tells `onFinished` and then deactivates.
class FlyingDaggerProjectileBehavior : public ProjectileBehavior {
public:
    // The hash of the launch sound, played at every dagger.
    inline static const int32_t FLYING_DAGGER_LAUNCH_HASH = Save::NameHash("Flying Dagger Launch");

    // Design-time: the body the throw pushes.
    Engine::Ref<Engine::Rigidbody2D> rigidBody;
    // Raised with this dagger when its lifetime ended; never when its ability stops it.
    Engine::Event<FlyingDaggerProjectileBehavior*> onFinished;

    // Set by the ability before each throw: game seconds of life (the hero's duration multiplier
    // does not lengthen it) and the scale before the hero's size multiplier.
    float ProjectileLifetime = 0;
    float Size = 1;

    // Throws the dagger from where it stands with the impulse `force`.
    void Spawn(Engine::Vector2 force);
    // Stops the lifetime timer, quietly, and deactivates the dagger.
    void Disable();

private:
    std::shared_ptr<Easing::IEasingCoroutine> lifetimeTimer;
};

} // namespace Quellhorn::Core::Abilities
