/*
 * Runs a boss that walks between two attacks: volleys of falling swords and waves of minions
 * called out of marked spots. A sword is a pooled projectile that rises, marks its target, falls
 * and hurts briefly; a routine times these stages, and one tween slot holds whichever motion or
 * timer is current. The charge animation's event starts a volley, or the boss routine does so
 * itself when there is no animator. Swords and circles in play are listed so that clearing can
 * take them down, and the routines that add to those lists must be stopped first.
 */
#include "enemies/bosses/EnemyMegaSlimeBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/easing/EasingType.h"
#include "core/pool/PoolsManager.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "enemies/warning/WarningCircleBehavior.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "run/camera/CameraManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"

#include <algorithm>

namespace Quellhorn::Core::Enemy {

namespace {

// Size across of the swords' and the minions' marks, and the game seconds of their growth; they
// stay until their owner takes them down.
constexpr float MARK_SIZE = 1;
constexpr float MARK_GROW = 0.3f;
constexpr float MARK_STAY = 100;

// Returns null when there is no pools manager, so callers have to cope without a circle.
WarningCircleBehavior* TakeWarningCircle() {
    Pool::PoolsManager* pools = StageController::PoolsManager();
    return pools ? pools->GetEntity<WarningCircleBehavior>(WarningCircleBehavior::POOL_NAME) : nullptr;
}

void TakeDown(const Engine::Ref<WarningCircleBehavior>& ref) {
    if (WarningCircleBehavior* circle = ref.Get())
        circle->gameObject().SetActive(false);
}

} // namespace

const int EnemyMegaSlimeProjectileBehavior::IS_FLYING_DOWN_BOOL =
    Engine::Animator::StringToHash("Is Flying Down");
const int EnemyMegaSlimeBehavior::SPAWN_TRIGGER = Engine::Animator::StringToHash("Spawn");
const int EnemyMegaSlimeBehavior::CHARGE_TRIGGER = Engine::Animator::StringToHash("Charge");

void EnemyMegaSlimeProjectileBehavior::SetTouch(bool on) {
    if (Engine::Collider2D* touch = projectileCollider.Get())
        touch->SetEnabled(on);
}

bool EnemyMegaSlimeProjectileBehavior::IsHurting() const {
    const Engine::Collider2D* touch = projectileCollider.Get();
    return touch && touch->enabled() && gameObject().activeInHierarchy();
}

void EnemyMegaSlimeProjectileBehavior::Init(Engine::Vector2 position, Engine::Vector2 heading) {
    SimpleEnemyProjectileBehavior::Init(position, heading);
    // The touch stays off until the landing. The visuals are shown again because a sword cleared
    // while it waited out of view was left hidden.
    SetTouch(false);
    if (Engine::GameObject* view = visuals.Get())
        view->SetActive(true);
    Easing::EasingExtensions::StopIfExists(tween);
    // The x is kept, so the sword rises straight up; with the view's top at 5 it ends at 7.
    const Engine::Vector3 top{position.x, CameraManager::TopBound() + ABOVE_VIEW, 0};
    tween = Easing::EasingExtensions::DoPosition(transform(), top, RISE);
    Engine::Ref<EnemyMegaSlimeProjectileBehavior> self = this;
    tween->SetEasing(Easing::EasingType::SineIn)->SetOnFinish([self] {
        if (EnemyMegaSlimeProjectileBehavior* sword = self.Get())
            sword->SwordHiddlen();
    });
}

void EnemyMegaSlimeProjectileBehavior::SwordHiddlen() {
    if (Engine::GameObject* view = visuals.Get())
        view->SetActive(false);
    attack.Stop();
    attack = StartRoutine(Attack());
}

// Counted from the end of the rise, the mark trails the hero until 2.0 seconds, the sword falls
// until 2.5, its touch hurts until 2.8, and the sword is given up at 4.0.
Engine::Routine EnemyMegaSlimeProjectileBehavior::Attack() {
    PlayerBehavior* hero = PlayerBehavior::Player();
    WarningCircleBehavior* circle = TakeWarningCircle();
    Engine::Vector3 target = hero ? hero->transform().position() : transform().position();
    if (circle) {
        // Kept in a member so that Clear and OnDisable can take the circle down while this routine
        // is waiting.
        warningCircle = circle;
        circle->transform().SetPosition(target);
        circle->Play(MARK_SIZE, MARK_GROW, MARK_STAY);
        if (hero)
            circle->Follow(&hero->transform(), Engine::Vector3::Zero(), 3 * Engine::Time::deltaTime());
    }
    co_await Engine::WaitSeconds(MARK);
    // Looked up again after the wait, since the circle may have gone. Once it stops following, its
    // place is the fixed target, which leaves the hero the length of the fall to step away.
    if (WarningCircleBehavior* mark = warningCircle.Get()) {
        mark->StopFollowing();
        target = mark->transform().position();
    } else if (hero) {
        target = hero->transform().position();
    }
    target.z = 0;
    // Moved while still hidden, so that the sword reappears above the target and falls straight
    // down.
    transform().SetPosition({target.x, CameraManager::TopBound() + ABOVE_VIEW, 0});
    if (Engine::GameObject* view = visuals.Get())
        view->SetActive(true);
    if (Engine::Animator* view = animator.Get())
        view->SetBool(IS_FLYING_DOWN_BOOL, true);
    Easing::EasingExtensions::StopIfExists(tween);
    tween = Easing::EasingExtensions::DoPosition(transform(), target, FALL);
    Engine::Ref<EnemyMegaSlimeProjectileBehavior> self = this;
    tween->SetOnFinish([self] {
        EnemyMegaSlimeProjectileBehavior* sword = self.Get();
        if (!sword)
            return;
        if (Engine::Animator* view = sword->animator.Get())
            view->SetBool(IS_FLYING_DOWN_BOOL, false);
        sword->SetTouch(true);
        if (Engine::ParticleSystem* hit = sword->hitParticle.Get())
            hit->Play();
        TakeDown(sword->warningCircle);
        sword->warningCircle.Reset();
        // This timer takes the slot of the finished fall, so stopping `tween` cancels the rise,
        // the fall or the end of the touch, whichever is current.
        sword->tween = Easing::EasingManager::DoAfter(HURTING, [self] {
            if (EnemyMegaSlimeProjectileBehavior* landed = self.Get())
                landed->SetTouch(false);
        });
    });
    co_await Engine::WaitSeconds(LYING);
    // Ends this routine: nothing of it may run past the sword's end.
    attack = {};
    Disable();
}

// Ends the sword without going through Disable. Its handles are stopped and the mark reference
// emptied before the object is switched off, so OnDisable finds nothing left to take down.
void EnemyMegaSlimeProjectileBehavior::Clear() {
    attack.Stop();
    Easing::EasingExtensions::StopIfExists(tween);
    TakeDown(warningCircle);
    warningCircle.Reset();
    SetTouch(false);
    gameObject().SetActive(false);
}

void EnemyMegaSlimeProjectileBehavior::OnDisable() {
    attack.Stop();
    Easing::EasingExtensions::StopIfExists(tween);
    TakeDown(warningCircle);
    warningCircle.Reset();
}

void EnemyMegaSlimeBehavior::OnCreate() {
    BossEnemyBehavior::OnCreate();
    if (swordTemplate)
        swordsPool = std::make_unique<Pool::PoolComponent<EnemyMegaSlimeProjectileBehavior>>(
            swordTemplate, SWORDS_POOL_SIZE);
}

// ClearMinions leaves the pool in place, so it is destroyed here, after the swords in play are
// cleared.
void EnemyMegaSlimeBehavior::OnDestroy() {
    ClearMinions();
    if (swordsPool)
        swordsPool->Destroy();
}

// With the default values a round lasts 11 seconds: three volleys at 1 second each, 3 of walking,
// two spawn waves at 1 second each and 3 more of walking. The loop has no exit of its own and has
// to be stopped from outside.
Engine::Routine EnemyMegaSlimeBehavior::BossRoutine() {
    while (true) {
        IsMoving = false;
        for (int wave = 0; wave < swordsWavesCount; ++wave) {
            if (Engine::Animator* view = animator.Get())
                view->SetTrigger(CHARGE_TRIGGER);
            else
                SwordsAttack();
            co_await Engine::WaitSeconds(durationBetweenSwordWaves);
        }
        IsMoving = true;
        co_await Engine::WaitSeconds(movingDuration);
        IsMoving = false;
        for (int wave = 0; wave < spawningWavesCount; ++wave) {
            // Started but not awaited, so the gap between waves stays the same however long a wave
            // takes. A warning longer than that gap makes waves overlap.
            StartRoutine(SpawnWave());
            co_await Engine::WaitSeconds(durationBetweenSpawning);
        }
        IsMoving = true;
        co_await Engine::WaitSeconds(movingDuration);
    }
}

void EnemyMegaSlimeBehavior::SwordsAttack() {
    // The charge's event may still arrive during the death's dissolve: no sword may outlive the slime.
    if (!IsAlive() || !swordsPool)
        return;
    StartRoutine(SwordVolley());
}

Engine::Routine EnemyMegaSlimeBehavior::SwordVolley() {
    for (size_t i = 0; i < swordSpawnPoints.size(); ++i) {
        Engine::GameObject* point = swordSpawnPoints[i].Get();
        // The point and the pool are checked anew for each sword because the routine waits in
        // between. A missing point costs one sword but keeps its beat: three points are served at
        // 0, 0.2 and 0.4 seconds.
        EnemyMegaSlimeProjectileBehavior* sword = point && swordsPool ? swordsPool->GetEntity() : nullptr;
        if (sword) {
            sword->Damage = HazardDamage(swordDamage);
            sword->Init(Engine::Vector2(point->transform().position()), Engine::Vector2::Zero());
            sword->onFinished.Add(this, &EnemyMegaSlimeBehavior::OnSwordFinished);
            swords.emplace_back(sword);
        }
        if (i + 1 < swordSpawnPoints.size())
            co_await Engine::WaitSeconds(SWORD_SPACING);
    }
}

void EnemyMegaSlimeBehavior::OnSwordFinished(SimpleEnemyProjectileBehavior& sword) {
    sword.onFinished.Remove(this, &EnemyMegaSlimeBehavior::OnSwordFinished);
    std::erase_if(swords, [&](const Engine::Ref<EnemyMegaSlimeProjectileBehavior>& ref) {
        return !ref || ref.Get() == &sword;
    });
}

Engine::Routine EnemyMegaSlimeBehavior::SpawnWave() {
    if (Engine::ParticleSystem* particle = spawningParticle.Get())
        particle->Play();
    if (Engine::Animator* view = animator.Get())
        view->SetTrigger(SPAWN_TRIGGER);
    // This wave's own circles: a wave that overlaps it never takes them (the slime's list holds
    // them only so that its death can take them down).
    std::vector<Engine::Ref<WarningCircleBehavior>> mine;
    for (int i = 0; i < spawnedEnemiesCount; ++i) {
        WarningCircleBehavior* circle = TakeWarningCircle();
        // The wave goes on with the circles it already has, so it may bring fewer minions.
        if (!circle)
            break;
        const Engine::Vector2 point = RandomPointInArena(SPAWN_INSET);
        circle->transform().SetPosition({point.x, point.y, 0});
        circle->Play(MARK_SIZE, MARK_GROW, MARK_STAY);
        mine.emplace_back(circle);
        warningCircles.emplace_back(circle);
    }
    co_await Engine::WaitSeconds(durationBetweenWarningAndSpawning);
    // Without a spawner no minion comes out, but the circles are still taken down and unlisted.
    EnemiesSpawner* spawner = StageController::EnemiesSpawner();
    for (const Engine::Ref<WarningCircleBehavior>& ref : mine) {
        if (WarningCircleBehavior* circle = ref.Get(); circle && spawner)
            spawner->Spawn(spawnedEnemyType, Engine::Vector2(circle->transform().position()), nullptr);
        TakeDown(ref);
        std::erase(warningCircles, ref);
    }
    if (Engine::ParticleSystem* particle = spawningParticle.Get())
        particle->Stop();
}

void EnemyMegaSlimeBehavior::ClearMinions() {
    // Comes first, because a volley or wave paused in a wait could otherwise resume and add swords
    // or circles after the lists are emptied.
    StopAllRoutines();
    std::vector<Engine::Ref<EnemyMegaSlimeProjectileBehavior>> inPlay = std::move(swords);
    swords.clear();
    for (const Engine::Ref<EnemyMegaSlimeProjectileBehavior>& ref : inPlay)
        if (EnemyMegaSlimeProjectileBehavior* sword = ref.Get()) {
            sword->onFinished.Remove(this, &EnemyMegaSlimeBehavior::OnSwordFinished);
            sword->Clear();
        }
    for (const Engine::Ref<WarningCircleBehavior>& ref : warningCircles)
        TakeDown(ref);
    warningCircles.clear();
    // A wave stopped during its wait never reaches its own Stop, so the particles are ended here.
    if (Engine::ParticleSystem* particle = spawningParticle.Get())
        particle->Stop();
}

void MegaSlimeEventsHandler::OnCreate() {
    if (!megaSlime)
        megaSlime = gameObject().GetComponentInParent<EnemyMegaSlimeBehavior>();
}

void MegaSlimeEventsHandler::OnAnimationEvent(const Engine::AnimationEvent& event) {
    // A late event needs no check here, since SwordsAttack itself returns once the slime is dead.
    if (event.functionName != "SwordsAttack")
        return;
    if (EnemyMegaSlimeBehavior* boss = megaSlime.Get())
        boss->SwordsAttack();
}

} // namespace Quellhorn::Core::Enemy
