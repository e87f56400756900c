/*
 * Runs one slash on two independent timers started by Init: one ends its power to hit, the other
 * ends the slash itself and notifies the listeners.
 */
#include "abilities/weapons/SwordSlashBehavior.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "run/projectiles/IPlayerProjectileStats.h"

namespace Quellhorn::Core::Abilities {

void SwordSlashBehavior::Init() {
    ProjectileBehavior::Init();
    transform().SetLocalScale(Engine::Vector3::One() *
                              (Size * IPlayerProjectileStats::CurrentSizeMultiplier()));
    if (slashCollider)
        slashCollider->SetEnabled(true);
    // A timer left from an earlier use would switch the collider off or end the new slash too
    // soon.
    colliderTimer.Stop();
    finishTimer.Stop();
    colliderTimer = StartRoutine(ColliderRoutine());
    finishTimer = StartRoutine(FinishRoutine());
}

void SwordSlashBehavior::Disable() {
    colliderTimer.Stop();
    finishTimer.Stop();
    gameObject().SetActive(false);
    if (slashCollider)
        slashCollider->SetEnabled(true);
}

Engine::Routine SwordSlashBehavior::ColliderRoutine() {
    // With the default duration of 0.3, the slash stays visible about 0.2 seconds longer without
    // hitting.
    co_await Engine::WaitSeconds(COLLIDER_SECONDS);
    if (slashCollider)
        slashCollider->SetEnabled(false);
}

Engine::Routine SwordSlashBehavior::FinishRoutine() {
    co_await Engine::WaitSeconds(duration);
    onFinished(this);
    // The weapon may have disabled the slash from its handler already.
    if (gameObject().activeSelf())
        Disable();
}

} // namespace Quellhorn::Core::Abilities
