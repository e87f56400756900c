/*
 * Drives a boss that alternates chasing with two attacks: hands that sweep across the hero and a
 * ring of shots. The boss routine sends the hands on a timer, but for the ring it only switches
 * the charge flag, and WaveAttack fires when the animation event reaches it. A hand goes through
 * appear, sweep and hide, moved on by animation events and the sweep's end, or by direct calls
 * when it has no animator. Hands and shots share one tracking list, which is emptied before their
 * pools are destroyed.
 */
#include "enemies/bosses/EnemyMaskBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingType.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "run/player/PlayerBehavior.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::Enemy {

namespace {

// Below this distance a hand has nowhere to go.
constexpr float SAME_POINT = 1e-5f;

// Positive degrees turn counter-clockwise: (1, 0) turned by 90 becomes (0, 1).
Engine::Vector2 Turned(Engine::Vector2 v, float degrees) {
    const float radians = degrees * Engine::Deg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

const int EnemyMaskHandBehavior::HIDE_TRIGGER = Engine::Animator::StringToHash("Hide");
const int EnemyMaskBehavior::IS_CHARING_BOOL = Engine::Animator::StringToHash("Is Charging");

// The sweep starts from the hand's current position, so the caller must place the hand first. Both
// flags are set afresh because a pooled hand may still carry those of its last use.
void EnemyMaskHandBehavior::Init(Engine::Vector3 destination, float sweepSpeed) {
    Destination = destination;
    const Engine::Vector3 from = transform().position();
    const Engine::Vector3 along = destination - from;
    const float distance = along.Magnitude();
    const Engine::Vector2 heading =
        distance < SAME_POINT ? Engine::Vector2::Zero() : Engine::Vector2(along.x, along.y) / distance;
    SimpleEnemyProjectileBehavior::Init(Engine::Vector2(from), heading);
    IsHiding = false;
    IsAppearing = true;
    // SendHand puts the two ends 4 units apart, so at speed 5 the sweep takes 0.8 seconds. A speed
    // of zero or less gives 0 instead of a division by zero.
    Duration = sweepSpeed > 0 ? distance / sweepSpeed : 0;
    if (!animator)
        OnAppeared();
}

void EnemyMaskHandBehavior::OnAppeared() {
    // One Init allows one sweep: a repeated or late event finds the flag cleared and does nothing.
    if (!IsAppearing)
        return;
    IsAppearing = false;
    Easing::EasingExtensions::StopIfExists(sweep);
    sweep = Easing::EasingExtensions::DoPosition(transform(), Destination, Duration);
    Engine::Ref<EnemyMaskHandBehavior> self = this;
    sweep->SetEasing(Easing::EasingType::SineInOut)->SetOnFinish([self] {
        if (EnemyMaskHandBehavior* hand = self.Get())
            hand->Hide();
    });
}

bool EnemyMaskHandBehavior::IsSweeping() const {
    return Easing::EasingExtensions::ExistsAndActive(sweep);
}

void EnemyMaskHandBehavior::Hide() {
    // Set before the animator is looked up, because without one OnHidden runs at once and would
    // return early on a false flag.
    IsHiding = true;
    if (Engine::Animator* view = animator.Get())
        view->SetTrigger(HIDE_TRIGGER);
    else
        OnHidden();
}

void EnemyMaskHandBehavior::OnHidden() {
    if (!IsHiding)
        return;
    IsHiding = false;
    Disable();
}

void EnemyMaskHandBehavior::Disable() {
    Easing::EasingExtensions::StopIfExists(sweep);
    // Cleared so that an appear event arriving after the end cannot start a new sweep.
    IsAppearing = false;
    SimpleEnemyProjectileBehavior::Disable();
}

void EnemyMaskHandBehavior::OnDisable() {
    Easing::EasingExtensions::StopIfExists(sweep);
}

void HandEventsHandler::OnCreate() {
    if (!hand)
        hand = gameObject().GetComponentInParent<EnemyMaskHandBehavior>();
}

void HandEventsHandler::OnAnimationEvent(const Engine::AnimationEvent& event) {
    EnemyMaskHandBehavior* sweeping = hand.Get();
    if (!sweeping)
        return;
    if (event.functionName == "HandAppeared")
        sweeping->OnAppeared();
    else if (event.functionName == "HandHidden")
        sweeping->OnHidden();
}

void EnemyMaskBehavior::OnCreate() {
    BossEnemyBehavior::OnCreate();
    if (projectileTemplate)
        projectilePool = std::make_unique<Pool::PoolComponent<SimpleEnemyProjectileBehavior>>(
            "Mask Enemy Projectile", projectileTemplate, std::max(projectilesCount * 3, 1));
    if (handTemplate)
        handPool = std::make_unique<Pool::PoolComponent<EnemyMaskHandBehavior>>("Mask Enemy Hand",
                                                                                handTemplate, HAND_POOL_SIZE);
}

void EnemyMaskBehavior::OnDestroy() {
    ClearMinions();
}

// With the default cooldown of 3, a round lasts 11.1 seconds: 2.1 for the hands, then 3 each for
// the chase, the charge and the second chase. The opening wait comes once.
Engine::Routine EnemyMaskBehavior::BossRoutine() {
    co_await Engine::WaitSeconds(attackCooldown);
    while (true) {
        IsMoving = false;
        for (int hand = 0; hand < HANDS_PER_ATTACK; ++hand) {
            SendHand();
            co_await Engine::WaitSeconds(HAND_SPACING);
        }
        IsMoving = true;
        co_await Engine::WaitSeconds(attackCooldown);
        IsMoving = false;
        if (Engine::Animator* view = animator.Get())
            view->SetBool(IS_CHARING_BOOL, true);
        co_await Engine::WaitSeconds(attackCooldown);
        if (Engine::Animator* view = animator.Get())
            view->SetBool(IS_CHARING_BOOL, false);
        IsMoving = true;
        if (!IsAlive())
            co_return;
        co_await Engine::WaitSeconds(attackCooldown);
    }
}

void EnemyMaskBehavior::SendHand() {
    if (!handPool)
        return;
    const Engine::Vector2 hero = HeroPosition();
    // Only the start is tested, and if all 20 random directions are refused no hand is sent. With
    // the hero at (0, 0) and a start at (2, 0), the end is (-2, 0).
    for (int attempt = 0; attempt < HAND_TRIES; ++attempt) {
        const Engine::Vector2 start = hero + Engine::Random::InsideUnitCircle().Normalized() * HAND_DISTANCE;
        if (!IsHazardPlaceAllowed(start))
            continue;
        EnemyMaskHandBehavior* hand = handPool->GetEntity();
        if (!hand)
            return;
        hand->transform().SetPosition({start.x, start.y, 0});
        hand->Damage = HazardDamage(handDamage);
        const Engine::Vector2 end = hero + (hero - start).Normalized() * HAND_DISTANCE;
        hand->Init({end.x, end.y, 0}, HAND_SPEED);
        Track(*hand);
        return;
    }
}

void EnemyMaskBehavior::WaveAttack() {
    // The charge's event may still arrive during the death's dissolve, when the pools are gone.
    if (!IsAlive() || !projectilePool || projectilesCount <= 0)
        return;
    const Engine::Vector2 from(transform().position());
    const Engine::Vector2 aim = (PlayerBehavior::CenterPosition() - from).Normalized();
    for (int i = 0; i < projectilesCount; ++i) {
        SimpleEnemyProjectileBehavior* shot = projectilePool->GetEntity();
        if (!shot)
            return;
        shot->Damage = GetDamage();
        // Four shots leave at 0, 90, 180 and 270 degrees from the aim. Dividing as floats keeps
        // the spacing even for counts that do not divide 360.
        shot->Init(from, Turned(aim, 360.0f / static_cast<float>(projectilesCount) * static_cast<float>(i)));
        Track(*shot);
    }
}

void EnemyMaskBehavior::Track(SimpleEnemyProjectileBehavior& projectile) {
    projectile.onFinished.Add(this, &EnemyMaskBehavior::OnProjectileFinished);
    projectiles.emplace_back(&projectile);
}

void EnemyMaskBehavior::OnProjectileFinished(SimpleEnemyProjectileBehavior& projectile) {
    // The pool can hand the same object out again, and Track would then add a second subscription
    // on top of this one.
    projectile.onFinished.Remove(this, &EnemyMaskBehavior::OnProjectileFinished);
    std::erase_if(projectiles, [&](const Engine::Ref<SimpleEnemyProjectileBehavior>& ref) {
        return !ref || ref.Get() == &projectile;
    });
}

void EnemyMaskBehavior::ClearMinions() {
    // Moved out first so that nothing called in the loop can change the vector being walked.
    std::vector<Engine::Ref<SimpleEnemyProjectileBehavior>> inPlay = std::move(projectiles);
    projectiles.clear();
    for (const Engine::Ref<SimpleEnemyProjectileBehavior>& ref : inPlay)
        if (SimpleEnemyProjectileBehavior* projectile = ref.Get()) {
            projectile->onFinished.Remove(this, &EnemyMaskBehavior::OnProjectileFinished);
            projectile->Disable();
        }
    if (projectilePool)
        projectilePool->Destroy();
    if (handPool)
        handPool->Destroy();
    // Null pools make later calls to SendHand and WaveAttack return early, and let this method run
    // again from OnDestroy without effect.
    projectilePool.reset();
    handPool.reset();
}

void EnemyMaskEventsrHandler::OnCreate() {
    if (!mask)
        mask = gameObject().GetComponentInParent<EnemyMaskBehavior>();
}

void EnemyMaskEventsrHandler::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.functionName != "WaveAttack")
        return;
    if (EnemyMaskBehavior* boss = mask.Get())
        boss->WaveAttack();
}

} // namespace Quellhorn::Core::Enemy
