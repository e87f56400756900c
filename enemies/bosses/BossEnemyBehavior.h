#pragma once

#include "enemies/enemy/EnemyBehavior.h"
#include "engine/Routine.h"

namespace Quellhorn::Core::Enemy {

// What every boss shares: an enemy made fresh for one fight (never pooled: its object goes once its
// death dissolve has run), an attack routine of timed steps whose handle it keeps so that its death
// stops it, the hazards' damage scaled by the stage, and the places it picks inside the arena. A
// boss's walks and searches are bounded, so a fence with no point to its liking or a step that never
// arrives can't freeze a fight.
class BossEnemyBehavior : public EnemyBehavior {
public:
    // Inset from the fence line, both axes, of the hazards laid out around the hero.
    static constexpr float HAZARD_INSET = 0.2f;
    // Draws of a random arena point before the fence's centre is taken.
    static constexpr int ARENA_POINT_DRAWS = 30;
    // World units at which a walk to a point has arrived.
    static constexpr float ARRIVAL_DISTANCE = 0.2f;
    // Game seconds a walk to a point lasts at most.
    static constexpr float WALK_TIMEOUT = 6;

    // `value` (a hazard's design damage) times the stage's enemy damage scale, without the run's
    // difficulty.
    static float HazardDamage(float value);
    // True where a hazard may be laid: on the field and inside the fence up, kept `HAZARD_INSET` off
    // its line; anywhere without a field.
    static bool IsHazardPlaceAllowed(Engine::Vector2 point);
    // A random point of the arena `inset` units inside its fence that the field also allows; the
    // fence's centre after `ARENA_POINT_DRAWS` refused draws, and the boss's own place without a fence.
    Engine::Vector2 RandomPointInArena(float inset) const;

    // The base start of a life, then the attack routine.
    void Play() override;
    // Stops the attack routine, clears what the boss made, then dies as any enemy does.
    void Die(bool flash = true) override;
    // A boss whose dissolve has ended is gone for good.
    void OnDisable() override;

protected:
    // The boss's own attack routine, started by `Play`.
    virtual Engine::Routine BossRoutine() = 0;
    // Clears everything the boss made; runs inside `Die` before the base death unless
    // `ClearsAfterDeath` is set.
    virtual void ClearMinions() {}
    virtual bool ClearsAfterDeath() const { return false; }
    // Walks to `point` (world units) until it is within `ARRIVAL_DISTANCE` or `WALK_TIMEOUT` has
    // passed, then stops.
    Engine::Routine WalkTo(Engine::Vector2 point);
    // The hero's position, or the boss's own without a hero.
    Engine::Vector2 HeroPosition() const;

    Engine::RoutineHandle behaviour;
};

} // namespace Quellhorn::Core::Enemy
