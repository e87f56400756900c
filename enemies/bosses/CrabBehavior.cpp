/*
 * Drives the crab boss and the rock spikes it raises. The boss routine awaits its steps one after
 * another, so a walk, a spike attack and a burrow never overlap. In the spike attack a moving
 * start point acts as a ruler: its distance from where it began sets the radius of each ring of
 * spikes. Every spike then goes its own way from ground mark to burst to hide to inactive, driven
 * by callbacks that first check it still exists. The crab's list of spikes ties the two together:
 * rings add to it, a delayed hide per wave removes from it, and clearing the minions empties it.
 */
#include "enemies/bosses/CrabBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/pool/PoolsManager.h"
#include "enemies/warning/WarningCircleBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "run/field/BossFenceBehavior.h"
#include "run/field/StageFieldManager.h"
#include "run/stage/StageController.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::Enemy {

namespace {

// `v` turned counter-clockwise about z by `degrees`.
Engine::Vector3 Turned(Engine::Vector3 v, float degrees) {
    // Standard 2D rotation with z left alone: (0, 1) turned by 90 degrees gives (-1, 0).
    const float radians = degrees * Engine::Deg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Draws of a point near the hero before the crab settles for the arena point nearest him.
constexpr int NEAR_HERO_DRAWS = 30;
// Inset of the crab's walking points from the fence line.
constexpr float WALK_INSET = 1;
// Game seconds of the waits of the attacks.
constexpr float STEP_PAUSE = 0.7f;
constexpr float WAVE_PAUSE = 0.3f;
// Longer than a spike's mark, which takes 0.3 + 0.3 seconds, so even the last ring of a wave
// stands for about 0.4 seconds before it hides. It also outlasts `WAVE_PAUSE`, so the next star
// starts growing while this one still stands.
constexpr float WAVE_HIDE_DELAY = 1;

} // namespace

const int EarthSpikeBehavior::HIDE_TRIGGER = Engine::Animator::StringToHash("Hide");
const int CrabBehavior::IS_BURROWED_BOOL = Engine::Animator::StringToHash("Is Burrowed");
const int CrabBehavior::IS_CHARGING_BOOL = Engine::Animator::StringToHash("Is Charging");

void EarthSpikeBehavior::SetShown(bool shown) {
    if (Engine::SpriteRenderer* sprite = visuals.Get())
        sprite->SetEnabled(shown);
    if (Engine::Collider2D* touch = spikeCollider.Get())
        touch->SetEnabled(shown);
}

// The collider alone decides, so a spike without one counts as not shown even while its sprite is
// on.
bool EarthSpikeBehavior::IsShown() const {
    const Engine::Collider2D* touch = spikeCollider.Get();
    return touch && touch->enabled();
}

// The caller must place the spike first, because the circle is put at the spike's current
// position. Sprite, touch and hide flag are reset here since a pooled spike still carries the
// state of its last use.
void EarthSpikeBehavior::Spawn(float standFor) {
    SetShown(false);
    isHiding = false;
    Lifetime = standFor;
    Pool::PoolsManager* pools = StageController::PoolsManager();
    WarningCircleBehavior* circle =
        pools ? pools->GetEntity<WarningCircleBehavior>(WarningCircleBehavior::POOL_NAME) : nullptr;
    // With no circle to be had, the spike bursts out at once, unmarked.
    if (!circle) {
        ShowVisuals();
        return;
    }
    warningCircle = circle;
    circle->transform().SetPosition(transform().position());
    Engine::Ref<EarthSpikeBehavior> self = this;
    circle->Play(WARNING_SIZE, WARNING_GROW, WARNING_STAY, [self] {
        // The spike may have been cleared while the mark was playing; an inactive one must not
        // burst out.
        if (EarthSpikeBehavior* spike = self.Get(); spike && spike->gameObject().activeInHierarchy())
            spike->ShowVisuals();
    });
}

void EarthSpikeBehavior::ShowVisuals() {
    // The mark is over, so a later `Clear` must not switch off a circle this spike no longer uses.
    warningCircle.Reset();
    SetShown(true);
    if (Engine::Animator* view = animator.Get()) {
        // A reused spike last played its hide animation. Rebinding returns the animator to its
        // start, and the zero-length update applies that first pose now instead of a frame later.
        view->Rebind();
        view->Update(0);
    }
    if (Engine::ParticleSystem* burst = particle.Get())
        burst->Play();
    if (Lifetime > 0) {
        Engine::Ref<EarthSpikeBehavior> self = this;
        // The handle is kept so that `OnDisable` can stop the timer; left running, it could hide
        // the same pooled object during its next use.
        lifetimeHide = Easing::EasingManager::DoAfter(Lifetime, [self] {
            if (EarthSpikeBehavior* spike = self.Get())
                spike->Hide();
        });
    }
}

void EarthSpikeBehavior::Hide() {
    if (Engine::Animator* view = animator.Get())
        view->SetTrigger(HIDE_TRIGGER);
    else
        // Without a hide animation nothing would ever end the spike.
        Easing::EasingManager::DoNextFrame([self = Engine::Ref<EarthSpikeBehavior>(this)] {
            if (EarthSpikeBehavior* spike = self.Get())
                spike->OnHidden();
        });
    // `OnHidden` does nothing unless this is set. The call deferred to the next frame in the
    // branch without an animator finds it set; a direct call there would have returned early.
    isHiding = true;
}

void EarthSpikeBehavior::OnHidden() {
    if (!isHiding)
        return;
    // Lowered before the event goes out, so a second end-of-animation event is ignored. Listeners
    // are told while the spike is still active.
    isHiding = false;
    onHidden(*this);
    gameObject().SetActive(false);
}

// Unlike `Hide`, this plays no animation and doesn't raise `onHidden`.
void EarthSpikeBehavior::Clear() {
    if (WarningCircleBehavior* circle = warningCircle.Get())
        circle->gameObject().SetActive(false);
    warningCircle.Reset();
    isHiding = false;
    gameObject().SetActive(false);
}

void EarthSpikeBehavior::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.functionName == "OnHidden")
        OnHidden();
}

