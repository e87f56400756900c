/*
 * Gives bosses a shared life cycle and ways to choose places in the arena. Play starts the boss's
 * own routine after the base start, Die stops it and clears what the boss made, and OnDisable
 * destroys the object of a dead boss. Placement goes through the stage's field and fence, with a
 * fallback for when either is missing.
 */
#include "enemies/bosses/BossEnemyBehavior.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "run/field/BossFenceBehavior.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "run/stage/StageData.h"

namespace Quellhorn::Core::Enemy {

float BossEnemyBehavior::HazardDamage(float value) {
    const StageData* stage = StageController::Stage();
    return value * (stage ? stage->enemyDamage : 1);
}

bool BossEnemyBehavior::IsHazardPlaceAllowed(Engine::Vector2 point) {
    const StageFieldManager* field = StageController::FieldManager();
    return !field || field->ValidatePosition(point, Engine::Vector2{HAZARD_INSET, HAZARD_INSET}, true);
}

Engine::Vector2 BossEnemyBehavior::RandomPointInArena(float inset) const {
    const StageFieldManager* field = StageController::FieldManager();
    const BossFenceBehavior* fence = field ? field->Fence() : nullptr;
    if (!fence)
        return Engine::Vector2(transform().position());
    // A fence may reach over a wall of the field: only points the field allows are taken.
    for (int draw = 0; draw < ARENA_POINT_DRAWS; ++draw) {
        const Engine::Vector2 point = fence->GetRandomPointInside(inset);
        if (field->ValidatePosition(point, 0, false))
            return point;
    }
    // The centre isn't put to the field's test; it only ends the search.
    return fence->Center;
}

Engine::Vector2 BossEnemyBehavior::HeroPosition() const {
    const PlayerBehavior* hero = PlayerBehavior::Player();
    return Engine::Vector2(hero ? hero->transform().position() : transform().position());
}

void BossEnemyBehavior::Play() {
    EnemyBehavior::Play();
    // Ends a routine left from an earlier Play, so that two attack routines don't run at once.
    behaviour.Stop();
    behaviour = StartRoutine(BossRoutine());
}

void BossEnemyBehavior::Die(bool flash) {
    // Stopped first, so the routine can't make new minions during the clearing; ClearsAfterDeath
    // only picks whether they go before or after the base death.
    behaviour.Stop();
    if (ClearsAfterDeath()) {
        EnemyBehavior::Die(flash);
        ClearMinions();
    } else {
        ClearMinions();
        EnemyBehavior::Die(flash);
    }
}

void BossEnemyBehavior::OnDisable() {
    EnemyBehavior::OnDisable();
    if (IsBoss && !IsAlive())
        Engine::Destroy(gameObject());
}

Engine::Routine BossEnemyBehavior::WalkTo(Engine::Vector2 point) {
    IsMoving = true;
    IsMovingToCustomPoint = true;
    CustomPoint = point;
    // A deadline on the game clock: a walk begun at 100 s stops waiting at 106 s even when the
    // boss is blocked.
    const float until = Engine::Time::time() + WALK_TIMEOUT;
    co_await Engine::WaitUntil([this, point, until] {
        return (Engine::Vector2(transform().position()) - point).Magnitude() < ARRIVAL_DISTANCE ||
               Engine::Time::time() >= until;
    });
    IsMoving = false;
    IsMovingToCustomPoint = false;
}

} // namespace Quellhorn::Core::Enemy
