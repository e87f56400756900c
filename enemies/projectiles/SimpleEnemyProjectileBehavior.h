#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Quellhorn::Engine {
class TrailRenderer;
}

namespace Quellhorn::Core::Enemy {

// The base of every enemy shot: a pooled object that flies straight from `Init` for a lifetime
// and hurts the hero when it touches the hero's trigger (the hero reads `Damage`). It owns only
// its flight: the shooter takes it from a pool, writes `Damage` and any speed or lifetime
// override, then calls `Init`; `Disable` gives it back by deactivating its object and restores
// the design speed and lifetime so no shooter's override outlives one flight. A shot that has
// left the view and keeps flying away from it ends early, since nothing can meet it any more.
// Its object lies on `LAYER`, which meets only the hero's layer.
class SimpleEnemyProjectileBehavior : public Engine::Component {
public:
    // The physics layer of every enemy shot.
    static constexpr int LAYER = 8;
    // The layer of the hero's trigger, the only one the shots meet.
    static constexpr int PLAYER_LAYER = 0;
    // World units beyond the view's edges a shot may go before it is ended.
    static constexpr float VIEW_MARGIN = 1;

    // Design-time tuning, set by the shot's template.
    // World units per second.
    float speed = 0;
    // Game seconds of one flight.
    float lifetime = 0;
    // Whether a touch on the hero ends the flight (otherwise it passes through).
    bool hideOnHit = true;
    // The trail cleared at every end; may stay empty.
    Engine::Ref<Engine::TrailRenderer> trail;

    // Run-time state.
    // True from the first `Init`; a pooled shot is not updated anyway.
    bool IsActive = false;
    // Game seconds of the current flight; `lifetime` again after every end.
    float LifeTime = 0;
    // Health points the hero loses on contact; set by the shooter for each flight.
    float Damage = 0;
    // World units per second of the current flight; `speed` again after every end.
    float Speed = 0;
    // Raised with this shot by `Disable`, after its object was deactivated.
    Engine::Event<SimpleEnemyProjectileBehavior&> onFinished;

    // Starts a flight from `position` along `direction` (world units, not normalised: its length
    // scales the speed).
    virtual void Init(Engine::Vector2 position, Engine::Vector2 direction);
    // Ends the flight: design values back, trail cleared, object deactivated, `onFinished` raised.
    virtual void Disable();
    // The flight direction of the current flight.
    Engine::Vector2 Direction() const { return {direction.x, direction.y}; }
    // The game time (seconds) at which the current flight ends.
    float EndTime() const { return endTime; }

    // Takes the design values and confines the shots' layer.
    void OnCreate() override;
    // Flies, and ends the flight at its end time or once it is gone from the view.
    void OnUpdate() override;
    // A touch on the hero's trigger ends the flight when `hideOnHit` is set.
    void OnTriggerEnter(Engine::Collider2D& other) override;

protected:
    // What a touch on the hero does; ends the flight by default.
    virtual void SuccessfulHit();

private:
    bool IsGoneFromView() const;

    Engine::Vector3 direction;
    float endTime = 0;
};

// Makes the enemy shots' layer meet the hero's layer and nothing else, in the running world.
void ConfineEnemyProjectileLayer();

} // namespace Quellhorn::Core::Enemy