void EarthSpikeBehavior::OnDisable() {
    Easing::EasingExtensions::StopIfExists(lifetimeHide);
}

void CrabBehavior::OnCreate() {
    BossEnemyBehavior::OnCreate();
    // Without a template there is no pool, and the spike attack runs its full time without raising
    // anything.
    if (spikeTemplate)
        spikesPool =
            std::make_unique<Pool::PoolComponent<EarthSpikeBehavior>>(spikeTemplate, SPIKES_POOL_SIZE);
}

void CrabBehavior::OnDestroy() {
    if (spikesPool)
        spikesPool->Destroy();
}

void CrabBehavior::PlayClawHitParticle() {
    if (Engine::ParticleSystem* hit = hitParticle.Get(); hit && IsHittingClaw)
        hit->Play();
}

Engine::Routine CrabBehavior::BossRoutine() {
    // Tested once per round of four steps, not between them.
    while (IsAlive()) {
        co_await Movement();
        co_await SpikesAttack();
        co_await Movement();
        co_await BurrowAttack();
    }
}

Engine::Vector2 CrabBehavior::PointNearHero() const {
    const Engine::Vector2 hero = HeroPosition();
    for (int draw = 0; draw < NEAR_HERO_DRAWS; ++draw) {
        // Draws from the whole arena and takes the first point within `NEAR_HERO` of the hero, so
        // the walks vary instead of ending on him.
        const Engine::Vector2 point = RandomPointInArena(WALK_INSET);
        if ((point - hero).Magnitude() <= NEAR_HERO)
            return point;
    }
    // No draw came near the hero: the arena's point nearest him, the hero's own place pulled
    // toward the centre until it keeps the walking inset.
    const StageFieldManager* field = StageController::FieldManager();
    const BossFenceBehavior* fence = field ? field->Fence() : nullptr;
    if (!fence)
        return hero;
    constexpr int STEPS = 10;
    // Tries the hero's place, then points a tenth of the way further toward the centre each time.
    // With the hero 5 units from the centre, the tries lie 0.5 apart; the centre itself is the
    // last resort.
    for (int step = 0; step < STEPS; ++step) {
        const Engine::Vector2 point =
            Engine::Vector2::Lerp(hero, fence->Center, static_cast<float>(step) / STEPS);
        if (fence->ValidatePosition(point, {WALK_INSET, WALK_INSET}))
            return point;
    }
    return fence->Center;
}

Engine::Routine CrabBehavior::Movement() {
    co_await WalkTo(PointNearHero());
}

void CrabBehavior::SpawnRing(Engine::Vector3 start, Engine::Vector3 offset, float turn,
                             std::vector<Engine::Ref<EarthSpikeBehavior>>& wave) {
    if (!spikesPool)
        return;
    // Five rays 72 degrees apart fill the circle. Turns of 0, 24 and 48 degrees put three waves on
    // 15 evenly spaced directions; a fourth wave, turned by 72, would fall on the first one's rays
    // again.
    for (int k = 0; k < RAYS; ++k) {
        const Engine::Vector3 point = start + Turned(offset, static_cast<float>(k) * RAY_SPACING + turn);
        // A forbidden place costs only this ray its spike, while a pool with nothing to give ends
        // the ring.
        if (!IsHazardPlaceAllowed({point.x, point.y}))
            continue;
        EarthSpikeBehavior* spike = spikesPool->GetEntity();
        if (!spike)
            return;
        spike->transform().SetPosition({point.x, point.y, 0});
        spike->Spawn(0);
        spike->Damage = HazardDamage(spikeDamage);
        // Listed twice: `wave` is for the timed hide of this star, `spikes` for taking everything
        // away at once.
        wave.emplace_back(spike);
        spikes.emplace_back(spike);
    }
}

