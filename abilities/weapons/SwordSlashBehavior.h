#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "run/projectiles/ProjectileBehavior.h"

namespace Quellhorn::Engine {
class Collider2D;
}

namespace Quellhorn::Core::Abilities {

// One pooled slash of a sword weapon: it hurts what its trigger meets during its first
// COLLIDER_SECONDS and stays visible for `duration`, then tells its weapon and goes back to its
// pool. It carries no element and no effects; the enemy's contact handler reads its damage share.
class SwordSlashBehavior : public ProjectileBehavior {
public:
    // Game seconds during which a new slash can hit.
    static constexpr float COLLIDER_SECONDS = 0.1f;

    // Design-time: the slash's trigger, enabled at every Init.
    Engine::Ref<Engine::Collider2D> slashCollider;
    // Design-time: game seconds the slash stays.
    float duration = 0.3f;
    // Scale of the slash before the hero's size multiplier; set by the weapon before Init.
    float Size = 1;

    // Raised with this slash when its duration ends, just before it goes back to its pool; never
    // when its weapon disables it.
    Engine::Event<SwordSlashBehavior*> onFinished;

    // Starts a slash where the weapon put it: fresh effects, scaled, collider on, both timers run.
    void Init() override;
    // Stops both timers, turns the collider back on for the next use and returns to the pool.
    void Disable();

private:
    Engine::Routine ColliderRoutine();
    Engine::Routine FinishRoutine();

    Engine::RoutineHandle colliderTimer;
    Engine::RoutineHandle finishTimer;
};

} // namespace Quellhorn::Core::Abilities
