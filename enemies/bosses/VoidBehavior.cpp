/*
 * Runs a boss fight on two routines that go on side by side: BossRoutine opens holes, sends shades
 * out of them and closes them, while TeleportRoutine moves the boss and makes the open holes fire
 * rings. They meet in two flags: IsHolesActive lets a charge begin, and IsCharging holds back the
 * closing. Hiding and teleporting are begun here and finished by an animation event, or at once
 * where there is no animator. Holes and shots come from pools, and ClearMinions stops the teleport
 * cycle, resets the flags and clears the holes and shades.
 */
#include "enemies/bosses/VoidBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "run/player/PlayerBehavior.h"
#include "run/player/PlayerEnemyCollisionHelper.h"
#include "run/stage/StageController.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::Enemy {

namespace {

// Game seconds from the holes' opening to the first shade, and after the holes closed.
constexpr float OPEN_PAUSE = 2;
constexpr float CLOSED_PAUSE = 1;
// Game seconds of the teleport cycle: before the teleport, and from it to the charge.
constexpr float BEFORE_TELEPORT = 5;
constexpr float BEFORE_CHARGE = 4;

// Rotates counter-clockwise with y up: {0, 1} turned by 36 degrees gives about {-0.59, 0.81}.
Engine::Vector2 Turned(Engine::Vector2 v, float degrees) {
    const float radians = degrees * Engine::Deg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

const int VoidBlackHoleBehavior::HIDE_TRIGGER = Engine::Animator::StringToHash("Hide");
const int VoidBehavior::TELEPORT_TRIGGER = Engine::Animator::StringToHash("Teleport");
const int VoidBehavior::IS_CHARGING_BOOL = Engine::Animator::StringToHash("Is Charging");

Engine::Rect VoidBlackHoleBehavior::Box() const {
    const Engine::Vector2 at(transform().position());
    return Engine::Rect::MinMax(at - size * 0.5f, at + size * 0.5f);
}

// The closed comparisons make a shared edge count: boxes of width 1 centred at x = 0 and x = 1
// meet at 0.5 and intersect if their heights do too.
bool VoidBlackHoleBehavior::Intersects(const VoidBlackHoleBehavior& other) const {
    const Engine::Rect a = Box();
    const Engine::Rect b = other.Box();
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

bool VoidBlackHoleBehavior::Contains(Engine::Vector2 point) const {
    return Box().Contains(point);
}

// Without an animator no "Hidden" event would come, so the hole goes within this call; CloseHoles
// relies on being able to see that afterwards.
void VoidBlackHoleBehavior::Hide() {
    IsHiding = true;
    if (Engine::Animator* view = animator.Get())
        view->SetTrigger(HIDE_TRIGGER);
    else
        OnHidden();
}

void VoidBlackHoleBehavior::OnHidden() {
    // The event may reach this hole directly or through its child's handler, and may come after
    // Clear; the flag lets it act once per Hide.
    if (!IsHiding)
        return;
    IsHiding = false;
    gameObject().SetActive(false);
}

void VoidBlackHoleBehavior::Charge(Pool::PoolComponent<SimpleEnemyProjectileBehavior>& pool) {
    if (Engine::ParticleSystem* particle = chargeParticle.Get())
        particle->Play();
    // A hole keeps one pending ring at most: a new charge replaces a ring that has not fired yet.
    Easing::EasingExtensions::StopIfExists(pendingRing);
    Engine::Ref<VoidBlackHoleBehavior> self = this;
    // The hole keeps this handle: a hole taken away before its ring never fires it.
    pendingRing = Easing::EasingManager::DoAfter(CHARGE_DELAY, [self, &pool] {
        if (VoidBlackHoleBehavior* hole = self.Get())
            hole->FireRing(pool);
    });
}

bool VoidBlackHoleBehavior::IsChargePending() const {
    return Easing::EasingExtensions::ExistsAndActive(pendingRing);
}

// Shot i flies at i * 36 degrees from straight up, so i = 0 goes up, i = 5 down and i = 9 at 324
// degrees, closing the circle. If the pool has no shot to give, the ring ends there with those
// already fired.
void VoidBlackHoleBehavior::FireRing(Pool::PoolComponent<SimpleEnemyProjectileBehavior>& pool) {
    pendingRing.reset();
    const Engine::Vector2 from(transform().position());
    for (int i = 0; i < RING_SHOTS; ++i) {
        SimpleEnemyProjectileBehavior* shot = pool.GetEntity();
        if (!shot)
            return;
        // Listener, damage and list entry are set before Init launches the shot, so it is already
        // tracked when it starts to fly.
        shot->onFinished.Add(this, &VoidBlackHoleBehavior::OnProjectileFinished);
        shot->Damage = BossEnemyBehavior::HazardDamage(projectileDamage);
        projectiles.emplace_back(shot);
        shot->Init(from, Turned({0, 1}, static_cast<float>(i) * RING_STEP));
    }
}

void VoidBlackHoleBehavior::OnProjectileFinished(SimpleEnemyProjectileBehavior& shot) {
    // Shots are pooled, so a subscription left behind would still be there when the shot is used
    // again.
    shot.onFinished.Remove(this, &VoidBlackHoleBehavior::OnProjectileFinished);
    std::erase_if(projectiles, [&](const Engine::Ref<SimpleEnemyProjectileBehavior>& ref) {
        return !ref || ref.Get() == &shot;
    });
}

void VoidBlackHoleBehavior::OnTriggerEnter(Engine::Collider2D& other) {
    if (!other.gameObject().GetComponent<PlayerEnemyCollisionHelper>())
        return;
    // Stopping the old loop first keeps a second enter without an exit from hurting the hero twice
    // as often.
    hurting.Stop();
    hurting = StartRoutine(HurtWhileInside());
}

void VoidBlackHoleBehavior::OnTriggerExit(Engine::Collider2D& other) {
    if (other.gameObject().GetComponent<PlayerEnemyCollisionHelper>())
        hurting.Stop();
}

// The wait comes before the hurt, so entering costs nothing at first: a stay of 2.5 seconds hurts
// twice, at 1 and 2. Leaving and coming back starts the second anew.
Engine::Routine VoidBlackHoleBehavior::HurtWhileInside() {
    while (true) {
        co_await Engine::WaitSeconds(HURT_INTERVAL);
        if (PlayerBehavior* hero = PlayerBehavior::Player())
            hero->TakeDamage(Damage);
    }
}

void VoidBlackHoleBehavior::Clear() {
    Easing::EasingExtensions::StopIfExists(pendingRing);
    // The list is moved out first, so nothing that happens while the shots are disabled can change
    // the vector being walked.
    std::vector<Engine::Ref<SimpleEnemyProjectileBehavior>> flying = std::move(projectiles);
    projectiles.clear();
    for (const Engine::Ref<SimpleEnemyProjectileBehavior>& ref : flying)
        if (SimpleEnemyProjectileBehavior* shot = ref.Get()) {
            // Unsubscribed before Disable, so the shot's end does not call back into this hole.
            shot->onFinished.Remove(this, &VoidBlackHoleBehavior::OnProjectileFinished);
            shot->Disable();
        }
    IsHiding = false;
    gameObject().SetActive(false);
}

void VoidBlackHoleBehavior::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.functionName == "Hidden")
        OnHidden();
}

// Projectiles are left alone here, unlike in Clear: the hole stays subscribed and drops its shots
// as they finish.
void VoidBlackHoleBehavior::OnDisable() {
    hurting.Stop();
    Easing::EasingExtensions::StopIfExists(pendingRing);
}

void VoidBehavior::OnCreate() {
    BossEnemyBehavior::OnCreate();
    // A pool stays null when its template is empty; OpenHoles then places nothing, and ChargeHoles
    // plays its timing without firing.
    if (blackHoleTemplate)
        blackHolesPool =
            std::make_unique<Pool::PoolComponent<VoidBlackHoleBehavior>>(blackHoleTemplate, HOLES);
    if (projectileTemplate)
        projectilesPool =
            std::make_unique<Pool::PoolComponent<SimpleEnemyProjectileBehavior>>(projectileTemplate, HOLES);
}

void VoidBehavior::OnDestroy() {
    // Must come before the pools are destroyed: clearing the holes stops pending rings, which hold
    // a reference to projectilesPool.
    ClearMinions();
    if (blackHolesPool)
        blackHolesPool->Destroy();
    if (projectilesPool)
        projectilesPool->Destroy();
}

void VoidBehavior::Play() {
    BossEnemyBehavior::Play();
    // Set after the base call, so it overrides whatever movement state the base start leaves.
    IsMoving = false;
    teleporting.Stop();
    teleporting = StartRoutine(TeleportRoutine());
}

Engine::Routine VoidBehavior::BossRoutine() {
    while (true) {
        co_await OpenHoles();
        IsHolesActive = true;
        co_await Engine::WaitSeconds(OPEN_PAUSE);
        co_await SendShades();
        // Closing empties blackHoles, so a charge under way is allowed to finish first. Nothing
        // suspends between this wait and CloseHoles, so the flag falls before another charge could
        // begin.
        co_await Engine::WaitWhile([this] { return IsCharging; });
        IsHolesActive = false;
        CloseHoles();
        co_await Engine::WaitSeconds(CLOSED_PAUSE);
    }
}

// The hole is moved to each candidate point because Contains and Intersects read its transform. It
// joins blackHoles only on success, so it is never tested against itself; holes still closing are
// no longer in that list and do not block a place.
bool VoidBehavior::PlaceHole(VoidBlackHoleBehavior& hole) {
    hole.Damage = HazardDamage(blackHoleDamage);
    const Engine::Vector2 self(transform().position());
    const Engine::Vector2 hero = HeroPosition();
    for (int attempt = 0; attempt < PLACE_TRIES; ++attempt) {
        const Engine::Vector2 at = RandomPointInArena(POINT_INSET);
        hole.transform().SetPosition({at.x, at.y, 0});
        if (hole.Contains(self) || hole.Contains(hero) ||
            std::any_of(blackHoles.begin(), blackHoles.end(),
                        [&hole](const Engine::Ref<VoidBlackHoleBehavior>& open) {
                            return open && open->Intersects(hole);
                        }))
            continue;
        blackHoles.emplace_back(&hole);
        return true;
    }
    hole.gameObject().SetActive(false);
    return false;
}

Engine::Routine VoidBehavior::OpenHoles() {
    for (int i = 0; i < HOLES; ++i) {
        VoidBlackHoleBehavior* hole = blackHolesPool ? blackHolesPool->GetEntity() : nullptr;
        if (hole)
            PlaceHole(*hole);
        if (i + 1 < HOLES)
            co_await Engine::WaitSeconds(HOLE_SPACING);
    }
}

void VoidBehavior::SpawnShade(int n) {
    // With no hole placed this cycle there is nowhere for a shade to come from.
    if (blackHoles.empty())
        return;
    // Shades take the holes in turn and wrap around: with three holes open, shades 0 to 4 come
    // from holes 0, 1, 2, 0, 1.
    VoidBlackHoleBehavior* hole = blackHoles[static_cast<size_t>(n) % blackHoles.size()].Get();
    EnemiesSpawner* spawner = StageController::EnemiesSpawner();
    if (!hole || !spawner)
        return;
    // At the enemy cap no shade comes.
    if (EnemyBehavior* shade = spawner->Spawn(shadeType, Engine::Vector2(hole->transform().position()), this))
        shades.emplace_back(shade);
}

Engine::Routine VoidBehavior::SendShades() {
    for (int n = 0; n < SHADES; ++n) {
        SpawnShade(n);
        if (n + 1 < SHADES)
            co_await Engine::WaitSeconds(SHADE_SPACING);
    }
}

// Holes still playing their closing animation move to hidingHoles, so that ClearMinions can still
// reach them; one that went inside Hide needs no tracking.
void VoidBehavior::CloseHoles() {
    std::erase_if(hidingHoles, [](const Engine::Ref<VoidBlackHoleBehavior>& ref) {
        return !ref || !ref->gameObject().activeSelf();
    });
    for (const Engine::Ref<VoidBlackHoleBehavior>& ref : blackHoles)
        if (VoidBlackHoleBehavior* hole = ref.Get()) {
            hole->Hide();
            if (hole->gameObject().activeSelf())
                hidingHoles.push_back(ref);
        }
    blackHoles.clear();
}

// Only open holes rule out a place, so the void may land near the hero. The flag and destination
// are set before the trigger or the direct call, since Teleport does nothing without the flag.
bool VoidBehavior::StartTeleport() {
    for (int attempt = 0; attempt < TELEPORT_TRIES; ++attempt) {
        const Engine::Vector2 at = RandomPointInArena(POINT_INSET);
        if (std::any_of(
                blackHoles.begin(), blackHoles.end(),
                [at](const Engine::Ref<VoidBlackHoleBehavior>& hole) { return hole && hole->Contains(at); }))
            continue;
        isTeleporting = true;
        teleportDestination = at;
        if (Engine::Animator* view = animator.Get())
            view->SetTrigger(TELEPORT_TRIGGER);
        else
            Teleport();
        return true;
    }
    return false;
}

void VoidBehavior::Teleport() {
    if (!isTeleporting)
        return;
    isTeleporting = false;
    transform().SetPosition({teleportDestination.x, teleportDestination.y, 0});
}

// The result of StartTeleport is not needed: with no free place the void stays where it is and
// still charges. A charge is skipped when the holes are not active after the 4 seconds.
Engine::Routine VoidBehavior::TeleportRoutine() {
    while (true) {
        co_await Engine::WaitSeconds(BEFORE_TELEPORT);
        StartTeleport();
        co_await Engine::WaitSeconds(BEFORE_CHARGE);
        if (IsHolesActive)
            co_await ChargeHoles();
    }
}

// Charges start at 0, 0.6 and 1.2 seconds, and IsCharging falls right after the last. The list is
// read afresh for each charge, and no wait happens while it is being walked.
Engine::Routine VoidBehavior::ChargeHoles() {
    IsCharging = true;
    if (Engine::Animator* view = animator.Get())
        view->SetBool(IS_CHARGING_BOOL, true);
    for (int charge = 0; charge < CHARGES; ++charge) {
        if (projectilesPool)
            for (const Engine::Ref<VoidBlackHoleBehavior>& ref : blackHoles)
                if (VoidBlackHoleBehavior* hole = ref.Get())
                    hole->Charge(*projectilesPool);
        if (charge + 1 < CHARGES)
            co_await Engine::WaitSeconds(CHARGE_SPACING);
    }
    if (Engine::Animator* view = animator.Get())
        view->SetBool(IS_CHARGING_BOOL, false);
    IsCharging = false;
}

void VoidBehavior::OnShadeDied(EnemyBehavior& shade) {
    StopListening(shade);
    std::erase_if(shades, [&](const Engine::Ref<EnemyBehavior>& ref) { return !ref || ref.Get() == &shade; });
}

// The cycle is stopped before the holes are cleared, so it cannot charge them again. A stopped
// ChargeHoles never reaches its own reset, so IsCharging is lowered here; left true, it would hold
// BossRoutine in its wait. Dropping isTeleporting makes a late "Teleport" event do nothing.
void VoidBehavior::ClearMinions() {
    teleporting.Stop();
    isTeleporting = false;
    IsHolesActive = false;
    IsCharging = false;
    for (std::vector<Engine::Ref<VoidBlackHoleBehavior>>* list : {&blackHoles, &hidingHoles}) {
        std::vector<Engine::Ref<VoidBlackHoleBehavior>> holes = std::move(*list);
        list->clear();
        for (const Engine::Ref<VoidBlackHoleBehavior>& ref : holes)
            if (VoidBlackHoleBehavior* hole = ref.Get())
                hole->Clear();
    }
    std::vector<Engine::Ref<EnemyBehavior>> called = std::move(shades);
    shades.clear();
    for (const Engine::Ref<EnemyBehavior>& ref : called)
        if (EnemyBehavior* shade = ref.Get()) {
            // Done before Kill, so the death is not reported back to OnShadeDied; the list was
            // already moved out and needs no update.
            StopListening(*shade);
            // It dies as a kill: the spawner counts it and rolls its drops.
            if (shade->IsAlive())
                shade->Kill();
        }
}

void BlackHoleEventsHandler::OnCreate() {
    // A reference set at design time wins; the parent search only fills an empty one.
    if (!blackHole)
        blackHole = gameObject().GetComponentInParent<VoidBlackHoleBehavior>();
}

void BlackHoleEventsHandler::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.functionName != "Hidden")
        return;
    if (VoidBlackHoleBehavior* hole = blackHole.Get())
        hole->OnHidden();
}

void VoidEventsHandler::OnCreate() {
    if (!boss)
        boss = gameObject().GetComponentInParent<VoidBehavior>();
}

// The boss moves at the frame where the animation sends this event; other event names are ignored.
void VoidEventsHandler::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.functionName != "Teleport")
        return;
    if (VoidBehavior* body = boss.Get())
        body->Teleport();
}

} // namespace Quellhorn::Core::Enemy