Engine::Routine CrabBehavior::SpikesAttack() {
    IsMoving = false;
    if (Engine::Animator* view = animator.Get())
        view->SetBool(IS_CHARGING_BOOL, true);
    IsHittingClaw = true;
    Engine::Transform* origin = spikeStartPoint ? &spikeStartPoint->transform() : &transform();
    // The count is a float and a fraction adds a whole wave: 2.5 gives three.
    for (int i = 0; static_cast<float>(i) < chargingWavesCount; ++i) {
        const Engine::Vector3 start = origin->position();
        const Engine::Vector2 hero = HeroPosition();
        // The hero's distance sets the length of the star, not its angles, and is read once per
        // wave. With him 5 units away the reach is 6, which takes 1 second at speed 6; with him
        // 0.5 away it is 2 + 1 = 3.
        const float reach = std::max((Engine::Vector2(start) - hero).Magnitude(), SHORTEST_STAR) + 1;
        // A speed of 0 is refused when the data is read; this keeps a hand-made crab from dividing by it.
        const float duration = reach / std::max(spikeSpeed, 0.01f);
        std::shared_ptr<Easing::IEasingCoroutine> growth =
            Easing::EasingExtensions::DoPosition(*origin, start + Engine::Vector3{0, reach, 0}, duration);
        // Starting the clock now delays the first ring by `timeBetweenSpikes`, so it doesn't land
        // on the start point itself.
        float lastSpawn = Engine::Time::time();
        const float turn = static_cast<float>(i) * WAVE_TURN;
        std::vector<Engine::Ref<EarthSpikeBehavior>> wave;
        const float until = Engine::Time::time() + duration;
        // The time limit ends the wave a second late at most, should the growth never report its
        // end.
        while (Easing::EasingExtensions::ExistsAndActive(growth) && Engine::Time::time() <= until + 1) {
            if (Engine::Time::time() > lastSpawn + timeBetweenSpikes) {
                lastSpawn = Engine::Time::time();
                SpawnRing(start, origin->position() - start, turn, wave);
            }
            co_await Engine::WaitFrame();
        }
        // Stopped before the point is put back, or the growth could move it again. The next wave
        // reads its start from this point, so it must be back in place by then.
        Easing::EasingExtensions::StopIfExists(growth);
        origin->SetPosition(start);
        Engine::Ref<CrabBehavior> self = this;
        // The timer takes over the wave's list, so the routine can start the next wave meanwhile.
        // The spikes are hidden even if the crab no longer exists.
        Easing::EasingManager::DoAfter(WAVE_HIDE_DELAY, [self, wave = std::move(wave)] {
            CrabBehavior* crab = self.Get();
            for (const Engine::Ref<EarthSpikeBehavior>& ref : wave) {
                EarthSpikeBehavior* spike = ref.Get();
                // A spike the crab's death cleared is already gone.
                if (!spike || !spike->gameObject().activeSelf())
                    continue;
                spike->Hide();
                if (crab)
                    std::erase(crab->spikes, ref);
            }
        });
        co_await Engine::WaitSeconds(WAVE_PAUSE);
    }
    // Together with the last wave's pause this holds the crab still for 1 second, about until that
    // wave starts to hide.
    co_await Engine::WaitSeconds(STEP_PAUSE);
    if (Engine::Animator* view = animator.Get())
        view->SetBool(IS_CHARGING_BOOL, false);
    IsHittingClaw = false;
    IsMoving = true;
}

Engine::Routine CrabBehavior::BurrowAttack() {
    if (Engine::Animator* view = animator.Get())
        view->SetBool(IS_BURROWED_BOOL, true);
    IsMoving = false;
    if (Engine::ParticleSystem* dust = burrowingParticle.Get())
        dust->Play();
    co_await Engine::WaitSeconds(STEP_PAUSE);
    IsMoving = true;
    // Set after the digging pause and lifted before the surfacing one, so it covers just the
    // `burrowedDuration` seconds.
    IsInvulnerable = true;
    if (Engine::ParticleSystem* trail = burrowingTrail.Get())
        trail->Play();
    // Kept to be put back below, as the burrow speed overwrites the walking speed.
    const float walkingSpeed = Speed;
    Speed = burrowedMoveSpeed;
    co_await Engine::WaitSeconds(burrowedDuration);
    IsInvulnerable = false;
    IsMoving = false;
    if (Engine::Animator* view = animator.Get())
        view->SetBool(IS_BURROWED_BOOL, false);
    Speed = walkingSpeed;
    if (Engine::ParticleSystem* trail = burrowingTrail.Get())
        trail->Stop();
    co_await Engine::WaitSeconds(STEP_PAUSE);
}

void CrabBehavior::ClearMinions() {
    // The attack may be cut off before it lowers this flag itself.
    IsHittingClaw = false;
    for (const Engine::Ref<EarthSpikeBehavior>& ref : spikes)
        if (EarthSpikeBehavior* spike = ref.Get())
            spike->Clear();
    // Wave timers still pending skip the cleared spikes, because they are inactive by then.
    spikes.clear();
}

void CrabEventsHandler::OnCreate() {
    if (!crab)
        crab = gameObject().GetComponentInParent<CrabBehavior>();
}

void CrabEventsHandler::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.functionName != "ClawHit")
        return;
    if (CrabBehavior* boss = crab.Get(); boss && boss->IsAlive())
        boss->PlayClawHitParticle();
}

} // namespace Quellhorn::Core::Enemy
